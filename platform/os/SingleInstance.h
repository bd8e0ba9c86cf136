#pragma once

#include <QString>

namespace lv {

// A named single-instance guard: an exclusive, non-blocking lock on a file
// named after the guard in the user's runtime folder. The kernel drops the
// lock when the owning process ends, however it ends, so a copy that crashed
// or was killed never blocks the next one.
class SingleInstanceGuard
{
public:
    enum class State {
        Owned,     // this process holds the guard
        Taken,     // another process holds it
        Unguarded, // the name could not be used as a lock: run without a guard
    };

    explicit SingleInstanceGuard(const QString& name);
    ~SingleInstanceGuard();

    SingleInstanceGuard(const SingleInstanceGuard&) = delete;
    SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;

    State state() const { return m_state; }
    const QString& path() const { return m_path; }

    // `$XDG_RUNTIME_DIR` when it names a folder, else a private folder of the
    // user's under the temporary folder (created with mode 0700 when missing).
    // Empty when neither can be used safely.
    static QString runtimeFolder();
    static QString lockPath(const QString& name);

private:
    QString m_path;
    State m_state = State::Unguarded;
    int m_fd = -1;
};

} // namespace lv
