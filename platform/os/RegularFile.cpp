#include "os/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace lv {

namespace {

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The open descriptor of a regular file, or -1 with the status and reason set.
int openRegular(const QString& fileName, struct stat& st, RegularFileRead& result)
{
    if (fileName.isEmpty()) {
        result.reason = errnoText(ENOENT);
        return -1;
    }
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; for a
    // regular file it changes nothing.
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        result.reason = errnoText(errno);
        return -1;
    }
    if (::fstat(fd, &st) != 0) {
        result.reason = errnoText(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        result.status = RegularFileRead::NotRegular;
        result.reason = QStringLiteral("not a regular file");
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

RegularFileRead readRegularFile(const QString& fileName, qint64 maxBytes)
{
    RegularFileRead result;
    struct stat st;
    const int fd = openRegular(fileName, st, result);
    if (fd < 0)
        return result;
    if (st.st_size > maxBytes) {
        result.status = RegularFileRead::TooLarge;
        ::close(fd);
        return result;
    }
    // The size can change while the file is read (and files of /proc tell
    // none); reading one byte more than allowed tells a file that grew past
    // the limit.
    const qint64 limit = maxBytes < std::numeric_limits<qint64>::max() ? maxBytes + 1 : maxBytes;
    QByteArray bytes;
    bytes.resize(qsizetype(qMin<qint64>(limit, qMax<qint64>(qint64(st.st_size) + 1, 4096))));
    qint64 have = 0;
    for (;;) {
        if (have == bytes.size()) {
            if (have >= limit)
                break;
            bytes.resize(qsizetype(qMin<qint64>(limit, qint64(bytes.size()) * 2)));
        }
        const ssize_t n = ::read(fd, bytes.data() + have, size_t(bytes.size() - have));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            result.reason = errnoText(errno);
            ::close(fd);
            return result;
        }
        if (n == 0)
            break;
        have += n;
    }
    ::close(fd);
    if (have > maxBytes) {
        result.status = RegularFileRead::TooLarge;
        return result;
    }
    bytes.resize(qsizetype(have));
    result.status = RegularFileRead::Read;
    result.bytes = std::move(bytes);
    return result;
}

RegularFileRead::Status openRegularFile(QFile& file, QString* reason)
{
    RegularFileRead result;
    struct stat st;
    const int fd = openRegular(file.fileName(), st, result);
    if (fd >= 0) {
        // Reads from the file wait as they do for any file.
        if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
            result.reason = errnoText(errno);
        else if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
            return RegularFileRead::Read;
        else
            result.reason = file.errorString();
        ::close(fd);
    }
    if (reason)
        *reason = result.reason;
    return result.status == RegularFileRead::NotRegular ? RegularFileRead::NotRegular : RegularFileRead::CannotOpen;
}

} // namespace lv
