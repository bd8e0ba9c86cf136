/*
 * Runs the statement of a table or a query, keeps its rows in memory, and lets the program move
 * through them and change one row at a time. doOpen attaches the files, rewrites the statement
 * where the result can be live, runs it under a guard and builds the fields. A live result knows
 * the identity of each row, which serves to fetch long values and to reread, update or delete the
 * row. Changes gather in a buffer that post writes and cancel drops. The notify methods then tell
 * listeners and the links of the data sources, which may call back at once.
 */
#include "db/DataSet.h"

#include "db/Connection.h"
#include "db/DataSource.h"
#include "db/EngineError.h"
#include "db/LikeMatcher.h"
#include "db/ResultSet.h"
#include "db/Session.h"
#include "db/Statement.h"
#include "db/StatementGuard.h"
#include "db/StatementTokens.h"
#include "os/Exception.h"
#include "text/CaseFold.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

namespace lv {

namespace {

// Field type, size and whether the value is long, from a declared column type.
void describeColumn(ColumnInfo& c, bool integerKey)
{
    // The first test that matches decides, so their order matters. VARCHAR(40) becomes a string of
    // size 40, TEXT without a size becomes a memo, but TEXT(40) a string. DECIMAL(10,2) yields 10
    // as its size, which the float case then sets to 0.
    const QString up = c.declType.toUpper();
    static const QRegularExpression sizeRe(QStringLiteral("\\(\\s*(\\d+)"));
    const auto m = sizeRe.match(up);
    const bool hasSize = m.hasMatch();
    c.size = hasSize ? m.captured(1).toInt() : 0;
    c.longValue = false;
    // An integer key is read-only because SQLite assigns its value when the row is inserted.
    if (integerKey) {
        c.fieldType = int(FieldType::AutoInc);
        c.readOnly = true;
        c.size = 0;
    } else if (up.contains(QLatin1String("MEMO")) ||
               (!hasSize && (up.contains(QLatin1String("TEXT")) || up.contains(QLatin1String("CLOB"))))) {
        c.fieldType = int(FieldType::Memo);
        c.longValue = true;
    } else if (up.contains(QLatin1String("BLOB"))) {
        c.fieldType = int(FieldType::Blob);
        c.longValue = true;
    } else if (up.contains(QLatin1String("INT"))) {
        c.fieldType = int(FieldType::Integer);
        c.size = 0;
    } else if (up.contains(QLatin1String("CHAR")) || up.contains(QLatin1String("TEXT")) ||
               up.contains(QLatin1String("CLOB")) || up.isEmpty()) {
        c.fieldType = int(FieldType::String);
    } else if (up.contains(QLatin1String("REAL")) || up.contains(QLatin1String("FLOA")) ||
               up.contains(QLatin1String("DOUB")) || up.contains(QLatin1String("NUM")) ||
               up.contains(QLatin1String("DEC"))) {
        c.fieldType = int(FieldType::Float);
        c.size = 0;
    } else {
        // A type that no test knows, such as DATE, is treated as text.
        c.fieldType = int(FieldType::String);
    }
}

// What analyseLive finds out. The token fields are indexes into the statement's token list, -1
// where there is none. The other fields count only when ok is true, as the analysis may stop
// halfway.
struct LiveShape
{
    bool ok = false;
    int tableToken = -1;
    int firstTableToken = -1; // where the table's name begins (its schema, when named)
    bool star = false;
    QStringList columns;
};

// A live result needs one table and plain columns of it: SELECT [ALL] * | a, b FROM t [alias]
// [WHERE ...] [ORDER BY ...] [LIMIT ...], with no join, grouping or compound select.
LiveShape analyseLive(const std::vector<SqlToken>& t)
{
    // Leaves at the first thing it does not expect, which makes the result read-only rather than
    // wrong. For SELECT a, b FROM Words w WHERE a = 1 it takes a and b as columns and token 5 as
    // the table, skips the alias w and stops its clause test at WHERE.
    LiveShape shape;
    size_t i = 0;
    if (t.empty() || !isWord(t[0], "SELECT"))
        return shape;
    ++i;
    if (i < t.size() && isWord(t[i], "ALL"))
        ++i;
    if (i < t.size() && isPunct(t[i], "*")) {
        shape.star = true;
        ++i;
    } else {
        for (;;) {
            // Only a bare name passes as a column. Expressions such as a + 1, t.a or count(*)
            // start with one too, but then neither a comma nor FROM follows, and the test for FROM
            // turns them away. Quoted names may spell any keyword.
            if (i >= t.size() || (t[i].kind != SqlToken::Word && t[i].kind != SqlToken::Quoted) ||
                (t[i].kind == SqlToken::Word &&
                 (isWord(t[i], "DISTINCT") || isWord(t[i], "FROM") || isWord(t[i], "CASE"))))
                return shape;
            shape.columns << t[i].text;
            ++i;
            if (i < t.size() && isPunct(t[i], ",")) {
                ++i;
                continue;
            }
            break;
        }
    }
    if (i >= t.size() || !isWord(t[i], "FROM"))
        return shape;
    ++i;
    if (i >= t.size() || (t[i].kind != SqlToken::Word && t[i].kind != SqlToken::Quoted))
        return shape;
    shape.tableToken = int(i);
    ++i;
    if (i + 1 < t.size() && isPunct(t[i], ".") &&
        (t[i + 1].kind == SqlToken::Word || t[i + 1].kind == SqlToken::Quoted)) {
        // schema.table: the table of one attached file
        if (t[i + 1].text.compare(t[i - 1].text, Qt::CaseInsensitive) != 0)
            return shape;
        shape.tableToken = int(i + 1);
        shape.firstTableToken = int(i - 1);
        i += 2;
    }
    // A further dot, or a parenthesis as after a table-valued function, does not belong to a plain
    // table.
    if (i < t.size() && (isPunct(t[i], ".") || isPunct(t[i], "(")))
        return shape;
    // Tells whether the table part ends at this token: at the end of the text, a semicolon or one
    // of the clauses that leave the rows those of one table.
    auto clause = [&](size_t k) {
        return k >= t.size() || isPunct(t[k], ";") || isWord(t[k], "WHERE") || isWord(t[k], "ORDER") ||
               isWord(t[k], "LIMIT");
    };
    if (!clause(i)) {
        if (isWord(t[i], "AS"))
            ++i;
        // Join words would otherwise pass as an alias. A comma, as in FROM a, b, fails here
        // because it is no word.
        if (i >= t.size() || t[i].kind != SqlToken::Word || isWord(t[i], "JOIN") || isWord(t[i], "NATURAL") ||
            isWord(t[i], "LEFT") || isWord(t[i], "INNER") || isWord(t[i], "CROSS") || isWord(t[i], "GROUP"))
            return shape;
        ++i;
        if (!clause(i))
            return shape;
    }
    // Only words outside parentheses count, so WHERE a IN (SELECT x FROM u GROUP BY x) still
    // allows a live result, while a GROUP BY of the outer statement does not.
    int depth = 0;
    for (; i < t.size(); ++i) {
        if (isPunct(t[i], "("))
            ++depth;
        else if (isPunct(t[i], ")"))
            --depth;
        else if (depth == 0 && (isWord(t[i], "UNION") || isWord(t[i], "INTERSECT") || isWord(t[i], "EXCEPT") ||
                                isWord(t[i], "GROUP") || isWord(t[i], "HAVING") || isWord(t[i], "WINDOW")))
            return shape;
    }
    shape.ok = true;
    return shape;
}

// The statement that an open runs, with what the engine needs to know of it.
struct OpenStatement
{
    QString sql;
    std::vector<SqlToken> tokens;
    QString created; // the table file that a CREATE TABLE of it made
};

// Attaches the table files that the open reads and gives the statement to run: all
// rows of the one table of a Table, or a Query's statement as written, with the new
// file's schema named when it creates a table.
OpenStatement attachTables(Connection& conn, const QString& tableName, bool readOnly, const QString& sql)
{
    OpenStatement st;
    st.sql = sql;
    if (!tableName.isEmpty()) {
        Connection::Schema& schema = conn.attachTable(tableName, readOnly);
        st.sql =
            QStringLiteral("SELECT * FROM ") + quoteIdent(schema.name) + QLatin1Char('.') + quoteIdent(schema.name);
        st.tokens = tokenizeSql(st.sql);
    } else {
        st.tokens = tokenizeSql(st.sql);
        // Existing files are attached before prepareCreate looks at the statement, so a table that
        // already has its file is found there as an attached schema.
        conn.attachNamedIn(st.tokens);
        st.sql = conn.prepareCreate(st.sql, st.tokens, &st.created);
        if (!st.created.isEmpty())
            st.tokens = tokenizeSql(st.sql);
    }
    return st;
}

// The attached table that a statement of the live shape reads, or none.
Connection::Schema* liveTable(Connection& conn, const std::vector<SqlToken>& tokens, const LiveShape& shape)
{
    if (!shape.ok)
        return nullptr;
    const SqlToken& tt = tokens[size_t(shape.tableToken)];
    // Only attached files are found here; a temporary table, for instance, gives none and its
    // result stays read-only.
    Connection::Schema* schema = conn.schemaNamed(tt.text);
    if (schema && tt.kind == SqlToken::Quoted && tt.text.contains(QLatin1Char('.')))
        schema = nullptr;
    if (schema && shape.firstTableToken < 0 && schema->name.compare(tt.text, Qt::CaseInsensitive) != 0)
        schema = nullptr;
    return schema;
}

// One row of SQLite's table_info. The pk value is the column's place within the primary key,
// counted from 1, or 0 for a column outside it.
struct TableColumn
{
    QString name, type;
    int pk;
};

// Columns of the table, in the table's order.
std::vector<TableColumn> tableColumns(sqlite3* db, const QString& schema)
{
    std::vector<TableColumn> columns;
    lv::Statement info(db,
                       "PRAGMA " + quoteIdent(schema).toUtf8() + ".table_info(" + quoteIdent(schema).toUtf8() + ")");
    while (info.step())
        columns.push_back({QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 1))),
                           QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 2))),
                           sqlite3_column_int(info.get(), 5)});
    return columns;
}

