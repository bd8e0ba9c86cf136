/*
 * Serves the table files of one folder through a single SQLite connection, attaching each needed
 * file as a schema so that one statement can use several. Protected files are attached as
 * decrypted images in memory and have to be encrypted back by flushProtected after a change. SQL
 * text is only split into tokens, which tell what to attach and which images were written. Rows
 * are packed into a ResultSet: an arena holds the cells, a block index the order of the rows. LIKE
 * and utf8FoldedEquals read text through the same case folding. Failures are thrown as
 * EDBEngineError.
 */
#include "db/Engine.h"

#include "db/CaseFold.h"
#include "db/ProtectedTable.h"
#include "db/Session.h"
#include "os/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sodium.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <unistd.h>

namespace lv {

void engineError(const QString& text)
{
    throw EDBEngineError(text);
}

namespace {

// Has to be asked right after the failing call, because sqlite3_errmsg describes the connection's
// latest one. Without a handle, the general text for rc is used.
QString engineText(sqlite3* db, int rc)
{
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
        return QStringLiteral("A table file is in use by another program and stayed locked; nothing was changed. "
                              "Try again in a moment");
    QString text = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    return text;
}

// --- LIKE without regard to case, by the engine's one rule ---

constexpr char32_t kAnySeq = 0xFFFFFFFFu;
// Both wildcard marks lie above 0x1FFFFF, the most that four UTF-8 bytes can decode to, so a
// literal % or _ in a compiled pattern stays distinct from a wildcard.
constexpr char32_t kAnyOne = 0xFFFFFFFEu;
constexpr char32_t kBad = 0xFFFD;

char32_t decodeFolded(const unsigned char* s, int size, int& i);

// Reads one folded character at i and moves i past it. ASCII needs no foldChar: 'A' is 65 and
// becomes 97, 'a'. The caller must see to it that i is below size, since the first byte is read
// unchecked.
inline char32_t nextChar(const unsigned char* s, int size, int& i)
{
    const unsigned char b = s[i];
    if (b < 0x80) {
        ++i;
        return (b >= 'A' && b <= 'Z') ? char32_t(b + 32) : char32_t(b);
    }
    char32_t c = decodeFolded(s, size, i);
    // A combining dot above (what lower-casing İ leaves behind) is no letter of its own.
    while (c == 0x307 && i < size)
        c = s[i] < 0x80 ? nextChar(s, size, i) : decodeFolded(s, size, i);
    return c;
}

// Decodes one UTF-8 sequence by the length its lead byte announces. For İ, bytes C4 B0, the lead
// gives 4 and the next byte 0x30, so 4 * 64 + 0x30 = 0x130 goes to foldChar. A stray or cut
// sequence yields kBad, yet i moves by at least one byte, which keeps the callers' loops finite.
char32_t decodeFolded(const unsigned char* s, int size, int& i)
{
    const unsigned char b = s[i];
    char32_t c;
    int extra;
    if ((b & 0xE0) == 0xC0) {
        c = b & 0x1F;
        extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
        c = b & 0x0F;
        extra = 2;
    } else if ((b & 0xF8) == 0xF0) {
        c = b & 0x07;
        extra = 3;
    } else {
        ++i;
        return kBad;
    }
    ++i;
    for (int k = 0; k < extra; ++k) {
        if (i >= size || (s[i] & 0xC0) != 0x80)
            return kBad;
        c = (c << 6) | (s[i] & 0x3F);
        ++i;
    }
    return foldChar(c);
}

// Turns the pattern into folded characters and wildcard marks, so that matching needs no parsing.
// A%%b_ becomes a, kAnySeq, b, kAnyOne: a run of % shrinks to one mark, since a second adds
// nothing. An escape of 0 means that none was given.
std::u32string compilePattern(const unsigned char* p, int size, char32_t escape)
{
    std::u32string out;
    out.reserve(size_t(size));
    int i = 0;
    while (i < size) {
        const int at = i;
        // Wildcards and the escape are compared unfolded.
        char32_t raw = p[at];
        if (raw >= 0x80) {
            int j = at;
            raw = nextChar(p, size, j); // folded, but no wildcard is non-ASCII
            if (escape != 0 && escape >= 0x80) {
                // rare: a non-ASCII escape character
            }
            i = j;
            out.push_back(raw);
            continue;
        }
        ++i;
        // The character after the escape goes in as a literal: with the escape !, the pattern 5!%
        // holds 5 and a plain percent sign.
        if (escape != 0 && raw == escape) {
            if (i < size)
                out.push_back(nextChar(p, size, i));
            continue;
        }
        if (raw == '%') {
            if (out.empty() || out.back() != kAnySeq)
                out.push_back(kAnySeq);
        } else if (raw == '_') {
            out.push_back(kAnyOne);
        } else {
            out.push_back((raw >= 'A' && raw <= 'Z') ? raw + 32 : raw);
        }
    }
    return out;
}

// Matches without recursion, remembering only the last % met: starP is the pattern place after it,
// starT the text place where its try began. For %ab on aab, the first try takes a at 0 and fails
// at 1; the % then swallows one character and the try from 1 succeeds. An earlier % need not be
// revisited, because the later one can absorb the same text.
bool likeMatch(const std::u32string& pat, const unsigned char* t, int tlen)
{
    size_t p = 0;
    int i = 0;
    size_t starP = std::u32string::npos;
    int starT = 0;
    const size_t plen = pat.size();
    while (i < tlen) {
        if (p < plen) {
            const char32_t pc = pat[p];
            if (pc == kAnySeq) {
                starP = ++p;
                starT = i;
                if (p == plen)
                    return true;
                // Skip quickly to a position where the next literal can start.
                const char32_t want = pat[p];
                if (want < 0x80) {
                    // Only these bytes can begin a character that folds to `want`: the letter in
                    // either case, and the lead bytes of İ ı (i), ſ (s) and the Kelvin sign (k).
                    const unsigned char lower = static_cast<unsigned char>(want);
                    const unsigned char upper = (lower >= 'a' && lower <= 'z') ? lower - 32 : lower;
                    const bool special = want == 'i' || want == 's' || want == 'k';
                    // SQLite hands the text over NUL-terminated, so the C library's vectorised scan
                    // applies; a NUL inside the value only stops the skip early.
                    char stop[6] = {char(lower), char(upper), 0, 0, 0, 0};
                    if (special) {
                        stop[2] = char(0xC4);
                        stop[3] = char(0xC5);
                        stop[4] = char(0xE2);
                    }
                    i += int(std::strcspn(reinterpret_cast<const char*>(t) + i, stop));
                    if (i > tlen)
                        i = tlen;
                    starT = i;
                }
                continue;
            }
            int next = i;
            const char32_t tc = nextChar(t, tlen, next);
            if (pc == kAnyOne || pc == tc) {
                ++p;
                i = next;
                continue;
            }
        }
        if (starP != std::u32string::npos) {
            // Let the last % take one more character and try again from there.
            int next = starT;
            nextChar(t, tlen, next);
            // Points at the % itself, so that its branch runs again and skips ahead to the next
            // possible start.
            p = starP - 1;
            i = next;
            continue;
        }
        return false;
    }
    // With the text used up, only % can still match, as it accepts nothing at all: abc% fits abc,
    // abc_ does not.
    while (p < plen && pat[p] == kAnySeq)
        ++p;
    return p == plen;
}

void deletePattern(void* p)
{
    delete static_cast<std::u32string*>(p);
}

// SQLite passes the pattern first and the text second. The compiled pattern is stored as auxiliary
// data of argument 0, which SQLite keeps only while that argument is constant; a pattern read from
// a column is compiled row by row. A NULL on either side leaves the result unset, which SQL sees
// as NULL.
void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const unsigned char* pattern = sqlite3_value_text(argv[0]);
    const int plen = sqlite3_value_bytes(argv[0]);
    const unsigned char* text = sqlite3_value_text(argv[1]);
    const int tlen = sqlite3_value_bytes(argv[1]);
    if (!pattern || !text)
        return; // NULL
    if (plen > 50000) {
        sqlite3_result_error(ctx, "LIKE or GLOB pattern too complex", -1);
        return;
    }
    char32_t escape = 0;
    if (argc == 3) {
        const unsigned char* e = sqlite3_value_text(argv[2]);
        const int elen = sqlite3_value_bytes(argv[2]);
        int j = 0;
        if (!e || elen == 0) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = e[0] < 0x80 ? char32_t(e[0]) : nextChar(e, elen, j);
    }
    auto* compiled = static_cast<std::u32string*>(sqlite3_get_auxdata(ctx, 0));
    // With ESCAPE the pattern is compiled on each call, as the stored form does not tell which
    // escape it was built with.
    if (!compiled || argc == 3) {
        auto* fresh = new std::u32string(compilePattern(pattern, plen, escape));
        if (argc == 3) {
            const bool r = likeMatch(*fresh, text, tlen);
            delete fresh;
            sqlite3_result_int(ctx, r ? 1 : 0);
            return;
        }
        // SQLite owns fresh from here on and may already have freed it through deletePattern, so
        // the pointer is fetched again and not reused.
        sqlite3_set_auxdata(ctx, 0, fresh, deletePattern);
        compiled = static_cast<std::u32string*>(sqlite3_get_auxdata(ctx, 0));
        if (!compiled) { // SQLite may drop it at once; match with a fresh copy then
            const std::u32string again = compilePattern(pattern, plen, escape);
            sqlite3_result_int(ctx, likeMatch(again, text, tlen) ? 1 : 0);
            return;
        }
    }
    sqlite3_result_int(ctx, likeMatch(*compiled, text, tlen) ? 1 : 0);
}

// Builds the address that ATTACH reads. In it, ? starts the options and # ends the name, so these
// and % are written in hex: a#1.DB becomes a%231.DB. For a missing file, mode rwc creates it,
// while rw and ro fail.
QString fileUri(const QString& path, const char* mode)
{
    const QByteArray utf8 = QFileInfo(path).absoluteFilePath().toUtf8();
    QByteArray out = "file:";
    for (char c : utf8) {
        if (c == '%' || c == '?' || c == '#')
            out += '%' + QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0');
        else
            out += c;
    }
    out += "?mode=";
    out += mode;
    return QString::fromUtf8(out);
}

// The name becomes a schema and a file name in prepareCreate, so a dot, a slash, a quote or an
// empty name is refused; letters and digits of any script pass.
bool validTableName(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[\\p{L}\\p{N}_]+$"));
    return re.match(name).hasMatch();
}

QString quoteIdent(const QString& name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

} // namespace

// --- Statement ---

Statement::Statement(sqlite3* db, const QByteArray& sql) : m_db(db)
{
    // A constructor that throws gets no destructor call, hence the clean-up before the error.
    const int rc = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &m_stmt, nullptr);
    if (rc != SQLITE_OK) {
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
        if (m_stmt)
            sqlite3_finalize(m_stmt);
        m_stmt = other.m_stmt;
        m_db = other.m_db;
        other.m_stmt = nullptr;
    }
    return *this;
}

