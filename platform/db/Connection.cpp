/*
 * Gives the data sets of one folder a shared in-memory SQLite connection and attaches each table
 * file to it as a schema named after the file. forFolder hands out the connection; attachTable,
 * attachNamedIn and prepareCreate then attach files, a plain one directly and a protected one as a
 * decrypted image in memory. SQLite writes a plain file itself, but a change to a protected one
 * stays in the image until markWritten has flagged it and flushProtected has encrypted it back.
 * Pins and user counts tell makeRoom which schemas it has to leave attached.
 */
#include "db/Connection.h"

#include "db/EngineError.h"
#include "db/LikeMatcher.h"
#include "db/ProtectedTable.h"
#include "db/Session.h"
#include "db/Statement.h"
#include "os/Exception.h"
#include "os/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <sodium.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <unistd.h>

namespace lv {

namespace {

// Puts the open mode into the file name, because ATTACH has no flags argument of its own. With
// mode ro, /data/50%#1.DB becomes file:/data/50%25%231.DB?mode=ro.
QString fileUri(const QString& path, const char* mode)
{
    const QByteArray utf8 = QFileInfo(path).absoluteFilePath().toUtf8();
    QByteArray out = "file:";
    for (char c : utf8) {
        // In a URI a percent sign starts an escape, a question mark the parameters and a hash the
        // fragment, so a path holding one of them would otherwise be cut or misread. Other bytes,
        // UTF-8 ones included, pass unchanged.
        if (c == '%' || c == '?' || c == '#')
            out += '%' + QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0');
        else
            out += c;
    }
    out += "?mode=";
    out += mode;
    return QString::fromUtf8(out);
}

// Accepts letters and digits of any script and the underscore. prepareCreate turns the name into a
// file name, so a slash, a dot or a quote must not get through; an empty name fails because at
// least one character is required.
bool validTableName(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[\\p{L}\\p{N}_]+$"));
    return re.match(name).hasMatch();
}

// A FIFO, a device or a link to one under a table's name is found too, so that
// opening it is refused with a clear error instead of its table seeming missing
// (or a statement that creates the table opening the FIFO as a new file).
constexpr QDir::Filters tableFileFilter = QDir::Files | QDir::System | QDir::Hidden;

bool isTableFileEntry(const QFileInfo& info)
{
    // exists() follows links, so a link whose target is gone does not count as a table file.
    return info.exists() && !info.isDir();
}

// The pointers are weak so that the registry never keeps a connection open; it closes when its
// last owner lets go.
QHash<QString, std::weak_ptr<Connection>>& registry()
{
    static QHash<QString, std::weak_ptr<Connection>> r;
    return r;
}

} // namespace

std::shared_ptr<Connection> Connection::forFolder(const QString& folder)
{
    // The absolute path is the key, so relative and absolute spellings of a folder share one
    // connection. Links are not resolved: a folder reached through a link has a connection of its
    // own.
    const QString key = QDir(folder).absolutePath();
    if (auto existing = registry().value(key).lock())
        return existing;
    if (!QFileInfo(key).isDir())
        engineError(QStringLiteral("The folder of the alias does not exist: %1").arg(key));
    // The constructor is private, which rules out std::make_shared here.
    std::shared_ptr<Connection> c(new Connection(key));
    registry().insert(key, c);
    return c;
}

Connection::Connection(QString folder) : m_folder(std::move(folder))
{
    // The main database stays an empty one in memory, and table files only come in as attached
    // schemas. SQLITE_OPEN_URI is needed for the names that fileUri builds; without it ATTACH
    // would take them as literal file names.
    const int rc = sqlite3_open_v2(":memory:", &m_db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI |
                                       SQLITE_OPEN_NOMUTEX, // one thread uses it: the window thread
                                   nullptr);
    if (rc != SQLITE_OK) {
        // The text is read from the handle, so it has to be fetched before the handle is closed.
        const QString text = engineText(m_db, rc);
        sqlite3_close(m_db);
        m_db = nullptr;
        engineError(text);
    }
    // With plain result codes, the comparisons with SQLITE_BUSY and SQLITE_LOCKED in raise also
    // cover the extended variants of these errors.
    sqlite3_extended_result_codes(m_db, 0);
    // No statement may write the schema tables by hand or the file's pages behind
    // SQLite's back, nor hand the FTS module a tokenizer by its address.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0, nullptr);
    // A table file that another program is writing: wait a short while before failing.
    sqlite3_busy_timeout(m_db, 3000);
    // Sorts and temporary tables stay in memory, so that rows of a protected table never
    // reach a temporary file.
    sqlite3_exec(m_db, "PRAGMA temp_store = MEMORY", nullptr, nullptr, nullptr);
    installLike(m_db);
}

// The order of the steps matters. flushProtected does nothing while a transaction is open, so the
// commit comes first; it also needs the keys and the handle, so wiping and closing come last.
Connection::~Connection()
{
    // Nothing the engine runs leaves a transaction open; should one be open all the
    // same, its changes are kept, and when they cannot be, the user hears of it.
    if (!sqlite3_get_autocommit(m_db)) {
        if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            const QString text = engineText(m_db, sqlite3_errcode(m_db));
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            Session::defaultSession().notify(
                QStringLiteral("Changes that were not yet committed could not be saved when the tables of %1 "
                               "were closed: %2")
                    .arg(m_folder, text));
        }
    }
    // An exception that left the destructor would end the program.
    try {
        flushProtected();
    } catch (const Exception&) {
        // Nothing more can be done while closing; a post already reported its failure.
    }
    for (auto& s : m_schemas)
        if (!s->key.isEmpty())
            sodium_memzero(s->key.data(), size_t(s->key.size()));
    // The _v2 form accepts statements that are not yet finalized and frees the connection once the
    // last of them is gone.
    sqlite3_close_v2(m_db);
    registry().remove(m_folder);
}