// Rows are reached by the table's own row identity, never by their values. A column
// may take the name "rowid" (then SQLite's other names for the identity still reach
// it); a table WITHOUT ROWID has none (empty), and its result is read-only.
QString rowIdentityName(sqlite3* db, const QString& schema, const std::vector<TableColumn>& columns)
{
    lv::Statement list(db,
                       "PRAGMA " + quoteIdent(schema).toUtf8() + ".table_list(" + quoteIdent(schema).toUtf8() + ")");
    const bool withoutRowid = list.step() && sqlite3_column_int(list.get(), 4) != 0;
    if (withoutRowid)
        return QString();
    // For a table with a column RowID the first name is taken, so _rowid_ is used. If columns take
    // all three names, the identity cannot be reached and the result is not live.
    for (const char* name : {"rowid", "_rowid_", "oid"}) {
        bool taken = false;
        for (const auto& c : columns)
            taken = taken || c.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
        if (!taken)
            return QString::fromLatin1(name);
    }
    return QString();
}

// The table's columns that the statement selects, in its order; false when it names
// one that the table does not have.
bool selectedColumns(const LiveShape& shape, const std::vector<TableColumn>& columns,
                     std::vector<const TableColumn*>& chosen)
{
    // The pointers refer into columns, which the caller must keep unchanged while it uses them. A
    // column named twice in the statement is chosen twice.
    if (shape.star) {
        for (const auto& c : columns)
            chosen.push_back(&c);
        return true;
    }
    for (const QString& name : shape.columns) {
        const TableColumn* found = nullptr;
        for (const auto& c : columns)
            if (c.name.compare(name, Qt::CaseInsensitive) == 0)
                found = &c;
        if (!found)
            return false;
        chosen.push_back(found);
    }
    return true;
}