// The index counts from 1, as in ?1. A type without a case of its own is stored as the text that
// QVariant makes of it. Blobs and text are bound as SQLITE_TRANSIENT because b and t end with
// their block, so SQLite has to take its own copy.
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
    // The message is taken before the reset, which is itself a call on the connection; the reset
    // then ends the failed statement so that it holds no lock.
    const QString text = engineText(m_db, rc);
    sqlite3_reset(m_stmt);
    engineError(text);
}

// SQLite keeps bound values over a reset, so they are cleared too; a parameter that the next run
// leaves out is then NULL and not the previous value.
void Statement::reset()
{
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

// --- Tokens ---

std::vector<SqlToken> tokenizeSql(const QString& sql)
{
    // Each token keeps its begin and end in the original text, quotes included, so that
    // prepareCreate can replace a name in place, while its text has the quotes removed. Blanks and
    // comments yield no token. The statement is not checked here; that is left to SQLite.
    std::vector<SqlToken> out;
    const int n = int(sql.size());
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            while (i < n && sql[i] != QLatin1Char('\n'))
                ++i;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const int end = int(sql.indexOf(QStringLiteral("*/"), i + 2));
            i = end < 0 ? n : end + 2;
            continue;
        }
        const int begin = i;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            QString text;
            ++i;
            while (i < n) {
                if (sql[i] == close) {
                    // A doubled quote stands for one: 'it''s' gives it's. Square brackets know no
                    // doubling, so the first ] ends the name.
                    if (close != QLatin1Char(']') && i + 1 < n && sql[i + 1] == close) {
                        text += close;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += sql[i++];
            }
            out.push_back({c == QLatin1Char('\'') ? SqlToken::String : SqlToken::Quoted, begin, i, text});
            continue;
        }
        if (c.isLetter() || c == QLatin1Char('_')) {
            while (i < n && (sql[i].isLetterOrNumber() || sql[i] == QLatin1Char('_') || sql[i] == QLatin1Char('$')))
                ++i;
            out.push_back({SqlToken::Word, begin, i, sql.mid(begin, i - begin)});
            continue;
        }
        if (c.isDigit()) {
            while (i < n && (sql[i].isLetterOrNumber() || sql[i] == QLatin1Char('.')))
                ++i;
            out.push_back({SqlToken::Number, begin, i, sql.mid(begin, i - begin)});
            continue;
        }
        if (c == QLatin1Char('?') || c == QLatin1Char(':') || c == QLatin1Char('@') || c == QLatin1Char('$')) {
            ++i;
            while (i < n && (sql[i].isLetterOrNumber() || sql[i] == QLatin1Char('_')))
                ++i;
            out.push_back({SqlToken::Param, begin, i, sql.mid(begin, i - begin)});
            continue;
        }
        ++i;
        out.push_back({SqlToken::Punct, begin, i, QString(c)});
    }
    return out;
}