QString Connection::findTableFile(const QString& name) const
{
    // A name is looked up in this folder only; a path, or a dot name that means a folder, finds
    // nothing.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String("..") || name == QLatin1String("."))
        return QString();
    // For "english" the wanted name is english.DB. If the folder holds English.db, the exact test
    // fails and the loop below finds it without regard to case. An exact match wins over other
    // spellings.
    const QString wanted = QFileInfo(name).suffix().isEmpty() ? name + QStringLiteral(".DB") : name;
    const QDir dir(m_folder);
    const QString exact = dir.filePath(wanted);
    if (isTableFileEntry(QFileInfo(exact)))
        return exact;
    const QStringList entries = dir.entryList(tableFileFilter);
    for (const QString& entry : entries)
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0 && isTableFileEntry(QFileInfo(dir.filePath(entry))))
            return dir.filePath(entry);
    return QString();
}

// The pointer stays good while further schemas are attached, since the vector holds each Schema
// through a unique_ptr. It ends when detach or makeRoom drops the entry.
Connection::Schema* Connection::schemaNamed(const QString& name)
{
    for (auto& s : m_schemas)
        if (s->name.compare(name, Qt::CaseInsensitive) == 0)
            return s.get();
    return nullptr;
}

// Must follow the failed call directly: SQLite keeps only the error of the latest call on the
// connection.
void Connection::raise(const QString& context) const
{
    QString text = QString::fromUtf8(sqlite3_errmsg(m_db));
    const int code = sqlite3_errcode(m_db);
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
        text = engineText(m_db, code);
    if (!context.isEmpty())
        text += QStringLiteral(". File: ") + context;
    engineError(text);
}

