#pragma once

// The file a fuzzer hands its input in. It is written whole or the run stops:
// an input that never reached the file would test nothing.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdlib>

namespace lvtest {

inline void writeFuzzFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        std::abort();
}

} // namespace lvtest