// --- Connection ---

namespace {
QHash<QString, std::weak_ptr<Connection>>& registry()
{
    static QHash<QString, std::weak_ptr<Connection>> r;
    return r;
}
} // namespace

// Connections are shared per folder while someone holds them; the registry keeps only weak
// pointers and so does not prolong their life. The absolute path is the key, which makes a
// relative and a full spelling meet in one connection.
std::shared_ptr<Connection> Connection::forFolder(const QString& folder)
{
    const QString key = QDir(folder).absolutePath();
    if (auto existing = registry().value(key).lock())
        return existing;
    if (!QFileInfo(key).isDir())
        engineError(QStringLiteral("The folder of the alias does not exist: %1").arg(key));
    std::shared_ptr<Connection> c(new Connection(key));
    registry().insert(key, c);
    return c;
}

Connection::Connection(QString folder) : m_folder(std::move(folder))
{
    // The main database is an empty one in memory; table files are attached to it later.
    // SQLITE_OPEN_URI lets ATTACH understand the addresses made by fileUri.
    const int rc = sqlite3_open_v2(":memory:", &m_db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI |
                                       SQLITE_OPEN_NOMUTEX, // one thread uses it: the window thread
                                   nullptr);
    if (rc != SQLITE_OK) {
        const QString text = engineText(m_db, rc);
        sqlite3_close(m_db);
        m_db = nullptr;
        engineError(text);
    }
    // Keeps result codes plain, as engineText and raise compare them with SQLITE_BUSY and
    // SQLITE_LOCKED. An extended code such as SQLITE_BUSY_SNAPSHOT, 517, does not equal
    // SQLITE_BUSY, 5, and would miss the friendlier text.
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
    // Replaces the built-in LIKE: the operator calls the function named like with two arguments,
    // or three when ESCAPE is given, so both forms are registered.
    sqlite3_create_function_v2(m_db, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, likeFunction, nullptr,
                               nullptr, nullptr);
    sqlite3_create_function_v2(m_db, "like", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, likeFunction, nullptr,
                               nullptr, nullptr);
}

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
    // Comes after the commit, because flushProtected does nothing while a transaction is open, and
    // before the loop over the keys, which it still encrypts with.
    try {
        flushProtected();
    } catch (const Exception&) {
        // Nothing more can be done while closing; a post already reported its failure.
    }
    for (auto& s : m_schemas)
        if (!s->key.isEmpty())
            sodium_memzero(s->key.data(), size_t(s->key.size()));
    // Unlike sqlite3_close, this accepts a connection with unfinished statements and closes it
    // once the last of them is finalized.
    sqlite3_close_v2(m_db);
    registry().remove(m_folder);
}

