/*
 * Checks lv::roundHalfEven against a table of doubles: an exact half goes to the even integer next
 * to it on both sides of zero, and other values go to the nearest integer.
 */
#include "os/Rounding.h"

#include <QTest>

class TestRounding : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void halvesGoToTheEvenNeighbour_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qlonglong>("rounded");
        QTest::newRow("2.5") << 2.5 << 2LL;
        QTest::newRow("1.5") << 1.5 << 2LL;
        // 2.5 to 2 would also pass by dropping the fraction; 29.5 has to go up.
        QTest::newRow("29.5") << 29.5 << 30LL;
        QTest::newRow("-0.5") << -0.5 << 0LL;
        QTest::newRow("-1.5") << -1.5 << -2LL;
        QTest::newRow("-2.5") << -2.5 << -2LL;
        QTest::newRow("0") << 0.0 << 0LL;
        QTest::newRow("2.49") << 2.49 << 2LL;
        QTest::newRow("2.51") << 2.51 << 3LL;
        QTest::newRow("-1") << -1.0 << -1LL;
        QTest::newRow("-1.2") << -1.2 << -1LL;
        QTest::newRow("-1.7") << -1.7 << -2LL;
    }
    void halvesGoToTheEvenNeighbour()
    {
        QFETCH(double, value);
        QFETCH(qlonglong, rounded);
        QCOMPARE(lv::roundHalfEven(value), rounded);
    }
};

QTEST_MAIN(TestRounding)
#include "tst_rounding.moc"
