// libFuzzer target for the protected-table container. Two kinds of input:
// a first byte of 0 hands the rest to the reader as a whole file; any other
// first byte makes a sound container of the rest (under a fixed key, so no
// key derivation slows the run), alters it as the next bytes say, and checks
// that the reader gives back the same image or refuses.

#include "FuzzFile.h"

#include "db/ProtectedTable.h"
#include "os/Exception.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sodium.h>

#include <cstdint>
#include <cstdlib>

namespace {

QString containerPath()
{
    static QTemporaryDir dir;
    return dir.filePath(QStringLiteral("note.DB"));
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        std::abort();
    return f.readAll();
}

const QByteArray& fixedKey()
{
    static const QByteArray key(crypto_secretstream_xchacha20poly1305_KEYBYTES, '\x5a');
    return key;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (sodium_init() < 0)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const QString path = containerPath();
    const QByteArray rest(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    namespace pt = lv::protectedtable;
    if (data[0] == 0) {
        lvtest::writeFuzzFile(path, rest);
        try {
            const pt::Header header = pt::readHeader(path);
            (void)pt::keyFits(header, fixedKey());
            (void)pt::decrypt(path, fixedKey());
        } catch (const lv::EDBEngineError&) {
        }
        return 0;
    }

    // Bytes 1..4: where to alter and how; the rest, repeated as byte 0 says,
    // is the image (repeats reach the reader's chunk boundaries).
    if (rest.size() < 4)
        return 0;
    const int repeats = 1 + (data[0] % 4 == 3 ? 40 : 0);
    const QByteArray image = rest.mid(4).repeated(repeats);
    const pt::Header header = pt::newHeader(fixedKey(), QByteArray(crypto_pwhash_SALTBYTES, '\x11'), pt::minimalCost());
    pt::encryptTo(path, header, fixedKey(), image);
    QByteArray container = readFile(path);
    const quint32 position = quint32(uchar(rest[0])) | quint32(uchar(rest[1])) << 8 | quint32(uchar(rest[2])) << 16;
    const uchar change = uchar(rest[3]);
    bool altered = false;
    switch (data[0] % 3) {
    case 0: // cut short
        if (position < quint32(container.size())) {
            container.truncate(qsizetype(position));
            altered = true;
        }
        break;
    case 1: // one byte changed
        if (change != 0 && position < quint32(container.size())) {
            container[qsizetype(position)] = char(uchar(container[qsizetype(position)]) ^ change);
            altered = true;
        }
        break;
    default: // bytes added at the end
        container.append(QByteArray(1 + change % 16, char(change)));
        altered = true;
        break;
    }
    lvtest::writeFuzzFile(path, container);
    try {
        const QByteArray back = pt::decrypt(path, fixedKey());
        if (altered || back != image)
            std::abort(); // an altered container was taken, or a sound one read wrong
    } catch (const lv::EDBEngineError&) {
        if (!altered)
            std::abort(); // a sound container was refused
    }
    return 0;
}
