/*
 * Reads a dictd dictionary, made of an index file and a gzip-compressed text file, into a list of
 * headword and translation pairs. Both files are read whole under a size limit, the text is
 * unpacked in memory, and each index line then points by offset and length into the unpacked text.
 * Index lines that cannot be used are skipped silently, while an unreadable file or an empty
 * result throws Failure.
 */
#include "TableTool.h"

#include "os/RegularFile.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <zlib.h>

namespace tabletool {

namespace {

// The English-Turkish dictionary is a few megabytes; these bounds keep a wrong
// file from filling the memory.
constexpr qint64 maxDictionaryFileBytes = qint64(256) * 1024 * 1024;

QString readFailure(const lv::RegularFileRead& file)
{
    return file.status == lv::RegularFileRead::TooLarge ? QStringLiteral("larger than a dictionary can be")
                                                        : file.reason;
}

// dictd writes offsets and lengths in its own base 64 digits.
qint64 decodeNumber(const QByteArray& digits, bool* ok)
{
    static const QByteArray alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    qint64 v = 0;
    // Nine digits at most: a longer number would overflow before it is refused.
    *ok = !digits.isEmpty() && digits.size() < 10;
    if (!*ok)
        return 0;
    for (char c : digits) {
        const qsizetype d = alphabet.indexOf(c);
        if (d < 0) {
            *ok = false;
            return 0;
        }
        // The most significant digit comes first: "BA" gives 1 * 64 + 0 = 64. Nine digits of 6
        // bits stay below 2^54, so the sum offset + length in readDictionary cannot overflow
        // either.
        v = v * 64 + d;
    }
    return v;
}

// A dictzip file is a gzip stream; its random-access table is not needed to read it whole.
QByteArray gunzip(const QByteArray& in, const QString& path)
{
    z_stream zs{};
    // Adding 16 to the window bits makes zlib expect a gzip header and trailer instead of its own
    // format.
    if (inflateInit2(&zs, 16 + MAX_WBITS) != Z_OK)
        throw Failure(QStringLiteral("cannot start zlib"));
    QByteArray out;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    zs.avail_in = uInt(in.size());
    char buffer[1 << 16];
    int rc;
    do {
        zs.next_out = reinterpret_cast<Bytef*>(buffer);
        zs.avail_out = sizeof buffer;
        rc = inflate(&zs, Z_NO_FLUSH);
        // A file cut short also ends here: with no input left inflate returns Z_BUF_ERROR, which
        // is neither of the two accepted codes.
        if (rc != Z_OK && rc != Z_STREAM_END) {
            inflateEnd(&zs);
            throw Failure(QStringLiteral("%1 is not a readable gzip file").arg(path));
        }
        out.append(buffer, qsizetype(sizeof buffer - zs.avail_out));
        // A gzip file may hold several streams in a row, so input left after the end of one is
        // read as the start of the next.
        if (rc == Z_STREAM_END && zs.avail_in > 0)
            rc = inflateReset(&zs) == Z_OK ? Z_OK : Z_DATA_ERROR;
        // The unpacked size needs its own limit, 1 GiB, since a small file can unpack to a huge
        // one.
        if (out.size() > (qsizetype(1) << 30)) {
            inflateEnd(&zs);
            throw Failure(QStringLiteral("%1 is larger than a dictionary can be").arg(path));
        }
    } while (rc != Z_STREAM_END);
    inflateEnd(&zs);
    return out;
}

} // namespace

std::vector<WordPair> readDictionary(const QString& indexPath, const QString& dictPath)
{
    const lv::RegularFileRead index = lv::readRegularFile(indexPath, maxDictionaryFileBytes);
    if (!index.ok())
        throw Failure(QStringLiteral("cannot read the dictionary index %1 (%2); install dict-freedict-eng-tur")
                          .arg(indexPath, readFailure(index)));
    const lv::RegularFileRead dict = lv::readRegularFile(dictPath, maxDictionaryFileBytes);
    if (!dict.ok())
        throw Failure(QStringLiteral("cannot read the dictionary %1 (%2); install dict-freedict-eng-tur")
                          .arg(dictPath, readFailure(dict)));
    const QByteArray text = gunzip(dict.bytes, dictPath);
    static const QRegularExpression number(QStringLiteral("^\\d+\\.\\s*"));
    std::vector<WordPair> pairs;
    QSet<QString> seen;
    for (const QByteArray& raw : index.bytes.split('\n')) {
        const QByteArray line = raw.trimmed();
        const QList<QByteArray> parts = line.split('\t');
        // A usable line has three fields: word, offset and length. Names that start with
        // 00database are dictd's own metadata, not words.
        if (parts.size() != 3 || parts[0].startsWith("00database"))
            continue;
        bool ok1, ok2;
        const qint64 offset = decodeNumber(parts[1], &ok1);
        const qint64 length = decodeNumber(parts[2], &ok2);
        // An entry must lie wholly inside the unpacked text; one that ends exactly at its last
        // byte is still taken.
        if (!ok1 || !ok2 || offset < 0 || length <= 0 || offset + length > text.size())
            continue;
        const QString headword = QString::fromUtf8(parts[0]).toLower().trimmed();
        // The limits of 60 here and 200 for the sense match the Ing and Tur columns of the English
        // table, whose lengths SQLite does not enforce.
        if (headword.isEmpty() || headword.size() > 60 || seen.contains(headword))
            continue;
        const QStringList lines = QString::fromUtf8(text.mid(offset, length)).split(QLatin1Char('\n'));
        QString sense;
        for (int i = 1; i < lines.size() && sense.isEmpty(); ++i)
            sense = lines[i].trimmed().remove(number).trimmed();
        while (sense.endsWith(QLatin1Char('.')))
            sense.chop(1);
        if (sense.isEmpty() || sense.size() > 200)
            continue;
        // Marked only now, so a word whose first entry gave no usable sense can still come from a
        // later one.
        seen.insert(headword);
        pairs.push_back({headword, sense});
    }
    if (pairs.empty())
        throw Failure(QStringLiteral("the dictionary %1 holds no word").arg(indexPath));
    return pairs;
}

} // namespace tabletool
