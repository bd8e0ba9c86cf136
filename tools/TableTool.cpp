/*
 * Creates the program's SQLite tables, fills them with sample data and writes the configuration
 * that points to them. createSample is the full path: it reads the dictionary, has createTables
 * make the empty files, inserts the rows through short-lived Db connections, puts a password on
 * the word table and writes the configuration last. createTables and writeConfig can also be used
 * on their own. Errors found here are thrown as Failure, and once creation has begun, the files
 * made so far are removed before an error leaves.
 */
#include "TableTool.h"

#include "db/ProtectedTable.h"
#include "os/CodePage1254.h"
#include "os/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sodium.h>
#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tabletool {

// One file per table; the list drives both the check for existing files and the creation in
// createTables. The address column Not needs its quotes because NOT is an SQL keyword.
const std::vector<TableDef>& tableDefs()
{
    static const std::vector<TableDef> defs = {
        {"notbook.DB", "CREATE TABLE notbook (Category VARCHAR(30), Question VARCHAR(100), Answer TEXT)"},
        {"English.DB", "CREATE TABLE English (Ing VARCHAR(60), Tur VARCHAR(200))"},
        {"URL.DB", "CREATE TABLE URL (URL VARCHAR(255))"},
        {"Urltext.db", "CREATE TABLE Urltext (URL VARCHAR(255), Aciklama VARCHAR(255))"},
        {"Temp.DB", "CREATE TABLE Temp (Ad VARCHAR(60), Deger VARCHAR(255))"},
        {"address.DB",
         "CREATE TABLE address (Name VARCHAR(45), SiraNo INTEGER PRIMARY KEY AUTOINCREMENT, Company VARCHAR(45), "
         "Address1 VARCHAR(45), Address2 VARCHAR(45), EMail VARCHAR(35), Zipkod VARCHAR(12), City VARCHAR(30), "
         "Country VARCHAR(30), HomeTel VARCHAR(20), WorkTel VARCHAR(20), GSM VARCHAR(20), Fax VARCHAR(20), "
         "\"Not\" MEMO TEXT(100), Category VARCHAR(30))"},
    };
    return defs;
}

namespace {

// Holds one connection for its lifetime. Closing it while a transaction is open makes SQLite roll
// back, which is what undoes a failed insert.
class Db
{
public:
    explicit Db(const QString& path)
    {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK)
            throw Failure(QStringLiteral("cannot create %1: %2").arg(path, QString::fromUtf8(sqlite3_errmsg(m_db))));
    }
    ~Db() { sqlite3_close(m_db); }
    void exec(const char* sql)
    {
        char* err = nullptr;
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
            // SQLite allocated this message, so it is copied and then freed before the throw.
            const QString text = QString::fromUtf8(err);
            sqlite3_free(err);
            throw Failure(text);
        }
    }
    // Inserts rows of text values in one transaction.
    void insert(const char* sql, const std::vector<QStringList>& rows)
    {
        // One transaction makes the rows all or nothing and spares a disk sync per row, which
        // counts when a whole dictionary goes in.
        exec("BEGIN");
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr) != SQLITE_OK)
            throw Failure(QString::fromUtf8(sqlite3_errmsg(m_db)));
        for (const QStringList& row : rows) {
            for (int i = 0; i < row.size(); ++i) {
                // This buffer dies at the end of each pass, before the statement runs, so
                // SQLITE_TRANSIENT has SQLite take its own copy.
                const QByteArray v = row[i].toUtf8();
                // A null QString is stored as SQL NULL, while an empty one that is not null is
                // stored as empty text. Parameters count from 1, hence i + 1.
                if (row[i].isNull())
                    sqlite3_bind_null(st, i + 1);
                else
                    sqlite3_bind_text(st, i + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
            }
            if (sqlite3_step(st) != SQLITE_DONE) {
                const QString text = QString::fromUtf8(sqlite3_errmsg(m_db));
                // sqlite3_close refuses a connection that still has an unfinalized statement, so
                // the statement has to go before the throw unwinds to the destructor.
                sqlite3_finalize(st);
                throw Failure(text);
            }
            // The reset keeps the bound values, so a row must give a value for each parameter; a
            // shorter row would repeat values from the one before.
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        exec("COMMIT");
    }

private:
    sqlite3* m_db = nullptr;
};

