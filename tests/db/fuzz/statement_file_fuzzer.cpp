// libFuzzer target for saved statement files: any bytes read as lines that
// write back to the same bytes with CR LF line ends, and their text scans for
// parameters without a crash.

#include "FuzzFile.h"

#include "db/Query.h"
#include "os/TextFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

QByteArray withCrLf(QByteArray bytes)
{
    bytes.replace("\r\n", "\n");
    bytes.replace('\r', '\n');
    bytes.replace("\n", "\r\n");
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("statement.sql"));
    static const QString copy = dir.filePath(QStringLiteral("copy.sql"));
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    lvtest::writeFuzzFile(path, bytes);
    const std::optional<QStringList> lines = lv::readTextLines(path);
    if (!lines)
        std::abort(); // no size limit was given
    lv::writeTextLines(copy, *lines);
    QFile back(copy);
    if (!back.open(QIODevice::ReadOnly) || back.readAll() != withCrLf(bytes))
        std::abort(); // a read and a write changed the statement
    const lv::ParameterScan scan = lv::scanParameters(lines->join(QStringLiteral("\r\n")));
    if (scan.sql.count(QLatin1Char('?')) < scan.names.size())
        std::abort();
    return 0;
}
