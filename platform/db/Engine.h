#pragma once

// Inside of the database engine: one SQLite connection per alias folder, shared by
// the data sets that are open on it, with the table files attached as schemas.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace lv {

[[noreturn]] void engineError(const QString& text);

// A prepared statement that finalizes itself.
class Statement
{
public:
    Statement() = default;
    Statement(sqlite3* db, const QByteArray& sql); // raises the engine's error
    ~Statement();
    Statement(Statement&& other) noexcept : m_stmt(other.m_stmt) { other.m_stmt = nullptr; }
    Statement& operator=(Statement&& other) noexcept;
    sqlite3_stmt* get() const { return m_stmt; }
    explicit operator bool() const { return m_stmt != nullptr; }
    void bind(int index, const QVariant& value);
    // Steps once: true for a row, false when done; raises the engine's error.
    bool step();
    void reset();

private:
    sqlite3_stmt* m_stmt = nullptr;
    sqlite3* m_db = nullptr;
};

struct SqlToken
{
    enum Kind { Word, Quoted, String, Number, Param, Punct };
    Kind kind;
    int begin; // offset in the text
    int end;
    QString text; // identifier without its quotes; upper-case for words when compared
};
std::vector<SqlToken> tokenizeSql(const QString& sql);

class Connection
{
public:
    // The shared connection of the alias folder.
    static std::shared_ptr<Connection> forFolder(const QString& folder);
    ~Connection();

    sqlite3* handle() const { return m_db; }
    const QString& folder() const { return m_folder; }

    struct Schema
    {
        QString name; // the schema (and table) name: the file's base name
        QString path;
        bool readOnly = false;
        bool isProtected = false;
        QByteArray key; // protected: the key the image was opened with
        QByteArray salt;
        QByteArray headerBytes;
        bool dirty = false;
        int users = 0; // open results that read this file
    };

    // Files attached while a data set opens are pinned until it has opened, so that
    // making room for one of them never lets go of another.
    const QStringList& pinned() const { return m_pinned; }
    void clearPins() { m_pinned.clear(); }
    void acquire(const QStringList& schemas);
    void release(const QStringList& schemas);

    // The table file for a name ("English.DB", "english", "Urltext.db"), found without
    // regard to case, bare names taking .DB; empty when there is none.
    QString findTableFile(const QString& name) const;
    // Attaches the file of a table (once) and returns its schema; raises when the file
    // is missing, not a table file, corrupted, or protected and no password fits.
    Schema& attachTable(const QString& name, bool readOnly = false);
    // Attaches every table file whose name the statement mentions.
    void attachNamedIn(const std::vector<SqlToken>& tokens);
    // A statement that creates a table gets its own file: the name is qualified with
    // the new file's schema. Returns the statement to run; `created` names the new file.
    QString prepareCreate(const QString& sql, const std::vector<SqlToken>& tokens, QString* created);
    Schema* schemaNamed(const QString& name);
    // Marks protected schemas that a writing statement may have changed.
    void markWritten(const std::vector<SqlToken>& tokens);
    void markWritten(const QString& schema);
    // Writes changed protected images back to their containers.
    void flushProtected();
    void detach(const QString& schema);

    // "<engine text>. File: <path>" for the schema's file when one is known.
    [[noreturn]] void raise(const QString& context = QString()) const;

private:
    explicit Connection(QString folder);
    void attachPlain(Schema& schema);
    void attachProtected(Schema& schema);
    void checkTableFile(const Schema& schema);
    void makeRoom();

    QString m_folder;
    sqlite3* m_db = nullptr;
    std::vector<std::unique_ptr<Schema>> m_schemas;
    QStringList m_pinned;
};

// --- Result storage: row identities and short values packed in chunks that never move ---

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

    struct Row
    {
        qint64 rowid;
        const char* cells; // the row's packed cells in the arena
    };

    // The rows in order, in blocks of a fixed number of rows: a growing result adds a
    // block and never copies the rows it already holds (only the first block grows by
    // doubling, so that a small result stays small).
    class RowIndex
    {
    public:
        static constexpr int BlockShift = 12;
        static constexpr size_t BlockRows = size_t(1) << BlockShift;

        size_t size() const { return m_size; }
        bool empty() const { return m_size == 0; }
        Row& operator[](size_t i) { return m_blocks[i >> BlockShift][i & (BlockRows - 1)]; }
        const Row& operator[](size_t i) const { return m_blocks[i >> BlockShift][i & (BlockRows - 1)]; }
        void push_back(Row row);
        void insert(size_t at, Row row); // before row `at`; at == size() appends
        void erase(size_t at);
        qsizetype bytes() const; // what the index has allocated

    private:
        std::vector<std::unique_ptr<Row[]>> m_blocks;
        size_t m_size = 0;
        size_t m_firstCapacity = 0; // rows that the first block has room for
    };
    RowIndex rows;

    // Packed cells: a tag byte, then 8 bytes of number or a 4-byte length and the bytes.
    // Cells live in chunks that never move, so a row's pointer stays valid while the
    // result lives; a row too large for a chunk gets a chunk of its own.
    class Arena
    {
    public:
        static constexpr qsizetype FirstChunk = 4096;
        static constexpr qsizetype LargestChunk = 64 * 1024;

        char* grow(qsizetype n); // room for n bytes that stay where they are
        qsizetype bytes() const { return m_bytes + qsizetype(m_chunks.capacity() * sizeof(m_chunks[0])); }

    private:
        std::vector<std::unique_ptr<char[]>> m_chunks;
        qsizetype m_bytes = 0; // allocated over all chunks
        char* m_at = nullptr;  // the free room of the chunk being filled
        char* m_end = nullptr;
    };
    Arena arena;

    // Long values of one row, read on demand.
    qint64 cachedRowid = -1;
    std::vector<QVariant> cachedLong;
    Statement longFetch; // SELECT <long columns> ... WHERE rowid = ?1
    Statement rowFetch;  // SELECT rowid, <short columns> ... WHERE rowid = ?1
    int longCount = 0;

    void appendStored(sqlite3_stmt* stmt, int firstColumn, qint64 rowid); // stores the row's short values
    // Stores the short values of a row anew (after a post or a reread).
    void replaceStored(int row, sqlite3_stmt* stmt, int firstColumn);
    // The bytes that the stored rows take: the arena and the row index.
    qsizetype storeBytes() const;
    // The stored value of a row's slot; for text, also its UTF-8 bytes.
    QVariant storedValue(int row, int slot) const;
    bool storedText(int row, int slot, const char** data, int* size) const;

private:
    const char* packCells(sqlite3_stmt* stmt, int firstColumn);
};

// UTF-8 comparison without regard to case by the engine's rule; foldedKey is already folded.
bool utf8FoldedEquals(const char* text, int size, const std::u32string& foldedKey, bool prefix);

} // namespace lv