void writePrivateFile(const QString& path, const QByteArray& bytes)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        throw Failure(QStringLiteral("cannot create the folder %1").arg(info.absolutePath()));
    // The temporary file sits in the target's own folder because rename cannot cross file systems.
    // mkstemp replaces the X characters in place, so tmpl holds the real name afterwards.
    QByteArray tmpl =
        QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    const int fd = ::mkstemp(tmpl.data()); // mode 0600 from the start
    if (fd < 0)
        throw Failure(QStringLiteral("cannot write %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    const char* p = bytes.constData();
    size_t left = size_t(bytes.size());
    bool ok = ::fchmod(fd, 0600) == 0;
    // write may take fewer bytes than asked or be interrupted by a signal, so the loop carries on
    // from where it stopped.
    while (ok && left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        p += n;
        left -= size_t(n);
    }
    // The data is synced before the rename, so the final name does not come to point at content
    // still unwritten. On the next line close stands left of the && so that it runs even after an
    // error.
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    // rename swaps the file in at one stroke: a reader finds either the old content or the
    // complete new one. On failure an existing target stays as it was.
    if (!ok || ::rename(tmpl.constData(), QFile::encodeName(path).constData()) != 0) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        ::unlink(tmpl.constData());
        throw Failure(QStringLiteral("cannot write %1: %2").arg(path, why));
    }
}

QString rtfEscape(const QString& text)
{
    QString out;
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += QLatin1Char('\\');
            out += ch;
        } else if (c < 0x80) {
            out += ch;
        } else {
            const int b = lv::toCp1254(c);
            if (b >= 0)
                out += QStringLiteral("\\'%1").arg(b, 2, 16, QLatin1Char('0'));
            else
                out += QStringLiteral("\\u%1?").arg(int(qint16(c)));
        }
    }
    return out;
}

// **bold**, //italic//, __underlined__ inside one paragraph.
QString rtfInline(const QString& line)
{
    QString out;
    bool bold = false, italic = false, underline = false;
    QString run;
    // The text gathered so far has to be escaped and written before a control word is added, or
    // the new style would begin too early.
    auto flush = [&]() {
        out += rtfEscape(run);
        run.clear();
    };
    for (qsizetype i = 0; i < line.size(); ++i) {
        // At the last character this view is only one character long and matches no marker, so a
        // lone asterisk or slash there stays text.
        const QStringView two = QStringView(line).mid(i, 2);
        if (two == u"**") {
            flush();
            bold = !bold;
            out += bold ? QStringLiteral("\\b ") : QStringLiteral("\\b0 ");
            ++i;
        } else if (two == u"//") {
            flush();
            italic = !italic;
            out += italic ? QStringLiteral("\\i ") : QStringLiteral("\\i0 ");
            ++i;
        } else if (two == u"__") {
            flush();
            underline = !underline;
            out += underline ? QStringLiteral("\\ul ") : QStringLiteral("\\ulnone ");
            ++i;
        } else {
            run += line[i];
        }
    }
    flush();
    return out;
}

} // namespace

QByteArray rtfBody(const QString& markup)
{
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1254\\deff0{\\fonttbl{\\f0\\fcharset162 Verdana;}}"
                                 "{\\colortbl ;\\red0\\green0\\blue128;}\\viewkind4\\uc1\\pard\\f0\\fs20 ");
    for (const QString& line : markup.split(QLatin1Char('\n'))) {
        // A heading bypasses rtfInline. It switches colour, bold and size on and sets them back
        // before its paragraph ends, so the next line starts in the body style.
        if (line.startsWith(QStringLiteral("# ")))
            rtf +=
                QStringLiteral("\\cf1\\b\\fs24 ") + rtfEscape(line.mid(2)) + QStringLiteral("\\cf0\\b0\\fs20\\par\n");
        else
            rtf += rtfInline(line) + QStringLiteral("\\par\n");
    }
    rtf += QLatin1Char('}');
    return rtf.toLatin1(); // every byte above is ASCII by now
}

QStringList createTables(const QString& folder)
{
    if (!QDir().mkpath(folder))
        throw Failure(QStringLiteral("cannot create the folder %1").arg(folder));
    const QDir dir(folder);
    const QStringList entries = dir.entryList(QDir::Files);
    // All names are checked before the first file is made, so a refusal leaves the existing files
    // alone. Case is ignored: an english.db blocks English.DB even where the file system would
    // allow both.
    for (const TableDef& def : tableDefs())
        for (const QString& e : entries)
            if (e.compare(QLatin1String(def.file), Qt::CaseInsensitive) == 0)
                throw Failure(QStringLiteral("%1 exists already; nothing was changed").arg(dir.filePath(e)));
    QStringList created;
    try {
        for (const TableDef& def : tableDefs()) {
            const QString path = dir.filePath(QLatin1String(def.file));
            // Noted before the file is opened, so that a file left behind by a failed create is
            // removed too.
            created << path;
            Db db(path);
            db.exec(def.create);
        }
    } catch (...) {
        // Unwinding has already closed the connection. Only the files of this call are deleted;
        // the folder stays, even if it was made above.
        for (const QString& p : created)
            QFile::remove(p);
        throw;
    }
    return created;
}