// Returns the path of a table's file, or an empty string when there is none. A name without an
// ending gets .DB, and when that exact spelling is missing, the folder is searched without regard
// to case: orders asks for orders.DB and can find Orders.db. A name with a slash is refused, so
// only files directly in the folder are found.
QString Connection::findTableFile(const QString& name) const
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String("..") || name == QLatin1String("."))
        return QString();
    const QString wanted = QFileInfo(name).suffix().isEmpty() ? name + QStringLiteral(".DB") : name;
    const QDir dir(m_folder);
    const QString exact = dir.filePath(wanted);
    if (QFileInfo(exact).isFile())
        return exact;
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString& entry : entries)
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return QString();
}

// The pointer stays good while more files are attached, because the vector holds its schemas by
// unique_ptr, but not after detach or makeRoom has dropped the entry.
Connection::Schema* Connection::schemaNamed(const QString& name)
{
    for (auto& s : m_schemas)
        if (s->name.compare(name, Qt::CaseInsensitive) == 0)
            return s.get();
    return nullptr;
}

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

// Looks at the 100-byte header before SQLite does, so that a foreign or shortened file gets a
// clear message. Page size bytes 10 00 mean 4096; with 3 pages the file needs 12288 bytes, and one
// of 8192 is reported as cut short.
void Connection::checkTableFile(const Schema& schema)
{
    QFile f(schema.path);
    if (!f.open(QIODevice::ReadOnly))
        engineError(QStringLiteral("Cannot open the table file: %1. File: %2").arg(f.errorString(), schema.path));
    const QByteArray head = f.read(100);
    const qint64 size = f.size();
    if (head.size() < 100 || !head.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        engineError(QStringLiteral("The file is not a table file. File: %1").arg(schema.path));
    auto be32 = [&](int at) {
        return (quint32(uchar(head[at])) << 24) | (quint32(uchar(head[at + 1])) << 16) |
               (quint32(uchar(head[at + 2])) << 8) | quint32(uchar(head[at + 3]));
    };
    quint32 pageSize = (quint32(uchar(head[16])) << 8) | quint32(uchar(head[17]));
    if (pageSize == 1)
        pageSize = 65536;
    const quint32 pages = be32(28);
    // The page count is believed only when the change counter at 24 equals the copy at 92; a
    // writer that does not maintain the count leaves them different.
    const bool sizeValid = be32(24) == be32(92) && pages > 0;
    // With a journal or write-ahead log beside it, the file may rightly be shorter than its header
    // says until SQLite has recovered it, so its size is not judged then.
    const bool hotJournal = QFileInfo::exists(schema.path + QStringLiteral("-journal")) ||
                            QFileInfo::exists(schema.path + QStringLiteral("-wal"));
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0)
        engineError(QStringLiteral("The table file is damaged. File: %1").arg(schema.path));
    if (sizeValid && !hotJournal && size < qint64(pages) * pageSize)
        engineError(QStringLiteral("The table file is cut short or damaged. File: %1").arg(schema.path));
}

