#pragma once

// The random numbers of a test come from one generator whose seed the test
// logs; LORVESSA_TEST_SEED=<seed> makes a later run draw the same numbers.

#include <QRandomGenerator>
#include <QtGlobal>

namespace lvtest {

inline QRandomGenerator& testRandom()
{
    static QRandomGenerator generator = []() {
        bool given = false;
        const quint32 seed = quint32(qEnvironmentVariable("LORVESSA_TEST_SEED").toULong(&given));
        const quint32 used = given ? seed : QRandomGenerator::system()->generate();
        qInfo("random numbers from LORVESSA_TEST_SEED=%u%s", used, given ? " (given)" : "");
        return QRandomGenerator(used);
    }();
    return generator;
}

} // namespace lvtest
