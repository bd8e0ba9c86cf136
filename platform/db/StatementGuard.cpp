/*
 * Limits what one statement may do on a connection, for as long as the guard's handlers are
 * installed. The constructor installs an authorizer, which SQLite asks while it prepares, and a
 * progress handler, which it calls while the statement runs. A refusal is remembered in m_refused
 * for prepareFailure, and a passed budget in m_stopped for checkStopped. The caller checks the
 * tokens with checkKind, counts stored rows with addResultBytes and closes with finish; the
 * destructor covers the paths that do not get that far.
 */
#include "db/StatementGuard.h"

#include "db/EngineError.h"

#include <sqlite3.h>

#include <unistd.h>

#include <cstring>

namespace lv {

namespace {

// Zero means that no override is set and the machine's quarter counts.
qint64 g_budgetOverride = 0;

bool named(const char* name, std::initializer_list<const char*> names)
{
    // authorize passes SQLite's arguments on as they come, and those may be null.
    if (!name)
        return false;
    for (const char* n : names)
        if (sqlite3_stricmp(name, n) == 0)
            return true;
    return false;
}

// Pragmas that only report, whatever their argument names (a table, an index, a count).
bool reportingPragma(const char* name)
{
    return named(name, {"table_info", "table_xinfo", "table_list", "index_list", "index_info", "index_xinfo",
                        "foreign_key_list", "foreign_key_check", "integrity_check", "quick_check", "collation_list",
                        "function_list", "module_list", "pragma_list", "compile_options", "database_list"});
}

// Settings that may be read; given a value they would change the file or the connection.
bool readableSetting(const char* name)
{
    return named(name, {"application_id", "user_version",   "schema_version",     "data_version",  "page_size",
                        "page_count",     "max_page_count", "freelist_count",     "encoding",      "journal_mode",
                        "synchronous",    "foreign_keys",   "auto_vacuum",        "cache_size",    "busy_timeout",
                        "locking_mode",   "temp_store",     "recursive_triggers", "secure_delete", "cell_size_check",
                        "automatic_index"});
}

} // namespace

// Records the state that later checks compare with: whether a transaction was already open, and
// how much heap SQLite held. That heap figure covers the whole process, not just this connection.
StatementGuard::StatementGuard(sqlite3* db, bool guarded)
    : m_db(db), m_guarded(guarded), m_wasAutocommit(sqlite3_get_autocommit(db) != 0), m_budget(memoryBudget()),
      m_engineBaseline(sqlite3_memory_used())
{
    if (m_guarded)
        sqlite3_set_authorizer(m_db, &StatementGuard::authorize, this);
    // Often enough that a growing sort or recursion stops within a few megabytes.
    sqlite3_progress_handler(m_db, 4096, &StatementGuard::progress, this);
    m_active = true;
}

StatementGuard::~StatementGuard()
{
    // The authorizer must be off before the rollback below, since it would refuse the ROLLBACK
    // too.
    end();
    // A transaction that was open before the guard began belongs to the caller and is left alone.
    if (m_wasAutocommit && !sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void StatementGuard::end()
{
    // Both finish and the destructor come through here, so a second call must not remove handlers
    // that someone installed since.
    if (!m_active)
        return;
    m_active = false;
    if (m_guarded)
        sqlite3_set_authorizer(m_db, nullptr, nullptr);
    sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
}

qint64 StatementGuard::memoryBudget()
{
    if (g_budgetOverride > 0)
        return g_budgetOverride;
    // Worked out once, at the first call without an override. With 4194304 pages of 4096 bytes, 16
    // GB, the budget is 4 GB.
    static const qint64 machineQuarter = [] {
        const long pages = sysconf(_SC_PHYS_PAGES);
        const long pageSize = sysconf(_SC_PAGE_SIZE);
        if (pages <= 0 || pageSize <= 0)
            return qint64(1) << 30; // a machine that does not say: one gigabyte
        return qint64(pages) * qint64(pageSize) / 4;
    }();
    return machineQuarter;
}

void StatementGuard::setMemoryBudget(qint64 bytes)
{
    // A guard copies the budget when it is constructed, so a change here reaches later guards and
    // not a running one.
    g_budgetOverride = bytes > 0 ? bytes : 0;
}

int StatementGuard::authorize(void* self, int action, const char* a, const char* b, const char*, const char*)
{
    auto* guard = static_cast<StatementGuard*>(self);
    auto refuse = [&](const QString& what) {
        // The first refusal is kept, because it names what the user wrote first; SQLITE_DENY then
        // makes the prepare fail.
        if (guard->m_refused.isEmpty())
            guard->m_refused = what;
        return SQLITE_DENY;
    };
    switch (action) {
    case SQLITE_ATTACH:
        return refuse(QStringLiteral("ATTACH"));
    case SQLITE_DETACH:
        return refuse(QStringLiteral("DETACH"));
    // The first argument holds the operation, so a COMMIT is reported as COMMIT and a RELEASE as
    // RELEASE SAVEPOINT.
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
        // Every statement commits on its own: a transaction left open would take every
        // later post of the notes with it, to be rolled back at exit.
        return refuse(QString::fromUtf8(a ? a : "BEGIN").toUpper() +
                      (action == SQLITE_SAVEPOINT ? QStringLiteral(" SAVEPOINT") : QString()));
    case SQLITE_PRAGMA:
        if (reportingPragma(a) || (readableSetting(a) && !b))
            return SQLITE_OK;
        return refuse(QStringLiteral("PRAGMA ") + QString::fromUtf8(a ? a : ""));
    // For this action the function's name comes in the second argument, not the first.
    case SQLITE_FUNCTION:
        // Both load or call native code of the caller's choosing.
        if (named(b, {"load_extension", "fts3_tokenizer"}))
            return refuse(QString::fromUtf8(b).toLower() + QStringLiteral("()"));
        return SQLITE_OK;
    default:
        return SQLITE_OK;
    }
}

int StatementGuard::progress(void* self)
{
    auto* guard = static_cast<StatementGuard*>(self);
    // Measured against the baseline, so heap that SQLite held before the statement does not count.
    guard->m_engineGrowth = sqlite3_memory_used() - guard->m_engineBaseline;
    // The engine's growth and the stored rows share one budget: with 100 MB allowed, 60 MB of
    // growth and 50 MB of rows stop the statement. The non-zero return makes the running step fail
    // as interrupted, and m_stopped tells that failure from others.
    if (guard->m_engineGrowth + guard->m_resultBytes > guard->m_budget) {
        guard->m_stopped = true;
        return 1;
    }
    return 0;
}

QString StatementGuard::prepareFailure(const QString& engineText) const
{
    // An empty m_refused means that the prepare failed for a reason of its own, such as a syntax
    // error, so SQLite's text stands.
    if (m_refused.isEmpty())
        return engineText;
    return QStringLiteral("%1 is not allowed in a statement; nothing was changed").arg(m_refused);
}

void StatementGuard::checkKind(const std::vector<SqlToken>& tokens) const
{
    if (!m_guarded)
        return;
    size_t i = 0;
    auto wordAt = [&](size_t k, const char* w) { return k < tokens.size() && isWord(tokens[k], w); };
    // Empty statements and an EXPLAIN prefix are stepped over to reach the deciding word. For ";;
    // EXPLAIN QUERY PLAN VACUUM" the index goes from 0 to 2, then 3, then 5, where VACUUM is
    // found.
    while (i < tokens.size() && isPunct(tokens[i], ";"))
        ++i;
    if (wordAt(i, "EXPLAIN")) {
        ++i;
        if (wordAt(i, "QUERY") && wordAt(i + 1, "PLAN"))
            i += 2;
    }
    // VACUUM writes a whole file (INTO anywhere, a protected table's plain image too)
    // and no authorizer call tells of it.
    if (wordAt(i, "VACUUM"))
        engineError(QStringLiteral("VACUUM is not allowed in a statement; nothing was changed"));
}

void StatementGuard::addResultBytes(qint64 bytes)
{
    m_resultBytes += bytes;
    // The growth is the value that progress saw last, so a row can pass the budget between two
    // progress calls.
    if (m_resultBytes + m_engineGrowth > m_budget) {
        m_stopped = true;
        raiseTooLarge();
    }
}

// Returns normally when the budget was not the cause, which leaves the caller to report the step's
// own error.
void StatementGuard::checkStopped() const
{
    if (m_stopped)
        raiseTooLarge();
}

void StatementGuard::raiseTooLarge() const
{
    throw EResultTooLarge(QStringLiteral("The statement was stopped: its result outgrew the memory that one result "
                                         "may take (%1 MB). Nothing was changed")
                              .arg(m_budget / (1024 * 1024)));
}

void StatementGuard::finish()
{
    // The handlers come off first, or the authorizer would refuse the ROLLBACK below.
    end();
    if (m_wasAutocommit && !sqlite3_get_autocommit(m_db)) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        engineError(QStringLiteral("A statement may not leave a transaction open; what it began was rolled back"));
    }
}

} // namespace lv