// Counts the results that read each schema, so that makeRoom leaves their files attached; the
// ResultSet destructor gives the count back. Names that are not attached are passed over.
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

// Run just before an attach, it keeps the number of files at nine or fewer by dropping the first
// free one in the order of attaching. Unwritten changes, open results and names pinned by
// attachTable or prepareCreate keep a file in place.
void Connection::makeRoom()
{
    // SQLite attaches at most ten files to one connection; let go of a file that no
    // open result reads any more.
    if (m_schemas.size() < 9)
        return;
    for (auto it = m_schemas.begin(); it != m_schemas.end(); ++it) {
        Schema& s = **it;
        if (s.dirty || s.users > 0 || m_pinned.contains(s.name, Qt::CaseInsensitive))
            continue;
        Statement detachStmt(m_db, "DETACH DATABASE ?1");
        detachStmt.bind(1, s.name);
        // Stepped directly and not through step(), because a refusal is no error here: the next
        // file is tried instead.
        if (sqlite3_step(detachStmt.get()) == SQLITE_DONE) {
            if (!s.key.isEmpty())
                sodium_memzero(s.key.data(), size_t(s.key.size()));
            m_schemas.erase(it);
            return;
        }
    }
    engineError(QStringLiteral("Too many table files are open at once; close a table first"));
}

// The changes in a protected image would go with it, so a caller has to flush first, as
// attachTable does.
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

