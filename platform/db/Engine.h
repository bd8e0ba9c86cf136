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

// --- Result storage: row identities and short values packed in one arena ---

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
        quint64 offset;
    };
    std::vector<Row> rows;

    // Packed cells: a tag byte, then 8 bytes of number or a 4-byte length and the bytes.
    struct Arena
    {
        std::unique_ptr<char[]> bytes;
        qsizetype size = 0;
        qsizetype capacity = 0;
        const char* constData() const { return bytes.get(); }
        char* grow(qsizetype n); // room for n more bytes at the end
        void squeeze();
    };
    Arena arena;

    // Long values of one row, read on demand.
    qint64 cachedRowid = -1;
    std::vector<QVariant> cachedLong;
    Statement longFetch; // SELECT <long columns> ... WHERE rowid = ?1
    Statement rowFetch;  // SELECT rowid, <short columns> ... WHERE rowid = ?1
    int longCount = 0;

    void appendStored(sqlite3_stmt* stmt, int firstColumn, qint64 rowid); // stores the row's short values
    void squeeze(); // gives back the slack of growing, once the result is read
    // The stored value of a row's slot; for text, also its UTF-8 bytes.
    QVariant storedValue(int row, int slot) const;
    bool storedText(int row, int slot, const char** data, int* size) const;
};

// UTF-8 comparison without regard to case by the engine's rule; foldedKey is already folded.
bool utf8FoldedEquals(const char* text, int size, const std::u32string& foldedKey, bool prefix);

} // namespace lv