// A statement over one table's plain columns gives a live result: its rows read by
// the table's row identity with the short columns, its long values when a row needs
// them. The statement is rewritten to select so; any other statement stays as it is
// and gives a read-only result.
void makeLiveWherePossible(Connection& conn, OpenStatement& st, bool mayWrite, ResultSet& result)
{
    // With Id INTEGER PRIMARY KEY, Word VARCHAR(40) and Notes MEMO in Words, the statement SELECT
    // * FROM Words WHERE Id > 5 becomes SELECT rowid, Id, Word FROM Words.Words WHERE Id > 5,
    // apart from the quoting. Notes is left to a second statement that fetches it by rowid.
    const LiveShape shape = analyseLive(st.tokens);
    Connection::Schema* schema = liveTable(conn, st.tokens, shape);
    if (!schema)
        return;
    sqlite3* db = conn.handle();
    const std::vector<TableColumn> tableCols = tableColumns(db, schema->name);
    int pkCount = 0;
    for (const auto& c : tableCols)
        pkCount += c.pk > 0 ? 1 : 0;
    const QString identity = rowIdentityName(db, schema->name, tableCols);
    std::vector<const TableColumn*> chosen;
    const bool allFound = selectedColumns(shape, tableCols, chosen);
    // Up to here neither the result nor the statement has been changed, so leaving now lets the
    // statement run as written.
    if (!allFound || tableCols.empty() || identity.isEmpty())
        return;
    QString select = QStringLiteral("SELECT ") + identity;
    QString longSelect;
    QString shortList;
    for (const TableColumn* c : chosen) {
        ColumnInfo info;
        info.name = c->name;
        info.declType = c->type;
        // SQLite makes a column another name for the row identity only when it is declared exactly
        // INTEGER and is the whole primary key; INT PRIMARY KEY is an ordinary column.
        const bool intKey =
            pkCount == 1 && c->pk == 1 && c->type.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
        describeColumn(info, intKey);
        // Short and long columns are numbered separately. In the example Id gets slot 0, Word slot
        // 1 and Notes long slot 0, while result.columns keeps the selected order. rowValue tells
        // the two kinds apart by slot.
        if (info.longValue) {
            info.longSlot = result.longCount++;
            longSelect += (longSelect.isEmpty() ? QString() : QStringLiteral(", ")) + quoteIdent(c->name);
        } else {
            info.slot = result.storedCount++;
            shortList += QStringLiteral(", ") + quoteIdent(c->name);
        }
        result.columns.push_back(info);
    }
    const QString from = quoteIdent(schema->name) + QLatin1Char('.') + quoteIdent(schema->name);
    const SqlToken& tt = st.tokens[size_t(shape.tableToken)];
    // Everything after the table name is taken over as written, so an alias, the conditions, the
    // order and the parameters keep their meaning.
    select += shortList + QStringLiteral(" FROM ") + from + st.sql.mid(tt.end);
    result.live = true;
    result.writable = mayWrite && !schema->readOnly;
    result.schema = schema->name;
    result.table = schema->name;
    result.rowIdentity = identity;
    const QString byIdentity = QStringLiteral(" WHERE ") + identity + QStringLiteral(" = ?1");
    // Without long columns the select list would be empty, which is no valid statement.
    if (result.longCount > 0)
        result.longFetch = lv::Statement(
            db, (QStringLiteral("SELECT ") + longSelect + QStringLiteral(" FROM ") + from + byIdentity).toUtf8());
    // Selects the same columns in the same order as the main statement, identity first, so that
    // rereadRow can store its row in the same slots.
    result.rowFetch = lv::Statement(
        db, (QStringLiteral("SELECT ") + identity + shortList + QStringLiteral(" FROM ") + from + byIdentity).toUtf8());
    st.sql = select;
}

// A statement that failed takes back the table file that it created.
void forgetCreatedFile(Connection& conn, const QString& created)
{
    // The file is detached before it is removed. Its base name is the schema name, as a valid
    // table name holds no dot.
    if (!created.isEmpty())
        conn.detach(QFileInfo(created).completeBaseName()), QFile::remove(created);
}

using PreparedStatement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

// Prepares the one statement that the text may hold, under the guard. A failure is
// raised in the guard's words or the engine's; a table that no file holds says where
// its file was looked for.
PreparedStatement prepareOne(Connection& conn, StatementGuard& guard, const OpenStatement& st)
{
    sqlite3* db = conn.handle();
    const QByteArray utf8 = st.sql.toUtf8();
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &raw, &tail);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(raw);
        guard.end();
        QString text = guard.prepareFailure(QString::fromUtf8(sqlite3_errmsg(db)));
        // Comes after the message has been read, since the DETACH in it would replace the
        // connection's last error.
        forgetCreatedFile(conn, st.created);
        // For "no such table: Words" the path of Words.DB in the alias folder is added. A name
        // with a schema before it contains a dot and does not match.
        static const QRegularExpression noTable(QStringLiteral("^no such table: ([\\p{L}\\p{N}_]+)$"));
        const auto m = noTable.match(text);
        if (m.hasMatch())
            text += QStringLiteral(". File: ") + QDir(conn.folder()).filePath(m.captured(1) + QStringLiteral(".DB"));
        engineError(text);
    }
    // A text of blanks or comments alone prepares without an error but yields no statement.
    if (!raw)
        engineError(QStringLiteral("The statement is empty"));
    // From here on the statement is finalized on every way out, also when one of the checks below
    // raises.
    PreparedStatement stmt(raw, sqlite3_finalize);
    guard.checkKind(st.tokens);
    // SQLite prepares only the first statement and points to the rest. Closing semicolons are
    // accepted; for SELECT 1; SELECT 2 an error is raised, since the second part would otherwise
    // be dropped without a word.
    if (tail) {
        for (const SqlToken& t : tokenizeSql(QString::fromUtf8(tail)))
            if (!isPunct(t, ";"))
                engineError(QStringLiteral("Only one statement can run at a time"));
    }
    return stmt;
}

// Binds the parameters in order; a statement with fewer places ignores the rest.
void bindParameters(Connection& conn, sqlite3_stmt* stmt, const std::vector<QVariant>& parameters)
{
    // Places are numbered from 1 and the list from 0. A place without a value stays unbound, which
    // SQLite reads as NULL.
    const int paramCount = sqlite3_bind_parameter_count(stmt);
    for (int p = 0; p < paramCount && p < int(parameters.size()); ++p) {
        const QVariant& v = parameters[size_t(p)];
        int brc;
        if (!v.isValid() || v.isNull())
            brc = sqlite3_bind_null(stmt, p + 1);
        else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
            brc = sqlite3_bind_int64(stmt, p + 1, v.toLongLong());
        else if (v.typeId() == QMetaType::Double)
            brc = sqlite3_bind_double(stmt, p + 1, v.toDouble());
        else {
            const QByteArray t = v.toString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the text, because t is gone at the end of this
            // block while the statement has yet to run.
            brc = sqlite3_bind_text64(stmt, p + 1, t.constData(), sqlite3_uint64(t.size()), SQLITE_TRANSIENT,
                                      SQLITE_UTF8);
        }
        if (brc != SQLITE_OK)
            conn.raise();
    }
}

// The columns of a read-only result, as the statement names and declares them.
void describeResultColumns(sqlite3_stmt* stmt, ResultSet& result)
{
    const int columnCount = sqlite3_column_count(stmt);
    for (int c = 0; c < columnCount; ++c) {
        ColumnInfo info;
        info.name = QString::fromUtf8(sqlite3_column_name(stmt, c));
        // An expression such as count(*) has no declared type and is described as a string.
        const char* decl = sqlite3_column_decltype(stmt, c);
        info.declType = decl ? QString::fromUtf8(decl) : QString();
        describeColumn(info, false);
        // All values of such a row are stored when it is read; there is no row identity by which a
        // long one could be fetched later. The field type still says memo or blob.
        info.longValue = false;
        info.readOnly = true;
        info.slot = result.storedCount++;
        result.columns.push_back(info);
    }
}

