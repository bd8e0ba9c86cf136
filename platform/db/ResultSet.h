#pragma once

// The result of a data set's statement: its columns, its rows in the order read, and
// for a live result the table behind it. A result holds row identities and the short
// values; long values are read when a row needs them.

#include "db/ResultStorage.h"
#include "db/Statement.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

struct sqlite3_stmt;

namespace lv {

class Connection;

struct ColumnInfo
{
    QString name;
    QString declType;
    int fieldType = 0; // FieldType
    int size = 0;
    bool readOnly = false;
    bool longValue = false; // read when a row needs it (live results only)
    int slot = -1;          // index among the stored values, -1 for long values
    int longSlot = -1;      // index among the long values
};

struct ResultSet
{
    using Row = ResultRow;
    using RowIndex = ResultRowIndex;

    ResultSet() = default;
    ResultSet(const ResultSet&) = delete;
    ResultSet& operator=(const ResultSet&) = delete;
    ~ResultSet();
    Connection* connection = nullptr; // outlives the result
    QStringList usedSchemas;

    std::vector<ColumnInfo> columns;
    bool live = false;     // rows are identified by their rowid
    bool writable = false; // posts, inserts and deletes may change the table
    QString schema;        // live: the table's schema and name
    QString table;
    // live: the name that reaches the table's row identity; one of SQLite's other names
    // for it when a column is called "rowid"
    QString rowIdentity = QStringLiteral("rowid");
    int storedCount = 0;

    RowIndex rows;
    CellArena arena;

    // Long values of one row, read on demand.
    qint64 cachedRowid = -1;
    std::vector<QVariant> cachedLong;
    Statement longFetch; // SELECT <long columns> ... WHERE rowid = ?1
    Statement rowFetch;  // SELECT rowid, <short columns> ... WHERE rowid = ?1
    int longCount = 0;

    // Stores the row's short values; gives the bytes that the row takes.
    qint64 appendStored(sqlite3_stmt* stmt, int firstColumn, qint64 rowid);
    // Stores the short values of a row anew (after a post or a reread).
    void replaceStored(int row, sqlite3_stmt* stmt, int firstColumn);
    // The bytes that the stored rows take: the arena and the row index.
    qsizetype storeBytes() const;
    // The stored value of a row's slot; for text, also its UTF-8 bytes.
    QVariant storedValue(int row, int slot) const;
    bool storedText(int row, int slot, const char** data, int* size) const;

private:
    const char* packCells(sqlite3_stmt* stmt, int firstColumn, qsizetype* packed = nullptr);
};

} // namespace lv
