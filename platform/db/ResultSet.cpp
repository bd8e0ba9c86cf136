/*
 * Packs the short values of a row into one run of tagged bytes in the arena and reads them back
 * from there. The row index holds each row's identity and a pointer to its run. Cells vary in
 * length and have no offset table, so a reader walks from the first cell to the slot it wants.
 */
#include "db/ResultSet.h"

#include "db/Connection.h"

#include <sqlite3.h>

#include <cstring>

namespace lv {

ResultSet::~ResultSet()
{
    if (connection)
        connection->release(usedSchemas);
}

namespace {
// Written as the first byte of a cell; the packing, the skipping and both readers must agree on
// these values.
enum : char { TagNull = 0, TagInt = 1, TagReal = 2, TagText = 3, TagBlob = 4 };

// The text "abc" takes 1 + 4 + 3 = 8 bytes, so the next cell starts at p + 8. Numbers and lengths
// can lie at odd addresses, hence the memcpy.
inline const char* skipCell(const char* p)
{
    switch (*p) {
    case TagNull:
        return p + 1;
    case TagInt:
    case TagReal:
        return p + 9;
    default: {
        quint32 len;
        std::memcpy(&len, p + 1, 4);
        return p + 5 + len;
    }
    }
}
} // namespace

// The count covers the index entry and the packed cells, not the free room of a chunk.
qint64 ResultSet::appendStored(sqlite3_stmt* stmt, int firstColumn, qint64 rowid)
{
    qsizetype packed = 0;
    rows.push_back({rowid, packCells(stmt, firstColumn, &packed)});
    return qint64(sizeof(Row)) + packed;
}

// The row keeps its place and its rowid; only the pointer to its cells changes.
void ResultSet::replaceStored(int row, sqlite3_stmt* stmt, int firstColumn)
{
    // The old cells stay in their chunk unused until the result closes.
    rows[size_t(row)].cells = packCells(stmt, firstColumn);
}

qsizetype ResultSet::storeBytes() const
{
    return arena.bytes() + rows.bytes();
}

const char* ResultSet::packCells(sqlite3_stmt* stmt, int firstColumn, qsizetype* packed)
{
    // One pass to size the row, one to copy it: the arena grows once per row at most.
    int types[64];
    // Types of the first 64 columns are kept for the copying pass; further columns ask SQLite
    // again.
    const int n = storedCount;
    qsizetype need = 0;
    for (int s = 0; s < n; ++s) {
        const int t = sqlite3_column_type(stmt, firstColumn + s);
        if (s < 64)
            types[s] = t;
        // An integer, a null and a three-byte text need 9 + 1 + 8 = 18 bytes. The copying pass
        // must write exactly as many as are counted here.
        need += (t == SQLITE_NULL)                           ? 1
                : (t == SQLITE_INTEGER || t == SQLITE_FLOAT) ? 9
                                                             : 5 + sqlite3_column_bytes(stmt, firstColumn + s);
    }
    char* const cells = arena.grow(need);
    if (packed)
        *packed = need;
    char* p = cells;
    for (int s = 0; s < n; ++s) {
        const int col = firstColumn + s;
        const int t = s < 64 ? types[s] : sqlite3_column_type(stmt, col);
        switch (t) {
        case SQLITE_NULL:
            *p++ = TagNull;
            break;
        case SQLITE_INTEGER: {
            const qint64 v = sqlite3_column_int64(stmt, col);
            *p++ = TagInt;
            std::memcpy(p, &v, 8);
            p += 8;
            break;
        }
        case SQLITE_FLOAT: {
            const double v = sqlite3_column_double(stmt, col);
            *p++ = TagReal;
            std::memcpy(p, &v, 8);
            p += 8;
            break;
        }
        case SQLITE_BLOB: {
            // The pointer is fetched before the length, the order that SQLite advises, because
            // fetching a value may convert it.
            const void* data = sqlite3_column_blob(stmt, col);
            const quint32 len = quint32(sqlite3_column_bytes(stmt, col));
            *p++ = TagBlob;
            std::memcpy(p, &len, 4);
            // SQLite gives a null pointer for an empty blob, which memcpy must not get.
            if (len)
                std::memcpy(p + 4, data, len);
            p += 4 + len;
            break;
        }
        default: {
            const char* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
            const quint32 len = quint32(sqlite3_column_bytes(stmt, col));
            *p++ = TagText;
            std::memcpy(p, &len, 4);
            if (len)
                std::memcpy(p + 4, data, len);
            p += 4 + len;
        }
        }
    }
    return cells;
}

// The bytes lie in the arena without a terminating zero, so the size must go with them. For a cell
// that is not text, the outputs stay untouched.
bool ResultSet::storedText(int row, int slot, const char** data, int* size) const
{
    const char* p = rows[size_t(row)].cells;
    for (int s = 0; s < slot; ++s)
        p = skipCell(p);
    if (*p != TagText)
        return false;
    quint32 len;
    std::memcpy(&len, p + 1, 4);
    *data = p + 5;
    *size = int(len);
    return true;
}

QVariant ResultSet::storedValue(int row, int slot) const
{
    // The run has no end mark: slot must be below storedCount, or the walk leaves the row.
    const char* p = rows[size_t(row)].cells;
    for (int s = 0; s < slot; ++s)
        p = skipCell(p);
    switch (*p) {
    case TagNull:
        return QVariant();
    case TagInt: {
        qint64 v;
        std::memcpy(&v, p + 1, 8);
        return QVariant(v);
    }
    case TagReal: {
        double v;
        std::memcpy(&v, p + 1, 8);
        return QVariant(v);
    }
    case TagBlob: {
        quint32 len;
        std::memcpy(&len, p + 1, 4);
        // Copies the bytes, so the value does not depend on the arena.
        return QVariant(QByteArray(p + 5, qsizetype(len)));
    }
    default: {
        quint32 len;
        std::memcpy(&len, p + 1, 4);
        return QVariant(QString::fromUtf8(p + 5, qsizetype(len)));
    }
    }
}

} // namespace lv