// Steps the statement to its end and stores every row. A failure, or a result that
// outgrows the memory budget, takes the guard off before the engine cleans up, and is
// raised in the engine's words.
void readRows(Connection& conn, StatementGuard& guard, sqlite3_stmt* stmt, const QString& created, ResultSet& result)
{
    // Column 0 of a live statement is the row identity that makeLiveWherePossible added, so the
    // stored values begin at column 1. Rows of other results get -1 as their identity.
    const int firstColumn = result.live ? 1 : 0;
    for (;;) {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            // What each stored row takes is counted, so that a statement without end
            // stops at the budget instead of taking the machine's memory.
            const qint64 rowBytes =
                result.appendStored(stmt, firstColumn, result.live ? sqlite3_column_int64(stmt, 0) : -1);
            try {
                guard.addResultBytes(rowBytes);
            } catch (...) {
                // The statement is reset before the created file is forgotten, because SQLite does
                // not detach a schema that a running statement uses.
                sqlite3_reset(stmt);
                guard.end();
                forgetCreatedFile(conn, created);
                throw;
            }
            continue;
        }
        if (rc == SQLITE_DONE)
            break;
        // The error text is taken first, as the reset and the DETACH below can replace it.
        // checkStopped has the first word about the failure; the engine's text is raised when it
        // returns.
        const QString text = engineText(conn.handle(), rc);
        sqlite3_reset(stmt);
        guard.end();
        forgetCreatedFile(conn, created);
        guard.checkStopped();
        engineError(text);
    }
    sqlite3_reset(stmt);
}

} // namespace

// --- DisplayRowScope ---

DataSet::DisplayRowScope::DisplayRowScope(DataSet* dataSet, int displayRow)
    : m_dataSet(dataSet), m_previous(dataSet->m_displayOverride)
{
    // While the scope lives, fieldValue and recNo answer for this display row instead of the
    // current one. The former value is put back at the end, so scopes can be nested; -2 means no
    // override.
    m_dataSet->m_displayOverride = displayRow;
}

DataSet::DisplayRowScope::~DisplayRowScope()
{
    m_dataSet->m_displayOverride = m_previous;
}

// --- DataSet ---

template <typename TellLink, typename TellSource>
void DataSet::tellLinks(const std::vector<DataSource*>& sources, TellLink tellLink, TellSource tellSource)
{
    // A callback may attach or detach sources and links, so both loops run over copies. The copies
    // hold plain pointers, so a callback must not delete a source or link that is still to be
    // told.
    const std::vector<DataSource*> copy = sources;
    for (DataSource* s : copy) {
        const auto links = s->m_links;
        for (DataLink* l : links)
            tellLink(l);
        tellSource(s);
    }
}

DataSet::DataSet(QObject* parent) : QObject(parent)
{
    // Makes the state type known to Qt's meta-type system, so that signals can carry it in queued
    // connections too.
    qRegisterMetaType<lv::DataSetState>();
}

DataSet::~DataSet()
{
    // Data sources outlive nothing of ours: tell them we are gone.
    const auto sources = m_dataSources;
    // The sources lose their pointer to this object before anybody is told, so a link that asks
    // its source during the call finds no data set instead of one half destroyed.
    m_dataSources.clear();
    for (DataSource* s : sources)
        s->m_dataSet = nullptr;
    tellLinks(
        sources, [](DataLink* l) { l->activeChanged(); }, [](DataSource* s) { Q_EMIT s->stateChanged(); });
    // The result holds prepared statements of the connection and a plain pointer to it, so it goes
    // first.
    m_result.reset();
    m_connection.reset();
}

void DataSet::setDatabaseName(const QString& alias)
{
    if (alias == m_databaseName)
        return;
    // An open result belongs to the old folder. Setting the same alias again leaves the data set
    // open.
    close();
    m_databaseName = alias;
}

QString DataSet::componentName() const
{
    if (!objectName().isEmpty())
        return objectName();
    // An object without a name goes by its class, with the namespace cut off: lv::DataSet gives
    // DataSet.
    return QString::fromLatin1(metaObject()->className()).section(QStringLiteral("::"), -1);
}

void DataSet::databaseError(const QString& message) const
{
    throw EDatabaseError(componentName() + QStringLiteral(": ") + message);
}

