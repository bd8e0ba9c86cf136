// libFuzzer target for the dictd reader. The input is a dictionary index, a
// NUL byte and the dictionary's text; the text is gzip-compressed as dictzip
// files are, unless the byte after the NUL is 0x1f (the start of a gzip
// stream), when it is taken as it stands. Any input gives word pairs or the
// tool's failure.

#include "FuzzFile.h"

#include "tools/TableTool.h"

#include <QTemporaryDir>

#include <zlib.h>

#include <cstdint>
#include <cstdlib>

namespace {

QByteArray gzip(const QByteArray& in)
{
    z_stream zs{};
    if (deflateInit2(&zs, Z_BEST_SPEED, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        std::abort();
    QByteArray out(qsizetype(deflateBound(&zs, uLong(in.size()))), '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    zs.avail_in = uInt(in.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    if (deflate(&zs, Z_FINISH) != Z_STREAM_END)
        std::abort();
    out.truncate(qsizetype(zs.total_out));
    deflateEnd(&zs);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    static const QString index = dir.filePath(QStringLiteral("words.index"));
    static const QString dict = dir.filePath(QStringLiteral("words.dict.dz"));
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype nul = input.indexOf('\0');
    const QByteArray indexBytes = nul < 0 ? input : input.left(nul);
    const QByteArray text = nul < 0 ? QByteArray() : input.mid(nul + 1);
    lvtest::writeFuzzFile(index, indexBytes);
    lvtest::writeFuzzFile(dict, text.startsWith('\x1f') ? text : gzip(text));
    try {
        for (const tabletool::WordPair& pair : tabletool::readDictionary(index, dict))
            if (pair.english.isEmpty() || pair.turkish.isEmpty())
                std::abort(); // a pair without its word or its sense
    } catch (const tabletool::Failure&) {
    }
    return 0;
}