// Looks at the file header before SQLite attaches the file, so that a foreign, damaged or
// truncated file is named as such instead of failing later in some statement.
void Connection::checkTableFile(const Schema& schema)
{
    // A FIFO in the folder would hold the open until something writes into it.
    QFile f(schema.path);
    QString reason;
    if (openRegularFile(f, &reason) != RegularFileRead::Read)
        engineError(QStringLiteral("Cannot open the table file: %1. File: %2").arg(reason, schema.path));
    const QByteArray head = f.read(100);
    const qint64 size = f.size();
    // QByteArrayLiteral keeps the written zero byte, so all 16 bytes of the signature are
    // compared, not just the 15 visible ones.
    if (head.size() < 100 || !head.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        engineError(QStringLiteral("The file is not a table file. File: %1").arg(schema.path));
    auto be32 = [&](int at) {
        // The casts to uchar keep a byte of 0x80 or more from being extended as a negative number.
        return (quint32(uchar(head[at])) << 24) | (quint32(uchar(head[at + 1])) << 16) |
               (quint32(uchar(head[at + 2])) << 8) | quint32(uchar(head[at + 3]));
    };
    // The page size has two bytes, too few for 65536, which the format therefore stores as 1.
    quint32 pageSize = (quint32(uchar(head[16])) << 8) | quint32(uchar(head[17]));
    if (pageSize == 1)
        pageSize = 65536;
    const quint32 pages = be32(28);
    // The page count in the header counts only when the change counter equals the counter noted
    // with it; a writer that does not maintain the count leaves the two different.
    const bool sizeValid = be32(24) == be32(92) && pages > 0;
    // With a journal or a write-ahead log beside it, the file may be in the middle of a change
    // that SQLite completes or undoes on opening, so its length proves nothing yet.
    const bool hotJournal = QFileInfo::exists(schema.path + QStringLiteral("-journal")) ||
                            QFileInfo::exists(schema.path + QStringLiteral("-wal"));
    // The second test finds sizes that are no power of two: 4096 & 4095 is 0, while 1000 & 999 is
    // 992.
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0)
        engineError(QStringLiteral("The table file is damaged. File: %1").arg(schema.path));
    // Ten pages of 4096 bytes need 40960 bytes, so a file of 36864 is refused. A longer file
    // passes. The product is taken in 64 bits, as it can exceed 32.
    if (sizeValid && !hotJournal && size < qint64(pages) * pageSize)
        engineError(QStringLiteral("The table file is cut short or damaged. File: %1").arg(schema.path));
}

// Counts one open result for each named schema, which keeps makeRoom from detaching it. Every call
// needs a release with the same names.
void Connection::acquire(const QStringList& schemas)
{
    for (const QString& name : schemas)
        if (Schema* s = schemaNamed(name))
            ++s->users;
}

void Connection::release(const QStringList& schemas)
{
    for (const QString& name : schemas)
        if (Schema* s = schemaNamed(name))
            s->users = std::max(0, s->users - 1);
}

void Connection::makeRoom()
{
    // SQLite attaches at most ten files to one connection; let go of a file that no
    // open result reads any more.
    if (m_schemas.size() < 9)
        return;
    // Tries the schemas in the order they were attached. A dirty one holds changes that are not in
    // its file yet, one with users is being read, and a pinned one belongs to the open in
    // progress.
    for (auto it = m_schemas.begin(); it != m_schemas.end(); ++it) {
        Schema& s = **it;
        if (s.dirty || s.users > 0 || m_pinned.contains(s.name, Qt::CaseInsensitive))
            continue;
        Statement detachStmt(m_db, "DETACH DATABASE ?1");
        detachStmt.bind(1, s.name);
        // When SQLite refuses to let go of a file, the next candidate is tried.
        if (sqlite3_step(detachStmt.get()) == SQLITE_DONE) {
            if (!s.key.isEmpty())
                sodium_memzero(s.key.data(), size_t(s.key.size()));
            m_schemas.erase(it);
            // The erase has made the iterator invalid, so the loop must not go on.
            return;
        }
    }
    engineError(QStringLiteral("Too many table files are open at once; close a table first"));
}

