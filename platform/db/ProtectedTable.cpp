/*
 * Keeps a whole SQLite table file encrypted under a password, as a container of a plain header
 * followed by encrypted chunks. The password and the header's salt and cost give the key through
 * Argon2id, the header's check value tells whether that key is right, and libsodium's secretstream
 * encrypts and authenticates the content. Callers read the header, derive the key, test it with
 * keyFits and then decrypt to an image in memory; encryptTo goes the other way. Files are replaced
 * through a locked temporary file beside the table, and the cleaner uses that lock to tell a
 * leftover from a file still being written.
 */
#include "db/ProtectedTable.h"

#include "os/Exception.h"
#include "os/RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include <sodium.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lv::protectedtable {

namespace {

constexpr char kMagic[8] = {'L', 'V', 'P', 'R', 'O', 'T', '0', '1'};
constexpr quint32 kVersion = 1;
constexpr int kChunk = 64 * 1024;
// magic, version, salt, ops, mem, algorithm, check value
constexpr int kHeaderSize = 8 + 4 + crypto_pwhash_SALTBYTES + 8 + 8 + 4 + 32;
// Hashed under the key to make the header's check value. Changing this text would make existing
// tables refuse their correct password.
constexpr char kCheckText[] = "My Lorvessa table key check";

[[noreturn]] void fail(const QString& text)
{
    throw EDBEngineError(text);
}

// Numbers are stored low byte first whatever the machine's own order, so 1 is written as 01 00 00
// 00. get() reads them back from the highest byte down.
void put32(QByteArray& out, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}
void put64(QByteArray& out, quint64 v)
{
    for (int i = 0; i < 8; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}
// Does no range check: the caller must know that n bytes exist from at onwards.
quint64 get(const QByteArray& b, int at, int n)
{
    quint64 v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = (v << 8) | uchar(b[at + i]);
    return v;
}

void ensureSodium()
{
    // Runs once per process. sodium_init returns 1 when the library was already started, so any
    // result from 0 up is success.
    static const bool ok = sodium_init() >= 0;
    if (!ok)
        fail(QStringLiteral("The encryption library cannot be started"));
}

// A keyed hash of a fixed text. Stored in the header, it lets a wrong password be told from a
// damaged file before any chunk is decrypted.
QByteArray checkValue(const QByteArray& key)
{
    QByteArray out(32, '\0');
    crypto_generichash(reinterpret_cast<unsigned char*>(out.data()), 32,
                       reinterpret_cast<const unsigned char*>(kCheckText), sizeof(kCheckText) - 1,
                       reinterpret_cast<const unsigned char*>(key.constData()), size_t(key.size()));
    return out;
}

// The order and widths here must mirror parseHeader. The same bytes also authenticate each chunk,
// so a change to the layout makes existing containers unreadable.
QByteArray headerBytes(const Header& h)
{
    QByteArray out(kMagic, 8);
    put32(out, kVersion);
    out.append(h.salt);
    put64(out, h.opsLimit);
    put64(out, quint64(h.memLimit));
    put32(out, quint32(crypto_pwhash_ALG_ARGON2ID13));
    out.append(h.check);
    return out;
}

Header parseHeader(const QByteArray& raw, const QString& path)
{
    // raw may be just the header or the whole file. The size test comes first because the reads
    // below index into raw without checks of their own.
    if (raw.size() < kHeaderSize || !raw.startsWith(QByteArray(kMagic, 8)))
        fail(QStringLiteral("The file is not a protected table. File: %1").arg(path));
    if (get(raw, 8, 4) != kVersion)
        fail(QStringLiteral("The protected table has a format this program does not know. File: %1").arg(path));
    Header h;
    // The magic takes 8 bytes and the version 4, so the salt starts at 12. With a 16-byte salt,
    // the operations limit follows at 28, the memory limit at 36, the algorithm at 44 and the
    // check value at 48, which ends the header at 80.
    int at = 12;
    h.salt = raw.mid(at, crypto_pwhash_SALTBYTES);
    at += crypto_pwhash_SALTBYTES;
    h.opsLimit = get(raw, at, 8);
    at += 8;
    h.memLimit = size_t(get(raw, at, 8));
    at += 8;
    const quint64 alg = get(raw, at, 4);
    at += 4;
    h.check = raw.mid(at, 32);
    // Bounds keep a damaged header from asking for absurd work.
    if (alg != quint64(crypto_pwhash_ALG_ARGON2ID13) || h.opsLimit < crypto_pwhash_OPSLIMIT_MIN || h.opsLimit > 64 ||
        h.memLimit < crypto_pwhash_MEMLIMIT_MIN || h.memLimit > (size_t(1) << 31))
        fail(QStringLiteral("The protected table's header is damaged. File: %1").arg(path));
    return h;
}

QString errnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

void writeAll(int fd, const char* data, size_t size, const QString& path)
{
    while (size > 0) {
        // write may take less than it was given, so the loop goes on from where it stopped; a call
        // interrupted by a signal is simply repeated.
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(QStringLiteral("Cannot write the table file: %1. File: %2").arg(errnoText(), path));
        }
        data += n;
        size -= size_t(n);
    }
}

// The hidden temporary files beside a table: "." + the table's file name + "." + six characters.
QByteArray temporaryTemplate(const QFileInfo& table)
{
    return QFile::encodeName(table.absolutePath() + QStringLiteral("/.") + table.fileName() +
                             QStringLiteral(".XXXXXX"));
}

bool isTemporaryOf(const QByteArray& entry, const QByteArray& tableName)
{
    const QByteArray head = '.' + tableName + '.';
    // The exact length and the six letters or digits keep the cleaner away from other hidden
    // files: for a table a.db, .a.db.Xy12Zq fits, but .a.db.backup-1 does not.
    if (entry.size() != head.size() + 6 || !entry.startsWith(head))
        return false;
    for (qsizetype i = head.size(); i < entry.size(); ++i) {
        const char c = entry[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// Tests can stop the writer at a known point, with the temporary file written
// and synced but not yet renamed, to kill it there.
void stopHereForTests()
{
    static const bool stop = qEnvironmentVariableIsSet("LORVESSA_TEST_STOP_BEFORE_TABLE_RENAME");
    if (stop)
        ::raise(SIGSTOP);
}

// A new temporary file beside the table, mode 0600, locked for as long as it
// is open: a lock that can be taken marks a file whose writer is gone.
int createTemporary(QByteArray& name, const QFileInfo& table, const QString& path)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        // Built anew for each attempt, because mkostemp writes the chosen name over the XXXXXX and
        // needs them there again.
        name = temporaryTemplate(table);
        const int fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0)
            fail(
                QStringLiteral("Cannot create a temporary file beside the table: %1. File: %2").arg(errnoText(), path));
        // If a cleaner got the lock first, this waits until it lets go, and the check below then
        // shows whether it removed the file.
        if (::flock(fd, LOCK_EX) != 0) {
            ::unlink(name.constData());
            ::close(fd);
            continue;
        }
        // A cleaner may have taken the file between its creation and the lock.
        struct stat own, named;
        // The open file and the name must still be the same inode on the same device. If not, the
        // descriptor is closed without an unlink, since the name is gone or belongs to someone
        // else's file.
        if (::fstat(fd, &own) == 0 && ::lstat(name.constData(), &named) == 0 && own.st_ino == named.st_ino &&
            own.st_dev == named.st_dev)
            return fd;
        ::close(fd);
    }
    fail(QStringLiteral("Cannot create a temporary file beside the table. File: %1").arg(path));
}

// Replaces `path` by `bytes`: a temporary file beside it, synced, renamed over it,
// and the folder synced, so that a crash leaves either the old or the new file.
// The temporary file stays private to its owner until it has become the table;
// only then does it take the old file's mode.
void replaceAtomically(const QString& path, const QByteArray& bytes)
{
    const QFileInfo info(path);
    const QByteArray dir = QFile::encodeName(info.absolutePath());
    QByteArray tmpl;
    const int fd = createTemporary(tmpl, info, path);
    struct stat st;
    mode_t mode = 0600;
    // A table that does not exist yet has no mode to carry over, so the new file stays at 0600.
    if (::stat(QFile::encodeName(path).constData(), &st) == 0)
        mode = st.st_mode & 07777;
    try {
        writeAll(fd, bytes.constData(), size_t(bytes.size()), path);
        // The content must reach the disk before the rename does. Otherwise a crash could leave
        // the table's name on a file whose data was never written.
        if (::fsync(fd) != 0)
            fail(QStringLiteral("Cannot write the table file: %1. File: %2").arg(errnoText(), path));
    } catch (...) {
        ::close(fd);
        ::unlink(tmpl.constData());
        throw;
    }
    stopHereForTests();
    if (::rename(tmpl.constData(), QFile::encodeName(path).constData()) != 0) {
        // Taken before close and unlink, as either may overwrite errno.
        const QString why = errnoText();
        ::close(fd);
        ::unlink(tmpl.constData());
        fail(QStringLiteral("Cannot replace the table file: %1. File: %2").arg(why, path));
    }
    // The new content is in place and synced: what follows cannot undo it.
    if (mode != 0600)
        (void)::fchmod(fd, mode);
    ::close(fd);
    // Syncing the folder makes the rename itself last through a crash. A failure here is not
    // reported, because the new table is already in place.
    const int dfd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

QByteArray encryptImage(const Header& header, const QByteArray& key, const QByteArray& image)
{
    const QByteArray head = headerBytes(header);
    QByteArray out = head;
    crypto_secretstream_xchacha20poly1305_state state;
    unsigned char streamHeader[crypto_secretstream_xchacha20poly1305_HEADERBYTES];
    // Fills streamHeader with fresh random bytes, so encrypting the same image twice under one key
    // gives different files. Decryption needs these bytes first, hence their place right after the
    // header.
    crypto_secretstream_xchacha20poly1305_init_push(&state, streamHeader,
                                                    reinterpret_cast<const unsigned char*>(key.constData()));
    out.append(reinterpret_cast<const char*>(streamHeader), sizeof streamHeader);
    qsizetype at = 0;
    QByteArray cipher;
    // The body runs at least once, so even an empty image gets a final chunk. An image of 100000
    // bytes is split into 65536 and 34464; each chunk grows by 17 bytes of tag and authentication,
    // giving lengths of 65553 and 34481, and the second carries TAG_FINAL.
    do {
        const qsizetype n = std::min<qsizetype>(kChunk, image.size() - at);
        const bool last = at + n >= image.size();
        cipher.resize(n + crypto_secretstream_xchacha20poly1305_ABYTES);
        unsigned long long clen = 0;
        // The header travels as additional data of every chunk, so no field of it can be altered.
        crypto_secretstream_xchacha20poly1305_push(&state, reinterpret_cast<unsigned char*>(cipher.data()), &clen,
                                                   reinterpret_cast<const unsigned char*>(image.constData() + at),
                                                   size_t(n), reinterpret_cast<const unsigned char*>(head.constData()),
                                                   size_t(head.size()),
                                                   last ? crypto_secretstream_xchacha20poly1305_TAG_FINAL : 0);
        put32(out, quint32(clen));
        out.append(cipher.constData(), qsizetype(clen));
        at += n;
    } while (at < image.size());
    sodium_memzero(&state, sizeof state);
    return out;
}

// Opens the container without waiting on a FIFO that stands in its place.
void openContainer(QFile& f)
{
    QString reason;
    if (openRegularFile(f, &reason) != RegularFileRead::Read)
        fail(QStringLiteral("Cannot open the table file: %1. File: %2").arg(reason, f.fileName()));
}

QByteArray readWhole(const QString& path)
{
    RegularFileRead file = readRegularFile(path, std::numeric_limits<qint64>::max());
    if (!file.ok())
        fail(QStringLiteral("Cannot open the table file: %1. File: %2").arg(file.reason, path));
    return std::move(file.bytes);
}

} // namespace

Cost interactiveCost()
{
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

Cost minimalCost()
{
    // The lowest limits libsodium accepts, which are also the lower bounds parseHeader enforces,
    // so a table made with them can be opened again.
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

bool isProtected(const QString& path)
{
    QFile f(path);
    // A file that is missing or cannot be opened also answers false, so false does not prove that
    // a plain table is there.
    if (openRegularFile(f, nullptr) != RegularFileRead::Read)
        return false;
    return f.read(8) == QByteArray(kMagic, 8);
}

Header readHeader(const QString& path)
{
    QFile f(path);
    openContainer(f);
    // A file shorter than the header gives a short read, which parseHeader refuses by its size.
    return parseHeader(f.read(kHeaderSize), path);
}

QByteArray deriveKey(const Header& header, const QByteArray& password)
{
    ensureSodium();
    QByteArray key(crypto_secretstream_xchacha20poly1305_KEYBYTES, '\0');
    // The key depends on the salt and both limits as well as the password, so these must be the
    // values stored in the table's header. The salt must be crypto_pwhash_SALTBYTES long, because
    // the call takes a bare pointer without a length.
    if (crypto_pwhash(reinterpret_cast<unsigned char*>(key.data()), size_t(key.size()), password.constData(),
                      size_t(password.size()), reinterpret_cast<const unsigned char*>(header.salt.constData()),
                      header.opsLimit, header.memLimit, crypto_pwhash_ALG_ARGON2ID13) != 0)
        fail(QStringLiteral("Not enough memory to derive the table key"));
    return key;
}

bool keyFits(const Header& header, const QByteArray& key)
{
    const QByteArray check = checkValue(key);
    // The sizes are compared first because sodium_memcmp reads the given length from both sides.
    // It is used instead of == so that the time taken does not show how many bytes agree.
    return check.size() == header.check.size() &&
           sodium_memcmp(check.constData(), header.check.constData(), size_t(check.size())) == 0;
}

// Makes a header for a key that is already derived. salt and cost must be the ones that key came
// from, or the password will later derive another key and no longer fit.
Header newHeader(const QByteArray& key, const QByteArray& salt, Cost cost)
{
    Header h;
    h.salt = salt;
    h.opsLimit = cost.opsLimit;
    h.memLimit = cost.memLimit;
    h.check = checkValue(key);
    return h;
}

QByteArray decrypt(const QString& path, const QByteArray& key)
{
    ensureSodium();
    const QByteArray raw = readWhole(path);
    const Header header = parseHeader(raw, path);
    // The header exactly as stored, handed to each chunk as additional data, just as encryptImage
    // did when it wrote them.
    const QByteArray head = raw.left(kHeaderSize);
    const auto damaged = [&path]() {
        fail(QStringLiteral("The protected table fails its authentication check: it was damaged or altered. "
                            "File: %1")
                 .arg(path));
    };
    // A wrong key stops here with an error about rights, so a failure further down points to the
    // file and not to the password.
    if (!keyFits(header, key))
        fail(QStringLiteral("Insufficient table rights. File: %1").arg(path));
    qsizetype at = kHeaderSize;
    if (raw.size() < at + crypto_secretstream_xchacha20poly1305_HEADERBYTES)
        damaged();
    crypto_secretstream_xchacha20poly1305_state state;
    if (crypto_secretstream_xchacha20poly1305_init_pull(&state,
                                                        reinterpret_cast<const unsigned char*>(raw.constData() + at),
                                                        reinterpret_cast<const unsigned char*>(key.constData())) != 0)
        damaged();
    at += crypto_secretstream_xchacha20poly1305_HEADERBYTES;
    QByteArray image;
    bool final = false;
    while (!final) {
        if (raw.size() < at + 4)
            damaged();
        const quint64 clen = get(raw, int(at), 4);
        at += 4;
        // The length comes from the file and is not yet authenticated, so it is held between 17
        // and 65553 bytes and to what is left of the file before it sizes a buffer or a read.
        if (clen < crypto_secretstream_xchacha20poly1305_ABYTES ||
            clen > kChunk + crypto_secretstream_xchacha20poly1305_ABYTES || raw.size() < at + qsizetype(clen))
            damaged();
        const qsizetype offset = image.size();
        // Each chunk is decrypted straight onto the end of the image, which grows by the plain
        // length: a chunk of 65553 bytes adds 65536.
        image.resize(offset + qsizetype(clen) - crypto_secretstream_xchacha20poly1305_ABYTES);
        unsigned long long mlen = 0;
        unsigned char tag = 0;
        if (crypto_secretstream_xchacha20poly1305_pull(
                &state, reinterpret_cast<unsigned char*>(image.data() + offset), &mlen, &tag,
                reinterpret_cast<const unsigned char*>(raw.constData() + at), size_t(clen),
                reinterpret_cast<const unsigned char*>(head.constData()), size_t(head.size())) != 0) {
            sodium_memzero(image.data(), size_t(image.size()));
            damaged();
        }
        at += qsizetype(clen);
        final = tag == crypto_secretstream_xchacha20poly1305_TAG_FINAL;
    }
    sodium_memzero(&state, sizeof state);
    // The final tag must fall at the very end of the file. A container cut short runs out of bytes
    // before it meets the tag, and one with bytes added behind the last chunk is caught here.
    if (at != raw.size()) {
        sodium_memzero(image.data(), size_t(image.size()));
        damaged();
    }
    return image;
}

// header must carry the check value of this same key, or decrypt will refuse the key when the
// table is next opened.
void encryptTo(const QString& path, const Header& header, const QByteArray& key, const QByteArray& image)
{
    ensureSodium();
    replaceAtomically(path, encryptImage(header, key, image));
}

void removeStaleTemporaries(const QString& path)
{
    const QFileInfo info(path);
    const QByteArray dirName = QFile::encodeName(info.absolutePath());
    const QByteArray tableName = QFile::encodeName(info.fileName());
    DIR* dir = ::opendir(dirName.constData());
    if (!dir)
        return;
    const int dfd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!isTemporaryOf(name, tableName))
            continue;
        // The name may belong to something other than a regular file: O_NOFOLLOW makes a symbolic
        // link fail to open, and O_NONBLOCK keeps a FIFO from blocking until S_ISREG rules it out.
        const int fd = ::openat(dfd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat own, named;
        // Only a file whose writer is gone, which holds no lock any more, and
        // that is still the one under this name.
        if (::fstat(fd, &own) == 0 && S_ISREG(own.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(dfd, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 && own.st_ino == named.st_ino &&
            own.st_dev == named.st_dev)
            ::unlinkat(dfd, name.constData(), 0);
        ::close(fd);
    }
    ::closedir(dir);
}

void protectFile(const QString& path, const QString& password, Cost cost)
{
    ensureSodium();
    removeStaleTemporaries(path);
    // Without this test a second call would go on to treat the container as a table image.
    if (isProtected(path))
        fail(QStringLiteral("The table is protected already. File: %1").arg(path));
    // A journal or write-ahead log beside the table holds pages that the main file lacks or must
    // roll back. An image of the main file alone would lose that state.
    if (QFileInfo::exists(path + QStringLiteral("-journal")) || QFileInfo::exists(path + QStringLiteral("-wal")))
        fail(QStringLiteral("The table file has an unfinished change; open it once first. File: %1").arg(path));
    QByteArray image = readWhole(path);
    // An SQLite database starts with a 100-byte header whose first 16 bytes are this text with its
    // closing zero, so a shorter file cannot be one.
    if (image.size() < 100 || !image.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        fail(QStringLiteral("The file is not a table file. File: %1").arg(path));
    QByteArray salt(crypto_pwhash_SALTBYTES, '\0');
    randombytes_buf(salt.data(), size_t(salt.size()));
    // The header is filled in two steps because the key needs the salt and cost from it, and the
    // check value in turn needs the key.
    Header h;
    h.salt = salt;
    h.opsLimit = cost.opsLimit;
    h.memLimit = cost.memLimit;
    QByteArray key = deriveKey(h, password.toUtf8());
    h.check = checkValue(key);
    encryptTo(path, h, key, image);
    sodium_memzero(key.data(), size_t(key.size()));
    sodium_memzero(image.data(), size_t(image.size()));
}

void unprotectFile(const QString& path, const QString& password)
{
    removeStaleTemporaries(path);
    const Header h = readHeader(path);
    QByteArray key = deriveKey(h, password.toUtf8());
    // Tested before the table is read whole and decrypted; decrypt makes the same test again for
    // callers that come to it directly.
    if (!keyFits(h, key))
        fail(QStringLiteral("Insufficient table rights. File: %1").arg(path));
    QByteArray image = decrypt(path, key);
    sodium_memzero(key.data(), size_t(key.size()));
    // The plain image goes through the same temporary file and rename, so a crash leaves either
    // the protected table or the plain one, and the mode of the old file carries over.
    replaceAtomically(path, image);
    sodium_memzero(image.data(), size_t(image.size()));
}

} // namespace lv::protectedtable
