/*
 * Wraps one prepared statement of the SQLite connection, from its compilation to its finalize. The
 * constructor prepares the SQL, bind fills parameters by index, step delivers one row at a time,
 * and reset makes the statement ready for another round. A failing prepare, bind or step goes to
 * engineError with text read from the connection, so m_db must stay open as long as the statement
 * is used.
 */
#include "db/Statement.h"

#include "db/EngineError.h"

#include <sqlite3.h>

namespace lv {

Statement::Statement(sqlite3* db, const QByteArray& sql) : m_db(db)
{
    const int rc = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &m_stmt, nullptr);
    if (rc != SQLITE_OK) {
        // The destructor does not run for an object whose constructor throws, so the handle is
        // settled here.
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        engineError(engineText(db, rc));
    }
}

Statement::~Statement()
{
    if (m_stmt)
        sqlite3_finalize(m_stmt);
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        // The statement held so far is finalized first, or its handle would be lost.
        if (m_stmt)
            sqlite3_finalize(m_stmt);
        m_stmt = other.m_stmt;
        m_db = other.m_db;
        // Ownership moves over; a handle left here would be finalized twice.
        other.m_stmt = nullptr;
    }
    return *this;
}

void Statement::bind(int index, const QVariant& value)
{
    int rc = SQLITE_OK;
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::Bool:
            rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
            break;
        case QMetaType::Double:
            rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = value.toByteArray();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, which it needs because b ends with
            // this block.
            rc = sqlite3_bind_blob64(m_stmt, index, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray t = value.toString().toUtf8();
            rc = sqlite3_bind_text64(m_stmt, index, t.constData(), sqlite3_uint64(t.size()), SQLITE_TRANSIENT,
                                     SQLITE_UTF8);
        }
        }
    }
    if (rc != SQLITE_OK)
        engineError(engineText(m_db, rc));
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The text is read before the reset, while the failed step is still the connection's latest
    // call.
    const QString text = engineText(m_db, rc);
    sqlite3_reset(m_stmt);
    engineError(text);
}

void Statement::reset()
{
    sqlite3_reset(m_stmt);
    // A reset alone keeps the old bindings; after this call, parameters not bound again read as
    // NULL.
    sqlite3_clear_bindings(m_stmt);
}

} // namespace lv
