#include "BlockingFiles.h"

#include "db/ProtectedTable.h"
#include "db/Query.h"
#include "db/Session.h"
#include "db/Table.h"
#include "os/Exception.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/stat.h>

using namespace lv;

namespace {

struct Run
{
    int code;
    QString out;
    QString err;
};

Run tool(const QStringList& args, const QByteArray& input = QByteArray())
{
    QProcess p;
    p.start(QStringLiteral(TABLE_TOOL), args);
    p.waitForStarted();
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

class TestTableTool : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { Session::defaultSession().reset(); }

    // As the README's run command does it on a fresh machine.
    void sampleBankOpensAsTheMainWindowOpensIt()
    {
        QTemporaryDir home;
        const QString folder = home.filePath(QStringLiteral("share/lorvessa/Tolvane"));
        const QString config = home.filePath(QStringLiteral("config/lorvessa/dbengine.ini"));
        const Run r =
            tool({QStringLiteral("sample"), QStringLiteral("--folder"), folder, QStringLiteral("--config"), config});
        QVERIFY2(r.code == 0, qPrintable(r.err));

        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(config).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), 0600);
        Session& session = Session::defaultSession();
        session.setConfigFile(config);
        const QString password = session.wordTablePassword();
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9]{4}$")).match(password).hasMatch());
        QVERIFY(!r.out.contains(password));
        QVERIFY(protectedtable::isProtected(QDir(folder).filePath(QStringLiteral("English.DB"))));

        // The order of the main window: notes, word table, web addresses, Urltext.
        Query notes;
        notes.setObjectName(QStringLiteral("Query1"));
        notes.setDatabaseName(QStringLiteral("Tolvane"));
        notes.setRequestLive(true);
        notes.sql().add(QStringLiteral("select * from notbook"));
        notes.open();
        QVERIFY(notes.recordCount() >= 24);
        QVERIFY(notes.canModify());
        QSet<QString> categories;
        for (notes.first();; notes.next()) {
            categories.insert(notes.fieldByName(QStringLiteral("Category"))->asString());
            const QString body = notes.fieldByName(QStringLiteral("Answer"))->asString();
            QVERIFY(body.startsWith(QStringLiteral("{\\rtf1\\ansi\\ansicpg1254")));
            QVERIFY(body.contains(QStringLiteral("\\par")));
            if (notes.eof() || notes.recNo() == notes.recordCount())
                break;
        }
        QVERIFY(categories.size() >= 5);
        QVERIFY(notes.locate(QStringLiteral("question"), QStringLiteral("işik"),
                             LocateOption::CaseInsensitive | LocateOption::PartialKey));

        Table words;
        words.setObjectName(QStringLiteral("tbIng"));
        words.setDatabaseName(QStringLiteral("Tolvane"));
        words.setTableName(QStringLiteral("English.DB"));
        session.addPassword(password);
        words.open();
        QVERIFY(words.recordCount() > 10000);
        QVERIFY(words.locate(QStringLiteral("Ing"), QStringLiteral("house"), LocateOption::CaseInsensitive));
        QCOMPARE(words.fieldByName(QStringLiteral("Tur"))->asString(), QStringLiteral("ev, mesken, hane"));
        QVERIFY(!words.locate(QStringLiteral("Ing"), QStringLiteral("House"), {})); // headwords are lower case

        for (const QString& name : {QStringLiteral("URL.DB"), QStringLiteral("Urltext.db")}) {
            Table t;
            t.setDatabaseName(QStringLiteral("Tolvane"));
            t.setTableName(name);
            t.open();
            QVERIFY(t.recordCount() >= 5);
        }
        Table addresses;
        addresses.setDatabaseName(QStringLiteral("Tolvane"));
        addresses.setTableName(QStringLiteral("address"));
        addresses.open();
        QCOMPARE(addresses.fieldCount(), 15);
        QVERIFY(addresses.fieldByName(QStringLiteral("SiraNo"))->readOnly());
        QCOMPARE(addresses.fieldByName(QStringLiteral("Name"))->size(), 45);
        QCOMPARE(addresses.fieldByName(QStringLiteral("Not"))->size(), 100);
        QVERIFY(addresses.fieldByName(QStringLiteral("Not"))->isMemo());

        // A second run changes nothing.
        const Run again =
            tool({QStringLiteral("sample"), QStringLiteral("--folder"), folder, QStringLiteral("--config"), config});
        QCOMPARE(again.code, 1);
        QVERIFY(again.err.contains(QStringLiteral("exists already")));
        QCOMPARE(session.wordTablePassword(), password);
    }

    // Dictionary files that are a FIFO or lead to /dev/zero are refused at
    // once, and nothing is created.
    void dictionaryFilesThatAreNoRegularFilesAreRefused_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<bool>("fifo");
        QTest::newRow("index is a FIFO") << QStringLiteral(".index") << true;
        QTest::newRow("index leads to /dev/zero") << QStringLiteral(".index") << false;
        QTest::newRow("dictionary is a FIFO") << QStringLiteral(".dict.dz") << true;
        QTest::newRow("dictionary leads to /dev/zero") << QStringLiteral(".dict.dz") << false;
    }
    void dictionaryFilesThatAreNoRegularFilesAreRefused()
    {
        QFETCH(QString, which);
        QFETCH(bool, fifo);
        QTemporaryDir dir;
        const QString prefix = dir.filePath(QStringLiteral("eng-tur"));
        for (const QString& suffix : {QStringLiteral(".index"), QStringLiteral(".dict.dz")}) {
            QFile f(prefix + suffix);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const QString path = prefix + which;
        QVERIFY(QFile::remove(path));
        std::unique_ptr<lvtest::WatchedFifo> watched;
        if (fifo) {
            watched = std::make_unique<lvtest::WatchedFifo>(path);
            QVERIFY(watched->made());
        } else {
            QVERIFY(lvtest::linkToDevZero(path));
        }
        const QString folder = dir.filePath(QStringLiteral("Tolvane"));
        const QString config = dir.filePath(QStringLiteral("dbengine.ini"));
        const Run r = tool({QStringLiteral("sample"), QStringLiteral("--folder"), folder, QStringLiteral("--config"),
                            config, QStringLiteral("--dict"), prefix});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(path + QStringLiteral(" (not a regular file)")), qPrintable(r.err));
        QVERIFY(!QFileInfo::exists(folder));
        QVERIFY(!QFileInfo::exists(config));
        if (watched)
            QVERIFY(!watched->readerWaited());
    }

    void createRefusesExistingTables()
    {
        QTemporaryDir dir;
        QCOMPARE(tool({QStringLiteral("create"), QStringLiteral("--folder"), dir.path()}).code, 0);
        QStringList files = QDir(dir.path()).entryList(QDir::Files);
        files.sort(Qt::CaseInsensitive);
        QCOMPARE(files,
                 (QStringList{QStringLiteral("address.DB"), QStringLiteral("English.DB"), QStringLiteral("notbook.DB"),
                              QStringLiteral("Temp.DB"), QStringLiteral("URL.DB"), QStringLiteral("Urltext.db")}));
        const Run again = tool({QStringLiteral("create"), QStringLiteral("--folder"), dir.path()});
        QCOMPARE(again.code, 1);
        QVERIFY(again.err.contains(QStringLiteral("exists already")));
    }

    void protectAndUnprotect()
    {
        QTemporaryDir dir;
        QCOMPARE(tool({QStringLiteral("create"), QStringLiteral("--folder"), dir.path()}).code, 0);
        const QString config = dir.filePath(QStringLiteral("engine.ini"));
        Run r = tool({QStringLiteral("config"), QStringLiteral("--folder"), dir.path(), QStringLiteral("--config"),
                      config, QStringLiteral("--word-password-stdin")},
                     "0815\n");
        QVERIFY2(r.code == 0, qPrintable(r.err));
        r = tool({QStringLiteral("protect"), QStringLiteral("--folder"), dir.path(), QStringLiteral("--table"),
                  QStringLiteral("english"), QStringLiteral("--from-config"), config});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(protectedtable::isProtected(dir.filePath(QStringLiteral("English.DB"))));
        r = tool({QStringLiteral("unprotect"), QStringLiteral("--folder"), dir.path(), QStringLiteral("--table"),
                  QStringLiteral("English.DB"), QStringLiteral("--password-stdin")},
                 "1111\n");
        QCOMPARE(r.code, 1);
        QVERIFY(r.err.contains(QStringLiteral("Insufficient table rights")));
        QVERIFY(protectedtable::isProtected(dir.filePath(QStringLiteral("English.DB"))));
        r = tool({QStringLiteral("unprotect"), QStringLiteral("--folder"), dir.path(), QStringLiteral("--table"),
                  QStringLiteral("English.DB"), QStringLiteral("--password-stdin")},
                 "0815\n");
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(!protectedtable::isProtected(dir.filePath(QStringLiteral("English.DB"))));
        // The password never appears on a command line, and a bad one is refused.
        r = tool({QStringLiteral("config"), QStringLiteral("--folder"), dir.path(), QStringLiteral("--config"), config,
                  QStringLiteral("--word-password-stdin"), QStringLiteral("--replace")},
                 "12345\n");
        QCOMPARE(r.code, 1);
        r = tool({QStringLiteral("protect"), QStringLiteral("--folder"), dir.path(), QStringLiteral("--table"),
                  QStringLiteral("../x")});
        QCOMPARE(r.code, 1);
    }
};

QTEST_GUILESS_MAIN(TestTableTool)
#include "tst_tabletool.moc"