// The schema bears the file's base name, so Orders.DB is reached as Orders. For a protected table
// already attached, the session must still hold a password that yields its key; if not, changes
// are saved, the file is detached, and the attach below looks for a password again.
Connection::Schema& Connection::attachTable(const QString& name, bool readOnly)
{
    const QString base = QFileInfo(name).completeBaseName().isEmpty() ? name : QFileInfo(name).completeBaseName();
    if (Schema* existing = schemaNamed(base)) {
        // Pinned so that makeRoom, run for a further table, does not drop this one.
        if (!m_pinned.contains(existing->name, Qt::CaseInsensitive))
            m_pinned << existing->name;
        if (!existing->isProtected)
            return *existing;
        // The key must still come from a password of the session.
        Session& session = Session::defaultSession();
        for (const QByteArray& pw : session.passwordBytes())
            if (session.cachedKey(existing->salt, pw) == existing->key)
                return *existing;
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
    // The folder has to be writable too, since SQLite keeps its journal beside the table file.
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

// Attaches the file itself, so SQLite writes changes straight to it. The file must hold a table
// with its own base name; otherwise it is detached again.
void Connection::attachPlain(Schema& schema)
{
    checkTableFile(schema);
    {
        Statement attach(m_db, "ATTACH DATABASE ?1 AS ?2");
        attach.bind(1, fileUri(schema.path, schema.readOnly ? "ro" : "rw"));
        attach.bind(2, schema.name);
        try {
            attach.step();
        } catch (const EDBEngineError& e) {
            engineError(e.message() + QStringLiteral(". File: ") + schema.path);
        }
    }
    try {
        Statement check(m_db, "SELECT count(*) FROM " + quoteIdent(schema.name).toUtf8() +
                                  ".sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE");
        check.bind(1, schema.name);
        check.step();
        const int found = sqlite3_column_int(check.get(), 0);
        if (found == 0)
            engineError(QStringLiteral("The file holds no table named %1. File: %2").arg(schema.name, schema.path));
        if (!schema.readOnly) {
            // FULL makes SQLite wait for the disk at each commit, so that a committed row does not
            // rest on the system's cache alone.
            Statement sync(m_db, "PRAGMA " + quoteIdent(schema.name).toUtf8() + ".synchronous = FULL");
            sync.step();
        }
    } catch (const EDBEngineError& e) {
        // The statements of the try block are finalized by now; one still open could make DETACH
        // fail because the database is locked.
        Statement detachStmt(m_db, "DETACH DATABASE ?1");
        detachStmt.bind(1, schema.name);
        sqlite3_step(detachStmt.get());
        if (e.message().contains(QStringLiteral("File: ")))
            throw;
        engineError(e.message() + QStringLiteral(". File: ") + schema.path);
    }
}

// Finds a key, decrypts the whole file and hands the image to SQLite as an in-memory database.
// Later changes therefore touch only that image until flushProtected runs.
void Connection::attachProtected(Schema& schema)
{
    using namespace protectedtable;
    Session& session = Session::defaultSession();
    const Header header = readHeader(schema.path);
    QByteArray key;
    // Each round tries the session's passwords until one fits, then asks for another, which the
    // next round finds. Derived keys are cached by salt and password, so earlier misses need not
    // be derived again. A false from askPassword ends the search with an error.
    for (;;) {
        for (const QByteArray& pw : session.passwordBytes()) {
            QByteArray candidate = session.cachedKey(header.salt, pw);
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
        Statement attach(m_db, "ATTACH DATABASE ':memory:' AS ?1");
        attach.bind(1, schema.name);
        attach.step();
    }
    // Must come from SQLite's own allocator, because the flags below let SQLite enlarge and free
    // the buffer; it also frees it when sqlite3_deserialize fails.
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

// Finds the files a statement may need without parsing it: a word or quoted name counts when the
// folder has a file of that name ending in .db, in upper or lower case. SELECT id FROM orders thus
// attaches Orders.DB. Text in single quotes is not taken for a table.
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
        if (!listed) {
            entries = QDir(m_folder).entryList(QDir::Files | QDir::Hidden);
            listed = true;
        }
        const QString wanted = tok.text + QStringLiteral(".db");
        for (const QString& entry : entries) {
            if (entry.compare(wanted, Qt::CaseInsensitive) == 0) {
                attachTable(entry);
                break;
            }
        }
    }
}

// Gives a new table a file of its own. Without a schema name the table would land in the in-memory
// main database and vanish with the connection, so CREATE TABLE Orders (id) becomes CREATE TABLE
// "Orders"."Orders" (id). Other statements, temporary tables and names that already have a schema
// come back unchanged. The path goes into created only when a new file was attached.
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
            if (created)
                *created = newPath;
            Statement sync(m_db, "PRAGMA " + quoteIdent(name).toUtf8() + ".synchronous = FULL");
            sync.step();
        }
    }
    return sql.left(nameTok.begin) + quoteIdent(schema->name) + QLatin1Char('.') + quoteIdent(name) +
           sql.mid(nameTok.end);
}

// A protected table that the statement only reads is marked too: that costs a needless save, while
// a missed mark would lose a change. Plain files need none, as SQLite writes them itself.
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