// Looks at neither users nor the dirty flag, so a caller that wants to keep changes to a protected
// table has to flush them first. An unknown name does nothing.
void Connection::detach(const QString& name)
{
    for (auto it = m_schemas.begin(); it != m_schemas.end(); ++it) {
        if ((*it)->name.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        Statement detachStmt(m_db, "DETACH DATABASE ?1");
        detachStmt.bind(1, (*it)->name);
        sqlite3_step(detachStmt.get());
        if (!(*it)->key.isEmpty())
            sodium_memzero((*it)->key.data(), size_t((*it)->key.size()));
        m_schemas.erase(it);
        return;
    }
}

// Returns the schema already attached under the name or attaches the file now. The readOnly
// argument counts only in the second case; an attached schema keeps the access it has. The new
// entry is pinned and stored last, so a failure leaves no entry behind.
Connection::Schema& Connection::attachTable(const QString& name, bool readOnly)
{
    // "English.DB" gives English. A name such as ".DB" has no base name and is used whole.
    const QString base = QFileInfo(name).completeBaseName().isEmpty() ? name : QFileInfo(name).completeBaseName();
    if (Schema* existing = schemaNamed(base)) {
        if (!m_pinned.contains(existing->name, Qt::CaseInsensitive))
            m_pinned << existing->name;
        if (!existing->isProtected)
            return *existing;
        // The key must still come from a password of the session.
        Session& session = Session::defaultSession();
        // If none of the session's passwords leads to the key any more, the image is given up
        // below and the file goes through the password check again.
        for (const QByteArray& pw : session.passwordBytes())
            if (session.cachedKey(existing->salt, pw) == existing->key)
                return *existing;
        // Detaching throws the image away, so its changes have to reach the file first.
        if (existing->dirty)
            flushProtected();
        detach(existing->name);
    }
    const QString path = findTableFile(name);
    if (path.isEmpty()) {
        const QString wanted = QFileInfo(name).suffix().isEmpty() ? name + QStringLiteral(".DB") : name;
        engineError(QStringLiteral("Table does not exist. File: %1").arg(QDir(m_folder).filePath(wanted)));
    }
    makeRoom();
    auto schema = std::make_unique<Schema>();
    schema->name = QFileInfo(path).completeBaseName();
    schema->path = path;
    const QFileInfo dirInfo(QFileInfo(path).absolutePath());
    const QByteArray native = QFile::encodeName(path);
    // Write access to the file is not enough. The folder must be writable too, because SQLite puts
    // its journal beside a plain table.
    schema->readOnly = readOnly || ::access(native.constData(), W_OK) != 0 || !dirInfo.isWritable();
    // A writer killed while it replaced the table file leaves its temporary copy beside it.
    if (dirInfo.isWritable())
        protectedtable::removeStaleTemporaries(path);
    if (protectedtable::isProtected(path))
        attachProtected(*schema);
    else
        attachPlain(*schema);
    m_pinned << schema->name;
    m_schemas.push_back(std::move(schema));
    return *m_schemas.back();
}

// Leaves the schema attached and checked, or raises with the file detached again.
void Connection::attachPlain(Schema& schema)
{
    checkTableFile(schema);
    {
        Statement attach(m_db, "ATTACH DATABASE ?1 AS ?2");
        // The mode rw, unlike rwc, does not create a file that has vanished in the meantime.
        attach.bind(1, fileUri(schema.path, schema.readOnly ? "ro" : "rw"));
        attach.bind(2, schema.name);
        try {
            attach.step();
        } catch (const EDBEngineError& e) {
            engineError(e.message() + QStringLiteral(". File: ") + schema.path);
        }
    }
    try {
        // The file must hold a table named like itself, since the engine addresses tables as
        // name.name. This first read also makes SQLite load the schema, so damage there shows up
        // now.
        Statement check(m_db, "SELECT count(*) FROM " + quoteIdent(schema.name).toUtf8() +
                                  ".sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE");
        check.bind(1, schema.name);
        check.step();
        const int found = sqlite3_column_int(check.get(), 0);
        if (found == 0)
            engineError(QStringLiteral("The file holds no table named %1. File: %2").arg(schema.name, schema.path));
        if (!schema.readOnly) {
            Statement sync(m_db, "PRAGMA " + quoteIdent(schema.name).toUtf8() + ".synchronous = FULL");
            sync.step();
        }
    } catch (const EDBEngineError& e) {
        // The attach had succeeded, but the schema is not in m_schemas yet, so nothing else would
        // free its name. The check statement is already finalized here, as it would otherwise
        // block the DETACH.
        Statement detachStmt(m_db, "DETACH DATABASE ?1");
        detachStmt.bind(1, schema.name);
        sqlite3_step(detachStmt.get());
        // A message that already names the file goes on as it is, so that the path does not appear
        // twice.
        if (e.message().contains(QStringLiteral("File: ")))
            throw;
        engineError(e.message() + QStringLiteral(". File: ") + schema.path);
    }
}

void Connection::attachProtected(Schema& schema)
{
    using namespace protectedtable;
    Session& session = Session::defaultSession();
    const Header header = readHeader(schema.path);
    QByteArray key;
    // Each round tries all passwords of the session. When none fits, the user is asked for another
    // and the list is tried again; declining ends the loop with an error.
    for (;;) {
        for (const QByteArray& pw : session.passwordBytes()) {
            QByteArray candidate = session.cachedKey(header.salt, pw);
            // An empty result means that no key is cached for this salt and password; the key
            // derived now is cached, so later rounds need not derive it again.
            if (candidate.isEmpty()) {
                candidate = deriveKey(header, pw);
                session.cacheKey(header.salt, pw, candidate);
            }
            if (keyFits(header, candidate)) {
                key = candidate;
                break;
            }
        }
        if (!key.isEmpty())
            break;
        if (!session.askPassword(QFileInfo(schema.path).fileName()))
            engineError(QStringLiteral("Insufficient table rights. File: %1").arg(schema.path));
    }
    QByteArray image = decrypt(schema.path, key);
    // Overwrites the decrypted image on every way out, exceptions included.
    struct Wipe
    {
        QByteArray& b;
        ~Wipe()
        {
            if (!b.isEmpty())
                sodium_memzero(b.data(), size_t(b.size()));
        }
    } wipe{image};
    if (image.size() < 100 || !image.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        engineError(QStringLiteral("The protected file holds no table. File: %1").arg(schema.path));
    {
        // sqlite3_deserialize replaces the content of an existing schema, so an empty one in
        // memory is attached first.
        Statement attach(m_db, "ATTACH DATABASE ':memory:' AS ?1");
        attach.bind(1, schema.name);
        attach.step();
    }
    // The buffer must come from SQLite's allocator: the flags given below let SQLite resize it and
    // free it when the schema closes. SQLite also frees it when deserializing fails.
    auto* buffer = static_cast<unsigned char*>(sqlite3_malloc64(sqlite3_uint64(image.size())));
    if (!buffer)
        engineError(QStringLiteral("Out of memory"));
    std::memcpy(buffer, image.constData(), size_t(image.size()));
    const QByteArray schemaName = schema.name.toUtf8();
    const int rc = sqlite3_deserialize(m_db, schemaName.constData(), buffer, sqlite3_int64(image.size()),
                                       sqlite3_int64(image.size()),
                                       SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
    if (rc != SQLITE_OK) {
        detach(schema.name);
        engineError(QString::fromUtf8(sqlite3_errstr(rc)) + QStringLiteral(". File: ") + schema.path);
    }
    schema.isProtected = true;
    // flushProtected encrypts with this key, and attachTable uses the salt to compare the key with
    // the session's passwords.
    schema.key = key;
    schema.salt = header.salt;
    try {
        Statement check(m_db, "SELECT count(*) FROM " + quoteIdent(schema.name).toUtf8() +
                                  ".sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE");
        check.bind(1, schema.name);
        check.step();
        if (sqlite3_column_int(check.get(), 0) == 0)
            engineError(QStringLiteral("The file holds no table named %1. File: %2").arg(schema.name, schema.path));
    } catch (const EDBEngineError&) {
        Statement detachStmt(m_db, "DETACH DATABASE ?1");
        detachStmt.bind(1, schema.name);
        sqlite3_step(detachStmt.get());
        throw;
    }
}

// Any word may be a table name here, so a column or an alias named like a file attaches that file
// too. Keywords need no special treatment, as they rarely have a file.
void Connection::attachNamedIn(const std::vector<SqlToken>& tokens)
{
    QStringList entries;
    bool listed = false;
    for (size_t t = 0; t < tokens.size(); ++t) {
        const SqlToken& tok = tokens[t];
        if (tok.kind != SqlToken::Word && tok.kind != SqlToken::Quoted)
            continue;
        // A name after a dot is a column or a table of a named schema, not a file.
        if (t > 0 && tokens[t - 1].kind == SqlToken::Punct && tokens[t - 1].text == QLatin1String("."))
            continue;
        if (tok.text.isEmpty() || schemaNamed(tok.text))
            continue;
        // The folder is read at most once per statement, and not at all when every name is
        // attached already.
        if (!listed) {
            entries = QDir(m_folder).entryList(tableFileFilter);
            listed = true;
        }
        const QString wanted = tok.text + QStringLiteral(".db");
        for (const QString& entry : entries) {
            if (entry.compare(wanted, Qt::CaseInsensitive) == 0 &&
                isTableFileEntry(QFileInfo(QDir(m_folder).filePath(entry)))) {
                attachTable(entry);
                break;
            }
        }
    }
}

// Turns CREATE TABLE Words (a) into CREATE TABLE Words.Words (a), apart from the quoting, so that
// the table lands in its own file and not in the main database in memory. Other statements,
// temporary tables and names that already have a schema come back unchanged.
QString Connection::prepareCreate(const QString& sql, const std::vector<SqlToken>& tokens, QString* created)
{
    if (created)
        created->clear();
    auto isWord = [&](size_t i, const char* w) {
        return i < tokens.size() && tokens[i].kind == SqlToken::Word &&
               tokens[i].text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    };
    size_t i = 0;
    if (!isWord(i, "CREATE"))
        return sql;
    ++i;
    if (isWord(i, "TEMP") || isWord(i, "TEMPORARY"))
        return sql;
    if (!isWord(i, "TABLE"))
        return sql;
    ++i;
    if (isWord(i, "IF") && isWord(i + 1, "NOT") && isWord(i + 2, "EXISTS"))
        i += 3;
    if (i >= tokens.size() || (tokens[i].kind != SqlToken::Word && tokens[i].kind != SqlToken::Quoted))
        return sql;
    if (i + 1 < tokens.size() && tokens[i + 1].kind == SqlToken::Punct && tokens[i + 1].text == QLatin1String("."))
        return sql; // already names its schema
    const SqlToken& nameTok = tokens[i];
    const QString name = nameTok.text;
    if (!validTableName(name))
        engineError(QStringLiteral("Invalid table name: %1").arg(name));
    Schema* schema = schemaNamed(name);
    if (!schema) {
        const QString path = findTableFile(name);
        if (!path.isEmpty()) {
            schema = &attachTable(path);
        } else {
            makeRoom();
            const QString newPath = QDir(m_folder).filePath(name + QStringLiteral(".DB"));
            Statement attach(m_db, "ATTACH DATABASE ?1 AS ?2");
            // Only here does the mode let SQLite create the file.
            attach.bind(1, fileUri(newPath, "rwc"));
            attach.bind(2, name);
            try {
                attach.step();
            } catch (const EDBEngineError& e) {
                engineError(e.message() + QStringLiteral(". File: ") + newPath);
            }
            auto s = std::make_unique<Schema>();
            s->name = name;
            s->path = newPath;
            m_pinned << name;
            m_schemas.push_back(std::move(s));
            schema = m_schemas.back().get();
            // Set for a new file only, so that a caller whose statement fails can remove that file
            // without touching one that existed before.
            if (created)
                *created = newPath;
            Statement sync(m_db, "PRAGMA " + quoteIdent(name).toUtf8() + ".synchronous = FULL");
            sync.step();
        }
    }
    // Only the name is replaced, by its offsets in the text; the column definitions stay as
    // written.
    return sql.left(nameTok.begin) + quoteIdent(schema->name) + QLatin1Char('.') + quoteIdent(name) +
           sql.mid(nameTok.end);
}

// Goes by mention, so a protected table that the statement merely reads is flagged as well. That
// costs an extra write but misses no change.
void Connection::markWritten(const std::vector<SqlToken>& tokens)
{
    for (auto& s : m_schemas) {
        if (!s->isProtected)
            continue;
        for (const SqlToken& tok : tokens) {
            if ((tok.kind == SqlToken::Word || tok.kind == SqlToken::Quoted) &&
                tok.text.compare(s->name, Qt::CaseInsensitive) == 0) {
                s->dirty = true;
                break;
            }
        }
    }
}

void Connection::markWritten(const QString& schema)
{
    if (Schema* s = schemaNamed(schema))
        if (s->isProtected)
            s->dirty = true;
}

void Connection::flushProtected()
{
    if (!sqlite3_get_autocommit(m_db))
        return; // the user's own transaction is still open
    for (auto& s : m_schemas) {
        if (!s->isProtected || !s->dirty)
            continue;
        if (s->readOnly)
            engineError(QStringLiteral("The table file cannot be written. File: %1").arg(s->path));
        sqlite3_int64 size = 0;
        const QByteArray schemaName = s->name.toUtf8();
        unsigned char* data = sqlite3_serialize(m_db, schemaName.constData(), &size, 0);
        if (!data)
            engineError(QStringLiteral("Out of memory. File: %1").arg(s->path));
        QByteArray image(reinterpret_cast<const char*>(data), qsizetype(size));
        // The serialized copy holds the table in the clear, so it is overwritten before it is
        // freed.
        sodium_memzero(data, size_t(size));
        sqlite3_free(data);
        try {
            const protectedtable::Header header = protectedtable::readHeader(s->path);
            protectedtable::encryptTo(s->path, header, s->key, image);
        } catch (...) {
            sodium_memzero(image.data(), size_t(image.size()));
            // The change did not reach the file: take the image back from the file, so that
            // what the program shows is what is stored, and the failed post can be tried again.
            s->dirty = false;
            try {
                QByteArray stored = protectedtable::decrypt(s->path, s->key);
                auto* buffer = static_cast<unsigned char*>(sqlite3_malloc64(sqlite3_uint64(stored.size())));
                if (buffer) {
                    std::memcpy(buffer, stored.constData(), size_t(stored.size()));
                    // Replaces the content of the schema in place, so it stays attached under its
                    // name.
                    sqlite3_deserialize(m_db, schemaName.constData(), buffer, sqlite3_int64(stored.size()),
                                        sqlite3_int64(stored.size()),
                                        SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
                }
                sodium_memzero(stored.data(), size_t(stored.size()));
            } catch (const Exception&) {
                // The file cannot be read either; the write's own failure is the one to report.
            }
            // Schemas later in the list keep their dirty flag and are written by the next flush.
            throw;
        }
        sodium_memzero(image.data(), size_t(image.size()));
        s->dirty = false;
    }
}

} // namespace lv
