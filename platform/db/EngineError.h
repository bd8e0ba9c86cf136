#pragma once

// The engine's errors: SQLite's own text, or ours where SQLite's would mislead.

#include <QString>

struct sqlite3;

namespace lv {

[[noreturn]] void engineError(const QString& text);

// The text of a failed call on `db` (SQLite's message, or a clear one for a locked file).
QString engineText(sqlite3* db, int rc);

} // namespace lv
