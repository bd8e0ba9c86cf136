#include "SingleInstance.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lv {

namespace {

bool isOwnPrivateFolder(const QByteArray& path)
{
    struct stat st = {};
    // lstat: a symbolic link planted in a shared temporary folder must not redirect us.
    if (::lstat(path.constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

} // namespace

QString SingleInstanceGuard::runtimeFolder()
{
    const QByteArray xdg = qgetenv("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty()) {
        struct stat st = {};
        if (::stat(xdg.constData(), &st) == 0 && S_ISDIR(st.st_mode))
            return QFile::decodeName(xdg);
    }
    const QByteArray fallback =
        QFile::encodeName(QDir::tempPath() + QStringLiteral("/lorvessa-runtime-%1").arg(::getuid()));
    if (::mkdir(fallback.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    if (!isOwnPrivateFolder(fallback))
        return {};
    return QFile::decodeName(fallback);
}

QString SingleInstanceGuard::lockPath(const QString& name)
{
    const QString folder = runtimeFolder();
    if (folder.isEmpty())
        return {};
    return folder + QLatin1Char('/') + name + QStringLiteral(".lock");
}

SingleInstanceGuard::SingleInstanceGuard(const QString& name) : m_path(lockPath(name))
{
    if (m_path.isEmpty())
        return;
    const QByteArray path = QFile::encodeName(m_path);
    // O_NOFOLLOW and O_NONBLOCK: a link or a FIFO under the name is another kind of
    // object, and opening it must neither redirect us nor hang.
    m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (m_fd < 0)
        return;
    struct stat st = {};
    if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
        m_state = State::Owned;
        return;
    }
    m_state = errno == EWOULDBLOCK ? State::Taken : State::Unguarded;
    ::close(m_fd);
    m_fd = -1;
}

SingleInstanceGuard::~SingleInstanceGuard()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace lv
