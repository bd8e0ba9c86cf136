/*
 * Throws engine errors and words failed SQLite calls for the user.
 */
#include "db/EngineError.h"

#include "os/Exception.h"

#include <sqlite3.h>

namespace lv {

void engineError(const QString& text)
{
    throw EDBEngineError(text);
}

QString engineText(sqlite3* db, int rc)
{
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
        return QStringLiteral("A table file is in use by another program and stayed locked; nothing was changed. "
                              "Try again in a moment");
    // Without a connection sqlite3_errmsg has nothing to read, so the general text for rc is used.
    QString text = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    return text;
}

} // namespace lv
