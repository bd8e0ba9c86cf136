#pragma once

// What a statement that a data set was given as text may do on the shared connection.
// Such a statement is the user's own SQL: it may query and change the tables, but not
// the connection and the files around them. While the guard lives, SQLite's authorizer
// refuses attach, detach, transactions, savepoints, and pragmas other than those that
// only read; the statement's kind refuses VACUUM, which the authorizer never sees; and
// a memory budget stops a statement whose result would outgrow the machine. The
// engine's own statements (the attaches of the statement's table files, the reads of a
// live result) run outside the guard.

#include "db/StatementTokens.h"
#include "os/Exception.h"

#include <QString>
#include <QtGlobal>

#include <vector>

struct sqlite3;

namespace lv {

// A result stopped because it would have outgrown the memory budget.
LV_DECLARE_EXCEPTION(EResultTooLarge, EDBEngineError)

class StatementGuard
{
public:
    // `guarded`: a statement from text; false for the engine's own reading of one table,
    // which gets the memory budget only.
    StatementGuard(sqlite3* db, bool guarded);
    ~StatementGuard(); // takes the handlers off; rolls back a transaction that the statement left
    StatementGuard(const StatementGuard&) = delete;
    StatementGuard& operator=(const StatementGuard&) = delete;

    // After a failed prepare: the refusal in our own words, or the engine's text.
    QString prepareFailure(const QString& engineText) const;
    // Raises for a statement whose kind is refused (VACUUM), from its tokens.
    void checkKind(const std::vector<SqlToken>& tokens) const;
    // Counts the bytes of a stored row; raises EResultTooLarge past the budget.
    void addResultBytes(qint64 bytes);
    // After a failed step: whether the budget stopped it (then raises EResultTooLarge).
    void checkStopped() const;
    // After the statement ran: takes the handlers off, so that the engine's own work
    // goes on unguarded; a transaction left open is rolled back and raised.
    void finish();
    // Takes the handlers off without the check (before the engine cleans up a failure).
    void end();

    // The budget: a quarter of the machine's physical memory, unless set (tests).
    static qint64 memoryBudget();
    static void setMemoryBudget(qint64 bytes); // 0: back to the machine's quarter

private:
    static int authorize(void* self, int action, const char* a, const char* b, const char* schema, const char* trigger);
    static int progress(void* self);
    [[noreturn]] void raiseTooLarge() const;

    sqlite3* m_db;
    bool m_guarded;
    bool m_wasAutocommit;
    qint64 m_budget;
    qint64 m_engineBaseline;   // SQLite's heap when the statement began
    qint64 m_engineGrowth = 0; // as the progress handler last saw it
    qint64 m_resultBytes = 0;
    bool m_active = false;
    bool m_stopped = false;
    QString m_refused; // what the authorizer refused, for the message
};

} // namespace lv
