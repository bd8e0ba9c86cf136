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

} // namespace

RegularFileRead readRegularFile(const QString& fileName, qint64 maxBytes)
{
    RegularFileRead result;
    if (fileName.isEmpty()) {
        result.reason = errnoText(ENOENT);
        return result;
    }
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; for a
    // regular file it changes nothing.
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        result.reason = errnoText(errno);
        return result;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        result.reason = errnoText(errno);
        ::close(fd);
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.status = RegularFileRead::NotRegular;
        result.reason = QStringLiteral("not a regular file");
        ::close(fd);
        return result;
    }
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

} // namespace lv