// Writes the whole file anew, so with replace set nothing of an older configuration survives. The
// folder is stored as an absolute path, which keeps it independent of the reader's working
// directory. An empty password leaves out the [Lorvessa] section altogether.
void writeConfig(const QString& configPath, const QString& alias, const QString& folder,
                 const QString& wordTablePassword, bool replace)
{
    if (!replace && QFileInfo::exists(configPath))
        throw Failure(QStringLiteral("%1 exists already; nothing was changed").arg(configPath));
    QByteArray text = "; The database engine's configuration of My Lorvessa.\n[Aliases]\n";
    text += alias.toUtf8() + '=' + QDir(folder).absolutePath().toUtf8() + '\n';
    if (!wordTablePassword.isEmpty())
        text += "\n[Lorvessa]\nWordTablePassword=" + wordTablePassword.toUtf8() + '\n';
    writePrivateFile(configPath, text);
}

// Returns the new password of the word table, which the configuration holds as well.
QString createSample(const QString& folder, const QString& configPath, const QString& dictPrefix)
{
    if (QFileInfo::exists(configPath))
        throw Failure(QStringLiteral("%1 exists already; nothing was changed").arg(configPath));
    // Everything that can fail on input is read before anything is written.
    const std::vector<WordPair> words =
        readDictionary(dictPrefix + QStringLiteral(".index"), dictPrefix + QStringLiteral(".dict.dz"));
    // randombytes_uniform below needs the library started. A repeated call returns 1, so only a
    // negative result is an error.
    if (sodium_init() < 0)
        throw Failure(QStringLiteral("cannot start the encryption library"));
    QStringList created;
    try {
        // createTables removes its own files when it fails, so this block only has to extend the
        // message.
        created = createTables(folder);
    } catch (const Failure& e) {
        // A bank from before without its configuration: it is kept, and can be configured.
        throw Failure(QString::fromStdString(e.what()) +
                      QStringLiteral(" (to use the existing tables, write a configuration with: lorvessa-tables "
                                     "config --folder %1 --config %2)")
                          .arg(folder, configPath));
    }
    const QDir dir(folder);
    try {
        {
            std::vector<QStringList> rows;
            // The RTF is pure ASCII, so the step through Latin-1 loses nothing.
            for (const Note& n : sampleNotes())
                rows.push_back({n.category, n.question, QString::fromLatin1(rtfBody(n.markup))});
            // The temporary Db closes at the end of this statement, so no connection stays open
            // between the tables.
            Db(dir.filePath(QStringLiteral("notbook.DB")))
                .insert("INSERT INTO notbook (Category, Question, Answer) VALUES (?1, ?2, ?3)", rows);
        }
        {
            std::vector<QStringList> rows;
            rows.reserve(words.size());
            for (const WordPair& w : words)
                rows.push_back({w.english, w.turkish});
            Db(dir.filePath(QStringLiteral("English.DB")))
                .insert("INSERT INTO English (Ing, Tur) VALUES (?1, ?2)", rows);
        }
        const std::vector<QStringList> sites = {
            {QStringLiteral("https://www.tdk.gov.tr"), QStringLiteral("Türk Dil Kurumu: Güncel Türkçe Sözlük")},
            {QStringLiteral("https://tr.wikipedia.org"), QStringLiteral("Özgür ansiklopedi Vikipedi, Türkçe")},
            {QStringLiteral("https://www.mgm.gov.tr"), QStringLiteral("Meteoroloji Genel Müdürlüğü: hava durumu")},
            {QStringLiteral("https://www.ktb.gov.tr"), QStringLiteral("Kültür ve Turizm Bakanlığı")},
            {QStringLiteral("https://www.debian.org"), QStringLiteral("Debian işletim sistemi")},
            {QStringLiteral("https://www.qt.io"), QStringLiteral("Qt uygulama çatısı")},
        };
        {
            std::vector<QStringList> urls;
            // URL.DB gets the addresses alone, Urltext.db the addresses with their descriptions.
            // Temp.DB is created but gets no rows.
            for (const QStringList& s : sites)
                urls.push_back({s[0]});
            Db(dir.filePath(QStringLiteral("URL.DB"))).insert("INSERT INTO URL (URL) VALUES (?1)", urls);
            Db(dir.filePath(QStringLiteral("Urltext.db")))
                .insert("INSERT INTO Urltext (URL, Aciklama) VALUES (?1, ?2)", sites);
        }
        {
            // Fourteen values per person, in the order of the columns named in the insert. SiraNo
            // is not among them, as SQLite numbers the rows itself; QString() marks a missing
            // field and is stored as NULL.
            const std::vector<QStringList> people = {
                {QStringLiteral("Ayşe Yılmaz"), QStringLiteral("Yılmaz Mimarlık"), QStringLiteral("Çiçek Sokak No: 12"),
                 QStringLiteral("Kadıköy"), QStringLiteral("ayse@example.com"), QStringLiteral("34710"),
                 QStringLiteral("İstanbul"), QStringLiteral("Türkiye"), QStringLiteral("0216 555 01 01"),
                 QStringLiteral("0216 555 01 02"), QStringLiteral("0532 555 01 03"), QString(),
                 QStringLiteral("Eski sınıf arkadaşı"), QStringLiteral("Arkadaş")},
                {QStringLiteral("Mehmet Öztürk"), QStringLiteral("Öztürk Kitabevi"),
                 QStringLiteral("Atatürk Bulvarı 45/3"), QStringLiteral("Kızılay"),
                 QStringLiteral("mehmet@example.com"), QStringLiteral("06420"), QStringLiteral("Ankara"),
                 QStringLiteral("Türkiye"), QString(), QStringLiteral("0312 555 02 02"),
                 QStringLiteral("0533 555 02 03"), QStringLiteral("0312 555 02 04"),
                 QStringLiteral("Kitap siparişleri"), QStringLiteral("İş")},
                {QStringLiteral("Zeynep Şahin"), QString(), QStringLiteral("Kordon Boyu 8"), QStringLiteral("Alsancak"),
                 QStringLiteral("zeynep@example.org"), QStringLiteral("35220"), QStringLiteral("İzmir"),
                 QStringLiteral("Türkiye"), QStringLiteral("0232 555 03 01"), QString(),
                 QStringLiteral("0535 555 03 03"), QString(), QString(), QStringLiteral("Aile")},
                {QStringLiteral("Hans Becker"), QStringLiteral("Becker Verlag"), QStringLiteral("Gartenstraße 7"),
                 QString(), QStringLiteral("hans@example.de"), QStringLiteral("10115"), QStringLiteral("Berlin"),
                 QStringLiteral("Almanya"), QString(), QStringLiteral("+49 30 555 04 02"), QString(),
                 QStringLiteral("+49 30 555 04 04"), QStringLiteral("Çeviri işleri"), QStringLiteral("İş")},
                {QStringLiteral("Emre Doğan"), QStringLiteral("Doğan Yazılım"), QStringLiteral("Üniversite Caddesi 21"),
                 QStringLiteral("Nilüfer"), QStringLiteral("emre@example.net"), QStringLiteral("16110"),
                 QStringLiteral("Bursa"), QStringLiteral("Türkiye"), QString(), QStringLiteral("0224 555 05 02"),
                 QStringLiteral("0536 555 05 03"), QString(), QStringLiteral("Bilgisayar bakımı"),
                 QStringLiteral("İş")},
            };
            Db(dir.filePath(QStringLiteral("address.DB")))
                .insert(
                    "INSERT INTO address (Name, Company, Address1, Address2, EMail, Zipkod, City, Country, HomeTel, "
                    "WorkTel, GSM, Fax, \"Not\", Category) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, "
                    "?12, ?13, ?14)",
                    people);
        }
        // The number is drawn evenly from 0 to 9999 and padded to four digits: 7 becomes "0007".
        const QString password = QString::asprintf("%04u", unsigned(randombytes_uniform(10000)));
        // Db has no means to pass a password, so the words go in first and the protection follows
        // once that connection is closed.
        lv::protectedtable::protectFile(dir.filePath(QStringLiteral("English.DB")), password);
        // Written last, so no configuration appears for a sample that failed half way. Passing
        // false checks once more that none has turned up since the start.
        writeConfig(configPath, QStringLiteral("Tolvane"), folder, password, false);
        return password;
    } catch (const lv::Exception& e) {
        // The library's own exception type is turned into Failure after the same cleanup; the
        // handler below passes other exceptions on unchanged.
        for (const QString& p : created)
            QFile::remove(p);
        throw Failure(e.message());
    } catch (...) {
        for (const QString& p : created)
            QFile::remove(p);
        throw;
    }
}

} // namespace tabletool