// Writes each changed image back as a whole encrypted file. During a transaction it does nothing,
// as the image would contain changes that may yet be rolled back; the marks stay for a later call.
// An error ends the loop and leaves the tables after it marked.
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
        // With flags 0 SQLite returns a copy that belongs to the caller, hence the free. It holds
        // the table unencrypted, so it is zeroed first.
        unsigned char* data = sqlite3_serialize(m_db, schemaName.constData(), &size, 0);
        if (!data)
            engineError(QStringLiteral("Out of memory. File: %1").arg(s->path));
        QByteArray image(reinterpret_cast<const char*>(data), qsizetype(size));
        sodium_memzero(data, size_t(size));
        sqlite3_free(data);
        try {
            // The present file's header is reused because its salt belongs to s->key; the same
            // password then still opens the file.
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
                    sqlite3_deserialize(m_db, schemaName.constData(), buffer, sqlite3_int64(stored.size()),
                                        sqlite3_int64(stored.size()),
                                        SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
                }
                sodium_memzero(stored.data(), size_t(stored.size()));
            } catch (const Exception&) {
                // The file cannot be read either; the write's own failure is the one to report.
            }
            throw;
        }
        sodium_memzero(image.data(), size_t(image.size()));
        s->dirty = false;
    }
}

// --- ResultSet ---

ResultSet::~ResultSet()
{
    if (connection)
        connection->release(usedSchemas);
}