void DataSet::checkActive() const
{
    if (!active())
        databaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void DataSet::checkCanModify() const
{
    if (!canModify())
        databaseError(QStringLiteral("Cannot modify a read-only dataset"));
}

void DataSet::setActive(bool on)
{
    if (on)
        open();
    else
        close();
}

// Either ends in browse state on the first row or leaves the data set closed with no result.
// Listeners hear of it once state, position and flags are all set. An empty result has no current
// row, -1, and is at its beginning and end at once.
void DataSet::open()
{
    if (active())
        return;
    try {
        doOpen();
    } catch (...) {
        m_result.reset();
        m_connection.reset();
        throw;
    }
    m_state = DataSetState::Browse;
    m_current = m_result->rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_result->rows.empty();
    m_modified = false;
    notifyActive();
}

void DataSet::doOpen()
{
    if (m_databaseName.isEmpty())
        databaseError(QStringLiteral("No database alias given"));
    const OpenRequest req = openRequest();
    std::shared_ptr<Connection> conn = Connection::forFolder(Session::defaultSession().aliasPath(m_databaseName));
    // Drops the pins on every way out. After a successful open the user counts taken by acquire
    // protect the files instead, so acquire has to run before this scope ends.
    struct Unpin
    {
        Connection* c;
        ~Unpin() { c->clearPins(); }
    } unpin{conn.get()};
    auto result = std::make_unique<ResultSet>();

    OpenStatement st = attachTables(*conn, req.tableName, req.readOnly, req.sql);
    makeLiveWherePossible(*conn, st, req.wantLive && !req.readOnly, *result);

    // A statement given as text is the user's own and runs guarded; the engine's
    // reading of one table gets the memory budget only. The engine's own work above
    // (attaching the files, reading the table's columns) runs before the guard.
    StatementGuard guard(conn->handle(), req.tableName.isEmpty());
    const PreparedStatement stmt = prepareOne(*conn, guard, st);
    bindParameters(*conn, stmt.get(), req.parameters);
    // SQLite itself says whether the prepared statement writes, so its wording does not have to be
    // examined.
    const bool writes = !sqlite3_stmt_readonly(stmt.get());
    const int columnCount = sqlite3_column_count(stmt.get());
    if (!result->live)
        describeResultColumns(stmt.get(), *result);
    readRows(*conn, guard, stmt.get(), st.created, *result);
    guard.finish();

    // Runs when the rows have been read and the guard is finished, since flushProtected skips its
    // work while a transaction is open.
    if (writes) {
        conn->markWritten(st.tokens);
        conn->flushProtected();
    }
    statementRan(writes ? sqlite3_changes(conn->handle()) : 0);
    // Raised only now, so an UPDATE given to open has already run, reached its file and been
    // reported to statementRan when the error about the missing result set appears.
    if (columnCount == 0)
        engineError(QStringLiteral("Error creating cursor handle: the statement yields no result set"));

    // The members are taken over last. A failure before this point leaves them as they were, on
    // which refresh relies when it puts the old result back.
    result->connection = conn.get();
    result->usedSchemas = conn->pinned();
    conn->acquire(result->usedSchemas);
    m_connection = std::move(conn);
    m_result = std::move(result);
    buildFields();
}

void DataSet::buildFields()
{
    // Field objects are reused by name, so pointers that controls hold survive a reopening. If the
    // columns change from Id, Word to Id, Notes, the Id object is filled anew in place, Word is
    // retired and Notes is created.
    std::vector<std::unique_ptr<Field>> pool = std::move(m_retiredFields);
    for (auto& f : m_fields)
        pool.push_back(std::move(f));
    m_fields.clear();
    m_retiredFields.clear();
    for (size_t i = 0; i < m_result->columns.size(); ++i) {
        const ColumnInfo& c = m_result->columns[i];
        const bool readOnly = c.readOnly || !m_result->writable;
        std::unique_ptr<Field> field;
        for (auto& f : pool) {
            // A pointer already moved out is null and is skipped, so two columns of the same name
            // get two objects.
            if (f && f->name().compare(c.name, Qt::CaseInsensitive) == 0) {
                field = std::move(f);
                break;
            }
        }
        if (field)
            *field = Field(this, int(i), c.name, FieldType(c.fieldType), c.size, readOnly);
        else
            field = std::make_unique<Field>(this, int(i), c.name, FieldType(c.fieldType), c.size, readOnly);
        m_fields.push_back(std::move(field));
    }
    // What no column claimed gets index -1 and waits for a later result that has its name.
    for (auto& f : pool) {
        if (f) {
            *f = Field(this, -1, f->name(), f->dataType(), f->size(), true);
            m_retiredFields.push_back(std::move(f));
        }
    }
}

// Drops an edit or insert in progress without posting it; a caller that wants to keep the changes
// posts first.
void DataSet::close()
{
    if (!active())
        return;
    // The state changes before the result goes, so that the data set already counts as closed to
    // everything that follows.
    m_state = DataSetState::Inactive;
    m_buffer.clear();
    m_bufferSet.clear();
    m_modified = false;
    m_insertAt = -1;
    m_current = -1;
    m_bof = m_eof = true;
    clearResult();
    notifyActive();
}

void DataSet::clearResult()
{
    m_result.reset();
    m_connection.reset();
    // Field objects outlive the result so that pointers held by controls stay valid;
    // they read nothing until a result has a column of their name again.
    for (auto& f : m_fields) {
        *f = Field(this, -1, f->name(), f->dataType(), f->size(), true);
        m_retiredFields.push_back(std::move(f));
    }
    m_fields.clear();
}

bool DataSet::isEmpty() const
{
    return !m_result || m_result->rows.empty();
}

int DataSet::recordCount() const
{
    checkActive();
    return int(m_result->rows.size());
}

qsizetype DataSet::storeBytes() const
{
    return m_result ? m_result->storeBytes() : 0;
}

bool DataSet::canModify() const
{
    return active() && m_result && m_result->writable;
}

int DataSet::rowOfDisplayRow(int displayRow) const
{
    // While a row is being inserted, the display has one row more than the store. With m_insertAt
    // 1 and three stored rows, display rows 0, 1, 2 and 3 map to 0, -1, 1 and 2, where -1 is the
    // new row.
    if (m_state == DataSetState::Insert) {
        if (displayRow == m_insertAt)
            return -1;
        return displayRow > m_insertAt ? displayRow - 1 : displayRow;
    }
    return displayRow;
}

int DataSet::displayRowCount() const
{
    if (!active())
        return 0;
    return int(m_result->rows.size()) + (m_state == DataSetState::Insert ? 1 : 0);
}

int DataSet::currentDisplayRow() const
{
    if (!active())
        return -1;
    if (m_state == DataSetState::Insert)
        return m_insertAt;
    return m_current;
}

int DataSet::recNoOfDisplayRow(int displayRow) const
{
    if (!active() || displayRow < 0 || displayRow >= displayRowCount())
        return -1;
    const int row = rowOfDisplayRow(displayRow);
    // Record numbers count from 1; the new row has none until it is posted.
    return row < 0 ? -1 : row + 1;
}

int DataSet::recNo() const
{
    checkActive();
    if (m_displayOverride != -2)
        return recNoOfDisplayRow(m_displayOverride);
    if (m_state == DataSetState::Insert || m_current < 0)
        return -1;
    return m_current + 1;
}

QVariant DataSet::displayValue(int displayRow, int fieldIndex) const
{
    if (!active() || displayRow < 0 || displayRow >= displayRowCount() || fieldIndex < 0 ||
        fieldIndex >= int(m_result->columns.size()))
        return QVariant();
    const int row = rowOfDisplayRow(displayRow);
    // The new row and the row under edit are shown from the buffer, so that unposted values are
    // visible; other rows come from the result.
    if (row < 0 || (m_state == DataSetState::Edit && row == m_current))
        return m_buffer[size_t(fieldIndex)];
    return rowValue(row, fieldIndex);
}

QVariant DataSet::rowValue(int row, int fieldIndex) const
{
    const ColumnInfo& c = m_result->columns[size_t(fieldIndex)];
    if (c.slot >= 0)
        return m_result->storedValue(row, c.slot);
    // The result is reached through a pointer, so its cache of long values can be filled even
    // though this method is const.
    ResultSet& r = *m_result;
    const qint64 rowid = r.rows[size_t(row)].rowid;
    // The cache holds the long values of one row. One fetch brings them all, so several memo
    // fields of a row cost a single query, while jumping between rows queries each time.
    if (r.cachedRowid != rowid) {
        // All values start out empty and stay so for NULL columns, or when the row is no longer in
        // the table.
        r.cachedLong.assign(size_t(r.longCount), QVariant());
        r.longFetch.reset();
        r.longFetch.bind(1, rowid);
        if (r.longFetch.step()) {
            for (int k = 0; k < r.longCount; ++k) {
                sqlite3_stmt* s = r.longFetch.get();
                switch (sqlite3_column_type(s, k)) {
                case SQLITE_NULL:
                    break;
                case SQLITE_BLOB:
                    r.cachedLong[size_t(k)] =
                        QByteArray(static_cast<const char*>(sqlite3_column_blob(s, k)), sqlite3_column_bytes(s, k));
                    break;
                default:
                    r.cachedLong[size_t(k)] = QString::fromUtf8(
                        reinterpret_cast<const char*>(sqlite3_column_text(s, k)), sqlite3_column_bytes(s, k));
                }
            }
        }
        r.longFetch.reset();
        // Noted even when no row was found, so that a vanished row is not queried again for each
        // field.
        r.cachedRowid = rowid;
    }
    return r.cachedLong[size_t(c.longSlot)];
}

QVariant DataSet::fieldValue(int fieldIndex) const
{
    checkActive();
    if (fieldIndex < 0 || fieldIndex >= int(m_result->columns.size()))
        databaseError(QStringLiteral("Field not found"));
    // An override comes first, even during an edit: displayValue decides by itself whether its row
    // is the one in the buffer.
    if (m_displayOverride != -2)
        return displayValue(m_displayOverride, fieldIndex);
    if (isEditing())
        return m_buffer[size_t(fieldIndex)];
    if (m_current < 0)
        return QVariant();
    return rowValue(m_current, fieldIndex);
}

void DataSet::setFieldValue(int fieldIndex, const QVariant& value)
{
    checkActive();
    if (fieldIndex < 0 || fieldIndex >= int(m_fields.size()))
        databaseError(QStringLiteral("Field not found"));
    Field* f = m_fields[size_t(fieldIndex)].get();
    if (!isEditing())
        databaseError(QStringLiteral("Dataset not in edit or insert mode"));
    if (f->readOnly())
        databaseError(QStringLiteral("Field '%1' cannot be modified").arg(f->name()));
    m_buffer[size_t(fieldIndex)] = value;
    // writeRow names only flagged columns. A field set to null is flagged too and is written as
    // NULL, while one never set keeps its stored value or, in a new row, takes its default.
    m_bufferSet[size_t(fieldIndex)] = true;
    m_modified = true;
    notifyRecordChanged(f);
}

Field* DataSet::field(int index) const
{
    if (index < 0 || index >= int(m_fields.size()))
        return nullptr;
    return m_fields[size_t(index)].get();
}

Field* DataSet::findField(const QString& name) const
{
    // An index below 0 marks a field without a column in the present result. Of two columns with
    // the same name the first is found.
    for (const auto& f : m_fields)
        if (f->index() >= 0 && f->name().compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

Field* DataSet::fieldByName(const QString& name) const
{
    Field* f = findField(name);
    if (!f)
        databaseError(QStringLiteral("Field '%1' not found").arg(name));
    return f;
}

QStringList DataSet::fieldNames() const
{
    QStringList names;
    for (const auto& f : m_fields)
        if (f->index() >= 0)
            names << f->name();
    return names;
}

// --- Moving ---

void DataSet::updateLinksData()
{
    tellLinks(
        m_dataSources, [](DataLink* l) { l->updateData(); }, [](DataSource*) {});
}

// Ends a pending edit before the data set moves or starts another one. A failing post raises, so
// the caller's move does not take place and the values remain in the buffer.
void DataSet::settle()
{
    if (!isEditing())
        return;
    // Controls hand over their input first. This may set m_modified, so the test has to come after
    // it.
    updateLinksData();
    if (m_modified)
        post();
    else
        cancel();
}

void DataSet::moveToRow(int row)
{
    const int before = m_current;
    m_current = row;
    // Listeners are told after the current row has changed, and not at all when it stays the same.
    if (before != row)
        notifyScrolled(row - before);
}

void DataSet::first()
{
    checkActive();
    settle();
    moveToRow(m_result->rows.empty() ? -1 : 0);
    m_bof = true;
    m_eof = m_result->rows.empty();
}

void DataSet::last()
{
    checkActive();
    settle();
    moveToRow(int(m_result->rows.size()) - 1);
    m_eof = true;
    m_bof = m_result->rows.empty();
}

int DataSet::moveBy(int distance)
{
    checkActive();
    settle();
    const int n = int(m_result->rows.size());
    if (n == 0) {
        m_bof = m_eof = true;
        return 0;
    }
    // With five rows and the current row 3, moving by 4 is clamped to row 4: moved is 1, less than
    // 4, so m_eof is set. Moving by 1 reaches the same row with m_eof still false, and only the
    // next attempt sets it. Loops that run until the end therefore see the last row.
    const int target = std::clamp(m_current + distance, 0, n - 1);
    const int moved = target - m_current;
    m_bof = distance < 0 && moved != distance;
    m_eof = distance > 0 && moved != distance;
    moveToRow(target);
    return moved;
}

void DataSet::next()
{
    moveBy(1);
}

void DataSet::prior()
{
    moveBy(-1);
}

void DataSet::setRecNo(int recNo)
{
    checkActive();
    settle();
    const int n = int(m_result->rows.size());
    // A number out of range leaves the position alone, but a pending edit has already been
    // settled.
    if (recNo < 1 || recNo > n)
        return;
    moveToRow(recNo - 1);
    m_bof = m_eof = false;
}

// Searches from the first row, wherever the current one is, and goes to the first match. Without a
// match the position stays. An unknown field raises before the pending edit is touched.
bool DataSet::locate(const QString& fieldName, const QVariant& value, LocateOptions options)
{
    checkActive();
    Field* f = fieldByName(fieldName);
    settle();
    const bool noCase = options.testFlag(LocateOption::CaseInsensitive);
    const bool prefix = options.testFlag(LocateOption::PartialKey);
    const QString key = value.toString();
    const ColumnInfo& c = m_result->columns[size_t(f->index())];
    const int n = int(m_result->rows.size());
    int found = -1;
    // Text stored with the rows is compared as UTF-8 bytes in place, without building a string for
    // each row.
    if (c.slot >= 0 && (c.fieldType == int(FieldType::String) || c.fieldType == int(FieldType::Memo))) {
        if (noCase) {
            // The key is folded once, ahead of the loop, and compared with each value as it is
            // decoded.
            const std::u32string folded = foldCase(key).toStdU32String();
            for (int r = 0; r < n && found < 0; ++r) {
                const char* data;
                int size;
                if (m_result->storedText(r, c.slot, &data, &size)) {
                    if (utf8FoldedEquals(data, size, folded, prefix))
                        found = r;
                } else if (key.isEmpty() && m_result->storedValue(r, c.slot).isNull()) {
                    found = r;
                }
            }
        } else {
            const QByteArray k = key.toUtf8();
            for (int r = 0; r < n && found < 0; ++r) {
                const char* data;
                int size;
                if (m_result->storedText(r, c.slot, &data, &size)) {
                    // With PartialKey the key "Ha" finds "Hase", whose first two bytes are equal;
                    // without it the lengths must agree as well.
                    if (prefix ? (size >= k.size() && std::memcmp(data, k.constData(), size_t(k.size())) == 0)
                               : (size == k.size() && std::memcmp(data, k.constData(), size_t(size)) == 0))
                        found = r;
                } else if (key.isEmpty() && m_result->storedValue(r, c.slot).isNull()) {
                    found = r;
                }
            }
        }
    } else {
        // Numbers and long values are compared by their text, so the key 42 finds the integer 42.
        // For a long column each row tried may cost a query of its own.
        const QString foldedKey = noCase ? foldCase(key) : key;
        for (int r = 0; r < n && found < 0; ++r) {
            const QVariant v = rowValue(r, f->index());
            const QString text = v.toString();
            if (noCase ? foldedEquals(text, foldedKey, prefix) : (prefix ? text.startsWith(key) : text == key))
                found = r;
        }
    }
    if (found < 0)
        return false;
    moveToRow(found);
    m_bof = m_eof = false;
    return true;
}

// --- Changing ---

void DataSet::setState(DataSetState state)
{
    if (m_state == state)
        return;
    m_state = state;
    notifyState();
}

// Replaces the stored short values of a row with those in the table now. It needs a live result,
// because only that has the fetching statement.
void DataSet::rereadRow(int row)
{
    ResultSet& r = *m_result;
    const qint64 rowid = r.rows[size_t(row)].rowid;
    r.rowFetch.reset();
    r.rowFetch.bind(1, rowid);
    if (!r.rowFetch.step()) {
        // The statement is reset on every path, as one left in the middle would hold on to the
        // table.
        r.rowFetch.reset();
        engineError(QStringLiteral("The record was deleted by another user"));
    }
    r.replaceStored(row, r.rowFetch.get(), 1);
    r.rowFetch.reset();
    // The cached long values may be outdated as well; rowValue fetches them again when they are
    // next asked for.
    if (r.cachedRowid == rowid)
        r.cachedRowid = -1;
}

void DataSet::edit()
{
    checkActive();
    if (isEditing())
        return;
    checkCanModify();
    // An empty result has no row to change, so editing it starts its first row.
    if (m_result->rows.empty()) {
        insert();
        return;
    }
    // Start from the row as stored now, in case another program changed it.
    const int row = m_current;
    // The old values are copied before rereadRow overwrites them; the comparison below tells
    // whether the display has to be refreshed.
    std::vector<QVariant> before;
    before.reserve(m_fields.size());
    for (int i = 0; i < fieldCount(); ++i)
        before.push_back(rowValue(row, i));
    rereadRow(row);
    m_buffer.clear();
    bool changed = false;
    for (int i = 0; i < fieldCount(); ++i) {
        m_buffer.push_back(rowValue(row, i));
        changed = changed || m_buffer.back() != before[size_t(i)];
    }
    // The buffer is full but nothing in it is flagged, so only fields that are set from here on
    // will be written.
    m_bufferSet.assign(m_fields.size(), false);
    m_modified = false;
    setState(DataSetState::Edit);
    if (changed) {
        Q_EMIT rowChanged(m_current);
        notifyRecordChanged(nullptr);
    }
}

void DataSet::insert()
{
    checkActive();
    checkCanModify();
    // Posting a pending insert moves the current row and adds one, so the place of the new row is
    // worked out only afterwards.
    settle();
    beginInsert(m_current < 0 ? 0 : m_current);
}

void DataSet::append()
{
    checkActive();
    checkCanModify();
    settle();
    // One past the last stored row, so the new row is shown at the end.
    beginInsert(int(m_result->rows.size()));
}

// The new row exists only in the buffer until writeRow. m_current keeps its value, which lets
// cancel return to the row that was current before.
void DataSet::beginInsert(int displayRow)
{
    m_insertAt = displayRow;
    m_buffer.assign(m_fields.size(), QVariant());
    m_bufferSet.assign(m_fields.size(), false);
    m_modified = false;
    // Set directly instead of through setState, so that rowInserted reaches the views before the
    // news of the state, when displayRowCount already includes the new row.
    m_state = DataSetState::Insert;
    // The new row is a row of its own, neither before the first nor after the last.
    m_bof = m_eof = false;
    Q_EMIT rowInserted(m_insertAt);
    Q_EMIT currentRowChanged(m_insertAt);
    notifyState();
    notifyDataSetChanged();
}

void DataSet::writeRow()
{
    ResultSet& r = *m_result;
    sqlite3* db = m_connection->handle();
    const QString from = quoteIdent(r.schema) + QLatin1Char('.') + quoteIdent(r.table);
    std::vector<int> cols;
    for (int i = 0; i < fieldCount(); ++i)
        if (m_bufferSet[size_t(i)])
            cols.push_back(i);
    if (m_state == DataSetState::Edit) {
        if (cols.empty())
            return;
        // With Word and Notes set, this gives UPDATE Words.Words SET Word = ?1, Notes = ?2 WHERE
        // rowid = ?3, apart from the quoting. The identity takes the place after the last value.
        QString sql = QStringLiteral("UPDATE ") + from + QStringLiteral(" SET ");
        for (size_t k = 0; k < cols.size(); ++k)
            sql += (k ? QStringLiteral(", ") : QString()) + quoteIdent(r.columns[size_t(cols[k])].name) +
                   QStringLiteral(" = ?") + QString::number(k + 1);
        sql += QStringLiteral(" WHERE ") + r.rowIdentity + QStringLiteral(" = ?") + QString::number(cols.size() + 1);
        lv::Statement st(db, sql.toUtf8());
        for (size_t k = 0; k < cols.size(); ++k)
            st.bind(int(k + 1), m_buffer[size_t(cols[k])]);
        st.bind(int(cols.size() + 1), r.rows[size_t(m_current)].rowid);
        st.step();
        // No changed row means that the identity is no longer in the table.
        if (sqlite3_changes(db) == 0)
            engineError(QStringLiteral("The record was deleted by another user"));
        m_connection->markWritten(r.schema);
        m_connection->flushProtected();
        // Takes the values back from the table, since column types, triggers or another writer may
        // have made them differ from the buffer.
        rereadRow(m_current);
    } else {
        QString sql = QStringLiteral("INSERT INTO ") + from;
        if (cols.empty()) {
            // An empty column list is not valid SQL, so a row without any set field needs this
            // form. In the other form unset columns are left out and take their defaults.
            sql += QStringLiteral(" DEFAULT VALUES");
        } else {
            QString names, marks;
            for (size_t k = 0; k < cols.size(); ++k) {
                names += (k ? QStringLiteral(", ") : QString()) + quoteIdent(r.columns[size_t(cols[k])].name);
                marks += (k ? QStringLiteral(", ?") : QStringLiteral("?")) + QString::number(k + 1);
            }
            sql += QStringLiteral(" (") + names + QStringLiteral(") VALUES (") + marks + QLatin1Char(')');
        }
        lv::Statement st(db, sql.toUtf8());
        for (size_t k = 0; k < cols.size(); ++k)
            st.bind(int(k + 1), m_buffer[size_t(cols[k])]);
        st.step();
        // Read right after the insert, before another one on this connection can replace it.
        const qint64 rowid = sqlite3_last_insert_rowid(db);
        m_connection->markWritten(r.schema);
        m_connection->flushProtected();
        // The row goes in with its identity alone; rereadRow then fills in the values, and if that
        // fails the entry is taken out again.
        r.rows.insert(size_t(m_insertAt), ResultSet::Row{rowid, nullptr});
        try {
            rereadRow(m_insertAt);
        } catch (...) {
            r.rows.erase(size_t(m_insertAt));
            throw;
        }
        m_current = m_insertAt;
    }
}

void DataSet::post()
{
    checkActive();
    if (!isEditing())
        return;
    // Input still held by the controls has to reach the buffer before it is written.
    updateLinksData();
    // A failed write raises and leaves the row in edit or insert state with its values.
    writeRow();
    // Which row to report depends on the state, so this is worked out before the state and
    // m_insertAt are reset.
    const int row = m_state == DataSetState::Insert ? m_insertAt : m_current;
    m_insertAt = -1;
    m_buffer.clear();
    m_bufferSet.clear();
    m_modified = false;
    m_state = DataSetState::Browse;
    Q_EMIT rowChanged(row);
    notifyState();
    notifyDataSetChanged();
}

void DataSet::cancel()
{
    checkActive();
    if (!isEditing())
        return;
    // State and place are remembered here because the reset below clears them, and the signals
    // need them afterwards.
    const bool wasInsert = m_state == DataSetState::Insert;
    const int at = m_insertAt;
    m_insertAt = -1;
    m_buffer.clear();
    m_bufferSet.clear();
    m_modified = false;
    m_state = DataSetState::Browse;
    if (wasInsert) {
        Q_EMIT rowRemoved(at);
        Q_EMIT currentRowChanged(m_current);
    } else {
        Q_EMIT rowChanged(m_current);
    }
    notifyState();
    notifyDataSetChanged();
}

void DataSet::deleteRecord()
{
    checkActive();
    if (m_state == DataSetState::Insert) {
        // A row not yet posted is in no table, so dropping the buffer is all there is to delete.
        cancel();
        return;
    }
    if (m_result->rows.empty())
        databaseError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    checkCanModify();
    // The buffer belongs to the row about to vanish and is given up first.
    if (m_state == DataSetState::Edit)
        cancel();
    ResultSet& r = *m_result;
    sqlite3* db = m_connection->handle();
    lv::Statement st(db, (QStringLiteral("DELETE FROM ") + quoteIdent(r.schema) + QLatin1Char('.') +
                          quoteIdent(r.table) + QStringLiteral(" WHERE ") + r.rowIdentity + QStringLiteral(" = ?1"))
                             .toUtf8());
    st.bind(1, r.rows[size_t(m_current)].rowid);
    // A row that another program has already deleted raises no error here; it is simply removed
    // from the result.
    st.step();
    m_connection->markWritten(r.schema);
    m_connection->flushProtected();
    const int gone = m_current;
    r.rows.erase(size_t(gone));
    // SQLite may give the identity of a deleted row to a new one, which must not inherit the
    // cached long values.
    r.cachedRowid = -1;
    // The row after the deleted one moves into its place and becomes current. With three rows and
    // the last deleted, m_current goes from 2 to 1; with the only row deleted, it becomes -1.
    if (m_current >= int(r.rows.size()))
        m_current = int(r.rows.size()) - 1;
    m_eof = r.rows.empty();
    m_bof = r.rows.empty();
    Q_EMIT rowRemoved(gone);
    Q_EMIT currentRowChanged(m_current);
    notifyDataSetChanged();
}

void DataSet::refresh()
{
    checkActive();
    settle();
    // The identity leads back to the same row even if its place has changed. A result that is not
    // live has none and keeps its place by number only.
    const qint64 rowid = (m_result->live && m_current >= 0) ? m_result->rows[size_t(m_current)].rowid : -1;
    const int oldCurrent = m_current;
    std::shared_ptr<Connection> keep = m_connection; // keeps attachments while the statement runs again
    // The old result is set aside, not dropped, so that a statement that fails now leaves the data
    // set with the rows it had.
    std::unique_ptr<ResultSet> old = std::move(m_result);
    try {
        doOpen();
    } catch (...) {
        m_result = std::move(old);
        throw;
    }
    old.reset();
    const int n = int(m_result->rows.size());
    // The fallback when the row is not found again: the old place, limited to the rows there are.
    // Place 7 in a result of five rows becomes 4.
    m_current = n == 0 ? -1 : std::min(std::max(oldCurrent, 0), n - 1);
    if (rowid >= 0)
        for (int i = 0; i < n; ++i)
            if (m_result->rows[size_t(i)].rowid == rowid) {
                m_current = i;
                break;
            }
    m_bof = m_eof = n == 0;
    Q_EMIT dataSetChanged();
    Q_EMIT currentRowChanged(m_current);
    notifyDataSetChanged();
}

// --- Telling the links ---

void DataSet::attachSource(DataSource* source)
{
    // A source is entered once, as it would otherwise hear of every change twice.
    if (std::find(m_dataSources.begin(), m_dataSources.end(), source) == m_dataSources.end())
        m_dataSources.push_back(source);
}

void DataSet::detachSource(DataSource* source)
{
    m_dataSources.erase(std::remove(m_dataSources.begin(), m_dataSources.end(), source), m_dataSources.end());
}

void DataSet::notifyActive()
{
    const bool on = active();
    Q_EMIT activeChanged(on);
    Q_EMIT dataSetChanged();
    Q_EMIT currentRowChanged(currentDisplayRow());
    Q_EMIT stateChanged(m_state);
    tellLinks(
        m_dataSources, [](DataLink* l) { l->activeChanged(); },
        [](DataSource* s) {
            Q_EMIT s->stateChanged();
            Q_EMIT s->dataChanged(nullptr);
        });
}

void DataSet::notifyDataSetChanged()
{
    tellLinks(
        m_dataSources, [](DataLink* l) { l->dataSetChanged(); }, [](DataSource* s) { Q_EMIT s->dataChanged(nullptr); });
}

void DataSet::notifyScrolled(int distance)
{
    Q_EMIT currentRowChanged(currentDisplayRow());
    tellLinks(
        m_dataSources, [distance](DataLink* l) { l->dataSetScrolled(distance); },
        [](DataSource* s) { Q_EMIT s->dataChanged(nullptr); });
}

void DataSet::notifyRecordChanged(Field* field)
{
    // A null field stands for the whole row. Then only links and sources are told, and the caller
    // emits rowChanged itself, as edit does.
    if (field) {
        Q_EMIT fieldChanged(field);
        Q_EMIT rowChanged(currentDisplayRow());
    }
    tellLinks(
        m_dataSources, [field](DataLink* l) { l->recordChanged(field); },
        [field](DataSource* s) { Q_EMIT s->dataChanged(field); });
}

void DataSet::notifyState()
{
    Q_EMIT stateChanged(m_state);
    tellLinks(
        m_dataSources, [](DataLink* l) { l->editingChanged(); }, [](DataSource* s) { Q_EMIT s->stateChanged(); });
}

} // namespace lv
