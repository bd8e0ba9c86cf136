#pragma once

// Files that would hold a reader up: a FIFO, which blocks an open for reading
// until a writer comes, and a link to /dev/zero, which never ends. The FIFO
// comes with a watchdog, so that a reader that does wait on it fails its
// test instead of hanging the suite: after a grace period the watchdog opens
// the FIFO for writing and closes it again, which lets the waiting open
// return and the read see the end of the file.

#include <QFile>
#include <QString>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace lvtest {

class WatchedFifo
{
public:
    explicit WatchedFifo(const QString& path, std::chrono::seconds grace = std::chrono::seconds(10))
        : m_path(QFile::encodeName(path))
    {
        m_made = ::mkfifo(m_path.constData(), 0600) == 0;
        if (m_made)
            m_watchdog = std::thread([this, grace]() { watch(grace); });
    }
    ~WatchedFifo()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        if (m_watchdog.joinable())
            m_watchdog.join();
        ::unlink(m_path.constData());
    }
    WatchedFifo(const WatchedFifo&) = delete;
    WatchedFifo& operator=(const WatchedFifo&) = delete;

    bool made() const { return m_made; }
    // True when a reader waited on the FIFO and the watchdog had to let it go.
    bool readerWaited() const { return m_released; }

private:
    void watch(std::chrono::seconds grace)
    {
        std::unique_lock lock(m_mutex);
        if (m_wake.wait_for(lock, grace, [this]() { return m_stop; }))
            return;
        // Opening the write end without blocking succeeds only while a reader waits.
        while (!m_stop) {
            const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                ::close(fd);
                m_released = true;
            }
            m_wake.wait_for(lock, std::chrono::milliseconds(20), [this]() { return m_stop; });
        }
    }

    QByteArray m_path;
    bool m_made = false;
    std::atomic<bool> m_released{false};
    bool m_stop = false;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_watchdog;
};

// A symbolic link at `path` to the endless /dev/zero.
inline bool linkToDevZero(const QString& path)
{
    return ::symlink("/dev/zero", QFile::encodeName(path).constData()) == 0;
}

// One of the two at `path`, for tests that try both.
class BlockingFile
{
public:
    enum Kind { Fifo, EndlessDevice };

    BlockingFile(const QString& path, Kind kind)
    {
        if (kind == Fifo)
            m_fifo = std::make_unique<WatchedFifo>(path);
        else
            m_linked = linkToDevZero(path);
    }
    bool made() const { return m_fifo ? m_fifo->made() : m_linked; }
    bool readerWaited() const { return m_fifo && m_fifo->readerWaited(); }

    // The data rows "FIFO" and "link to /dev/zero", in an int column "kind".
    static void addRows()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("FIFO") << int(Fifo);
        QTest::newRow("link to /dev/zero") << int(EndlessDevice);
    }

private:
    std::unique_ptr<WatchedFifo> m_fifo;
    bool m_linked = false;
};

} // namespace lvtest