namespace {
// A packed row is its cells one after another, each led by a tag byte: NULL is the tag alone, a
// number adds 8 bytes, text and blobs add a 4-byte length and their data. The text abc takes 1 + 4
// + 3 = 8 bytes.
enum : char { TagNull = 0, TagInt = 1, TagReal = 2, TagText = 3, TagBlob = 4 };

// A row carries no table of offsets, so reaching slot 5 takes five such steps. The length is read
// with memcpy because it may lie at an unaligned address.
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

void ResultSet::appendStored(sqlite3_stmt* stmt, int firstColumn, qint64 rowid)
{
    rows.push_back({rowid, packCells(stmt, firstColumn)});
}

void ResultSet::replaceStored(int row, sqlite3_stmt* stmt, int firstColumn)
{
    // The old cells stay in their chunk unused until the result closes.
    rows[size_t(row)].cells = packCells(stmt, firstColumn);
}

qsizetype ResultSet::storeBytes() const
{
    return arena.bytes() + rows.bytes();
}

// For a row of 7, abc and NULL, the first pass finds 9 + 8 + 1 = 18 bytes and the second fills
// them in the same order.
const char* ResultSet::packCells(sqlite3_stmt* stmt, int firstColumn)
{
    // One pass to size the row, one to copy it: the arena grows once per row at most.
    int types[64];
    const int n = storedCount;
    qsizetype need = 0;
    for (int s = 0; s < n; ++s) {
        const int t = sqlite3_column_type(stmt, firstColumn + s);
        if (s < 64)
            types[s] = t;
        need += (t == SQLITE_NULL)                           ? 1
                : (t == SQLITE_INTEGER || t == SQLITE_FLOAT) ? 9
                                                             : 5 + sqlite3_column_bytes(stmt, firstColumn + s);
    }
    char* const cells = arena.grow(need);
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
            const void* data = sqlite3_column_blob(stmt, col);
            const quint32 len = quint32(sqlite3_column_bytes(stmt, col));
            *p++ = TagBlob;
            std::memcpy(p, &len, 4);
            // SQLite gives a null pointer for an empty blob, which memcpy must not receive.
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

// Hands out n bytes from the chunk being filled. Chunks are not moved or enlarged, so the cell
// pointers held by rows stay valid as the result grows.
char* ResultSet::Arena::grow(qsizetype n)
{
    if (m_end - m_at >= n) {
        char* at = m_at;
        m_at += n;
        return at;
    }
    // Chunks double with the result up to the largest size, so that a small result
    // takes little and a large one wastes at most the tail of each chunk.
    const qsizetype chunk = std::clamp(m_bytes, FirstChunk, LargestChunk);
    // Because larger rows go elsewhere, opening a new chunk abandons less free room in the old one
    // than a quarter of the new chunk's size.
    if (n > chunk / 4) {
        // A row of its own: the chunk being filled keeps its free room for the next rows.
        m_chunks.emplace_back(new char[size_t(n)]);
        m_bytes += n;
        return m_chunks.back().get();
    }
    m_chunks.emplace_back(new char[size_t(chunk)]);
    m_bytes += chunk;
    m_at = m_chunks.back().get() + n;
    m_end = m_chunks.back().get() + chunk;
    return m_chunks.back().get();
}

// Rows lie in blocks of BlockRows, a power of two, so a shift gives the block and a mask the place
// in it. The first block grows to 16, 32 and so on, while later blocks are made at full size.
void ResultSet::RowIndex::push_back(Row row)
{
    const size_t block = m_size >> BlockShift;
    const size_t slot = m_size & (BlockRows - 1);
    if (block == 0 && slot == m_firstCapacity) {
        // The first block grows by doubling up to the block size: the only copy there
        // is, of at most one block.
        const size_t bigger = std::min(std::max<size_t>(m_firstCapacity * 2, 16), BlockRows);
        std::unique_ptr<Row[]> grown(new Row[bigger]);
        if (m_size)
            std::copy(m_blocks[0].get(), m_blocks[0].get() + m_size, grown.get());
        if (m_blocks.empty())
            m_blocks.push_back(std::move(grown));
        else
            m_blocks[0] = std::move(grown);
        m_firstCapacity = bigger;
    } else if (block > 0 && slot == 0 && block == m_blocks.size()) {
        m_blocks.emplace_back(new Row[BlockRows]);
    }
    (*this)[m_size++] = row;
}

void ResultSet::RowIndex::insert(size_t at, Row row)
{
    if (at >= m_size) {
        push_back(row);
        return;
    }
    push_back(Row{});
    // Places at+1..size-1 take the rows before them, block by block from the end;
    // the first place of a block takes the last row of the block before.
    size_t j = m_size - 1; // the highest place still to fill
    // Were a block 4 rows, inserting x at 1 into a b c d e would go so: e moves to place 5 and d
    // crosses into place 4, then c moves to 3 and b to 2, and x fills place 1, giving a x b c d e.
    while (j > at) {
        const size_t start = j & ~(BlockRows - 1);
        Row* const block = m_blocks[j >> BlockShift].get();
        const size_t lo = std::max(start, at + 1);
        std::copy_backward(block + (lo - start), block + (j - start), block + (j - start) + 1);
        block[lo - start] = (*this)[lo - 1];
        j = lo - 1;
    }
    (*this)[at] = row;
}

void ResultSet::RowIndex::erase(size_t at)
{
    if (at >= m_size)
        return;
    // Places at..size-2 take the rows after them, block by block; the last place of a
    // block takes the first row of the block after.
    size_t j = at; // the lowest place still to fill
    // Were a block 4 rows, erasing place 1 of a b c d e f would go so: c and d move down, e
    // crosses into place 3, then f takes place 4. The last place is left over and goes with the
    // smaller m_size.
    while (j + 1 < m_size) {
        const size_t start = j & ~(BlockRows - 1);
        Row* const block = m_blocks[j >> BlockShift].get();
        const size_t hi = std::min(start + BlockRows - 1, m_size - 2);
        std::copy(block + (j + 1 - start), block + (hi + 1 - start), block + (j - start));
        block[hi - start] = (*this)[hi + 1];
        j = hi + 1;
    }
    --m_size;
    // A block left empty at the end is given back; the first block stays.
    if (m_blocks.size() > 1 && m_size <= (m_blocks.size() - 1) * BlockRows)
        m_blocks.pop_back();
}

qsizetype ResultSet::RowIndex::bytes() const
{
    const size_t blocks = m_blocks.empty() ? 0 : m_firstCapacity + (m_blocks.size() - 1) * BlockRows;
    return qsizetype(blocks * sizeof(Row) + m_blocks.capacity() * sizeof(m_blocks[0]));
}

// Points into the packed row and copies nothing; the bytes have no closing NUL and last only as
// long as the arena. False means that the cell is not text, and data and size are then left
// untouched.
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

// Copies text and blobs out of the arena, so the value may outlive the result. NULL comes back as
// an invalid QVariant.
QVariant ResultSet::storedValue(int row, int slot) const
{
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
        return QVariant(QByteArray(p + 5, qsizetype(len)));
    }
    default: {
        quint32 len;
        std::memcpy(&len, p + 1, 4);
        return QVariant(QString::fromUtf8(p + 5, qsizetype(len)));
    }
    }
}

// The key must be folded already; the text is folded while it is read, and the first difference
// ends the work. With the key iv, Ivan matches as a prefix but not in full, as i stops at 2 of 4
// bytes. An empty key fits any text as a prefix, otherwise only an empty one.
bool utf8FoldedEquals(const char* text, int size, const std::u32string& foldedKey, bool prefix)
{
    const auto* t = reinterpret_cast<const unsigned char*>(text);
    int i = 0;
    for (char32_t want : foldedKey) {
        if (i >= size)
            return false;
        if (nextChar(t, size, i) != want)
            return false;
    }
    return prefix || i == size;
}

} // namespace lv
