/*
 * Runs the table tool as a child process and checks what it leaves on disk: exit code, messages,
 * file modes, table bytes and leftover temporary files. Small helpers start the tool, feed it the
 * password through standard input and inspect the folder; the tests then open the results through
 * the program's own Session, Query and Table classes. Two ways of running serve different needs:
 * one waits for the end and collects the output, the other leaves the tool running so that a test
 * can stop or kill it midway. Each test works in its own temporary folder, while the default
 * session is shared and is reset after each test.
 */
#include "BlockingFiles.h"
#include "SqliteFile.h"

#include "db/ProtectedTable.h"
#include "db/Query.h"
#include "db/Session.h"
#include "db/Table.h"
#include "os/Exception.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>

using namespace lv;

namespace {

// What one finished run of the tool gave back. The two streams stay apart because the tests look
// for refusals in the error text and, for the sample, check that the password is not in the normal
// output.
struct Run
{
    int code;
    QString out;
    QString err;
};

// Runs the tool to its end with `input` as its whole standard input. The returned values follow
// the order of Run's members, so reordering the struct would swap the streams without a compile
// error.
Run tool(const QStringList& args, const QByteArray& input = QByteArray())
{
    QProcess p;
    p.start(QStringLiteral(TABLE_TOOL), args);
    p.waitForStarted();
    p.write(input);
    // Closing the channel gives the tool an end of file after `input`; a tool that reads standard
    // input to its end would otherwise wait until the timeout.
    p.closeWriteChannel();
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// A word table with enough rows that writing it takes a moment, and one word
// to look for in whatever lies beside it.
const QByteArray secretWord = "gizlisozcuk";

// Puts 20000 rows into the word table, from gizlisozcuk1 to gizlisozcuk20000, each with 150
// letters x as its translation: about 3 MB of text. The one transaction keeps this from syncing to
// disk row by row.
void fillWords(const QString& path)
{
    const QByteArray sql = "BEGIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                           "INSERT INTO English (Ing, Tur) SELECT '" +
                           secretWord + "' || i, printf('%.150c', 'x') FROM n; COMMIT;";
    QString error;
    QVERIFY2(lvfixture::execSql(path, QString::fromUtf8(sql), &error), qPrintable(error));
}

// The hidden temporary files beside the word table.
QStringList temporaries(const QString& folder)
{
    // The names begin with a dot, so QDir::Hidden is needed; without it the list would stay empty
    // and the checks for leftovers would pass whatever lay there.
    return QDir(folder).entryList({QStringLiteral(".English.DB.*")}, QDir::Files | QDir::Hidden | QDir::System);
}

// The permission bits of the file, or -1 when stat fails. No mode equals -1, so a missing file
// fails a comparison instead of matching by chance.
int modeOf(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// Whether the process has stopped itself (state T in /proc).
bool stopped(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray stat = f.readAll();
    // The program name stands in parentheses and may itself hold blanks or a closing parenthesis,
    // so the search is for the last one. In "42 (tool) T 1" it is at index 8, and the state letter
    // follows two places on, at index 10.
    const qsizetype close = stat.lastIndexOf(')');
    return close > 0 && stat.mid(close + 2, 1) == "T";
}

// Arguments for a command on the word table. They carry no password: whoever starts the tool with
// them has to send it as a line on standard input.
QStringList tableArgs(const QString& command, const QString& folder)
{
    return {command,
            QStringLiteral("--folder"),
            folder,
            QStringLiteral("--table"),
            QStringLiteral("English.DB"),
            QStringLiteral("--password-stdin")};
}

// Starts the tool, hands it the password and returns while it still runs; the caller ends it with
// killTool(). With `stopBeforeRename` the environment asks the tool to stop itself just before its
// temporary file takes the table's place.
bool startTool(QProcess& p, const QStringList& args, bool stopBeforeRename)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (stopBeforeRename)
        env.insert(QStringLiteral("LORVESSA_TEST_STOP_BEFORE_TABLE_RENAME"), QStringLiteral("1"));
    // The environment counts only for a later start(), so it has to be set first.
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TABLE_TOOL), args);
    if (!p.waitForStarted())
        return false;
    p.write("0815\n");
    // No event loop turns here to send QProcess's buffered data, so the password is pushed out by
    // waiting for it.
    p.waitForBytesWritten();
    p.closeWriteChannel();
    return true;
}

// QProcess::kill() is SIGKILL, and does nothing once the tool has ended; a
// raw kill() of processId() would then signal pid 0, the whole process group
// of the test and of whatever started it.
void killTool(QProcess& p)
{
    p.kill();
    // Waiting also collects the ended child, so the checks that follow look at files no tool is
    // still writing.
    p.waitForFinished(30000);
}

} // namespace

class TestTableTool : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this after each test function and each data row, even when a check failed, so
    // the configuration file and passwords set in one do not carry over to the next.
    void cleanup() { Session::defaultSession().reset(); }

    // As the README's run command does it on a fresh machine.
    void sampleBankOpensAsTheMainWindowOpensIt()
    {
        QTemporaryDir home;
        // Neither this folder nor the configuration's exists yet in the fresh home; the tool has
        // to make them.
        const QString folder = home.filePath(QStringLiteral("share/lorvessa/Tolvane"));
        const QString config = home.filePath(QStringLiteral("config/lorvessa/dbengine.ini"));
        const QStringList sample{
            QStringLiteral("sample"), QStringLiteral("--folder"),     folder, QStringLiteral("--config"), config,
            QStringLiteral("--dict"), QStringLiteral(TEST_DICTIONARY)};
        const Run r = tool(sample);
        QVERIFY2(r.code == 0, qPrintable(r.err));

        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(config).constData(), &st), 0);
        // The configuration holds the word table's password, which is read back from it below, so
        // only the owner may read it.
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
        // The loop has no condition of its own: it leaves after handling the last record and
        // before calling next() on it. With 24 notes the body runs for records 1 to 24 and breaks
        // when recNo() is 24.
        for (notes.first();; notes.next()) {
            categories.insert(notes.fieldByName(QStringLiteral("Category"))->asString());
            const QString body = notes.fieldByName(QStringLiteral("Answer"))->asString();
            // The RTF header names code page 1254, the Windows code page for Turkish.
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
        // The word table is protected, as checked above, so its password has to be known to the
        // session before open().
        session.addPassword(password);
        words.open();
        // Every word of the tests' dictionary, Turkish letters and all.
        QCOMPARE(words.recordCount(), 24);
        QVERIFY(words.locate(QStringLiteral("Ing"), QStringLiteral("house"), LocateOption::CaseInsensitive));
        QCOMPARE(words.fieldByName(QStringLiteral("Tur"))->asString(), QStringLiteral("ev, mesken, hane"));
        QVERIFY(words.locate(QStringLiteral("Ing"), QStringLiteral("light"), {}));
        QCOMPARE(words.fieldByName(QStringLiteral("Tur"))->asString(), QStringLiteral("ışık, aydınlık"));
        QVERIFY(words.locate(QStringLiteral("Ing"), QStringLiteral("istanbul"), {}));
        QCOMPARE(words.fieldByName(QStringLiteral("Tur"))->asString(), QStringLiteral("İstanbul"));
        // The same kind of search found "house" above with CaseInsensitive; without that option
        // the capital letter must make it miss.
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
        const Run again = tool(sample);
        // The sample must be refused as a whole. The table on disk is protected with the first
        // run's password, so a configuration rewritten with a new one would no longer open it.
        QCOMPARE(again.code, 1);
        QVERIFY(again.err.contains(QStringLiteral("exists already")));
        QCOMPARE(session.wordTablePassword(), password);
    }

    // Dictionary files that are a FIFO or lead to /dev/zero are refused at
    // once, and nothing is created.
    void dictionaryFilesThatAreNoRegularFilesAreRefused_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<int>("kind");
        // Two files and two kinds give four rows. The kind travels as an int, which QFETCH can
        // handle without a registered type, and is cast back in the test.
        for (const QString& which : {QStringLiteral(".index"), QStringLiteral(".dict.dz")}) {
            QTest::addRow("%s is a FIFO", qPrintable(which)) << which << int(lvtest::BlockingFile::Fifo);
            QTest::addRow("%s leads to /dev/zero", qPrintable(which))
                << which << int(lvtest::BlockingFile::EndlessDevice);
        }
    }
    void dictionaryFilesThatAreNoRegularFilesAreRefused()
    {
        QFETCH(QString, which);
        QFETCH(int, kind);
        QTemporaryDir dir;
        const QString prefix = dir.filePath(QStringLiteral("eng-tur"));
        // Both files are first made as empty regular files, and then only the one under test is
        // replaced. The other one thus gives no cause for this refusal, and the path in the
        // message shows which file was meant.
        for (const QString& suffix : {QStringLiteral(".index"), QStringLiteral(".dict.dz")}) {
            QFile f(prefix + suffix);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const QString path = prefix + which;
        // The name has to be free before the FIFO or the link can be made there.
        QVERIFY(QFile::remove(path));
        const lvtest::BlockingFile file(path, lvtest::BlockingFile::Kind(kind));
        QVERIFY(file.made());
        const QString folder = dir.filePath(QStringLiteral("Tolvane"));
        const QString config = dir.filePath(QStringLiteral("dbengine.ini"));
        const Run r = tool({QStringLiteral("sample"), QStringLiteral("--folder"), folder, QStringLiteral("--config"),
                            config, QStringLiteral("--dict"), prefix});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(path + QStringLiteral(" (not a regular file)")), qPrintable(r.err));
        // The refusal has to come before the tool creates anything, so neither the table folder
        // nor the configuration may exist.
        QVERIFY(!QFileInfo::exists(folder));
        QVERIFY(!QFileInfo::exists(config));
        QVERIFY(!file.readerWaited());
    }

    // The tool killed while it writes the table: stopped by the test at the
    // moment its temporary file is whole and synced, the worst moment, then
    // killed there.
    void aKilledRunLeavesNoReadableCopy_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("protect") << QStringLiteral("protect");
        QTest::newRow("unprotect") << QStringLiteral("unprotect");
    }
    void aKilledRunLeavesNoReadableCopy()
    {
        QFETCH(QString, command);
        QTemporaryDir dir;
        QCOMPARE(tool({QStringLiteral("create"), QStringLiteral("--folder"), dir.path()}).code, 0);
        const QString table = dir.filePath(QStringLiteral("English.DB"));
        fillWords(table);
        // The table is readable by others on purpose: this sets it apart from the temporary file,
        // which must be 0600 even so, and the last check of the test expects 0644 to survive the
        // replacement.
        QVERIFY(::chmod(QFile::encodeName(table).constData(), 0644) == 0);
        // Unprotecting needs a protected table to start from, so this row protects it first with
        // the password that startTool() sends.
        if (command == QLatin1String("unprotect")) {
            const Run r = tool(tableArgs(QStringLiteral("protect"), dir.path()), "0815\n");
            QVERIFY2(r.code == 0, qPrintable(r.err));
        }
        // Taken after the preparation and before the run that gets killed, so that the table can
        // be compared byte for byte afterwards.
        const QByteArray before = [&]() {
            QFile f(table);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();

        QProcess p;
        QVERIFY(startTool(p, tableArgs(command, dir.path()), true));
        // Waits for either outcome, so that a tool which ended early fails on the next line with
        // its own error text instead of using up the minute. A stopped process still counts as
        // Running for QProcess.
        QTRY_VERIFY_WITH_TIMEOUT(stopped(p.processId()) || p.state() == QProcess::NotRunning, 60000);
        QVERIFY2(p.state() == QProcess::Running, qPrintable(QString::fromUtf8(p.readAllStandardError())));
        const QStringList temps = temporaries(dir.path());
        QCOMPARE(temps.size(), 1);
        const QString temp = dir.filePath(temps.first());
        QCOMPARE(modeOf(temp), 0600);
        QFile t(temp);
        QVERIFY(t.open(QIODevice::ReadOnly));
        const QByteArray written = t.readAll();
        t.close();
        if (command == QLatin1String("protect")) {
            // Encrypted before it was written: no plain row ever lies beside the table.
            QVERIFY(written.startsWith("LVPROT01"));
            // The word is part of each filled row, so a plain copy of the rows would show it.
            QVERIFY(!written.contains(secretWord));
        } else {
            // An unprotected table is plain by nature, so here the mode 0600 alone keeps the copy
            // private. The literal spells out the NUL that ends SQLite's 16-byte header.
            QVERIFY(written.startsWith(QByteArrayLiteral("SQLite format 3\0")));
        }
        // A writer that still runs keeps its file.
        protectedtable::removeStaleTemporaries(table);
        QCOMPARE(temporaries(dir.path()), temps);

        // SIGKILL ends a stopped process too and lets it run no cleanup, so the temporary file
        // must still be there afterwards.
        killTool(p);
        QCOMPARE(temporaries(dir.path()), temps);
        // The table is as it was before the run.
        {
            QFile f(table);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY(f.readAll() == before);
        }

        if (command == QLatin1String("protect")) {
            // The next run of the tool clears it away.
            const Run r = tool(tableArgs(command, dir.path()), "0815\n");
            QVERIFY2(r.code == 0, qPrintable(r.err));
            QVERIFY(protectedtable::isProtected(table));
        } else {
            // So does the program when it opens the table.
            const QString config = dir.filePath(QStringLiteral("engine.ini"));
            // This configuration is written without a word password, which is why the session is
            // given it by hand below.
            const Run r = tool(
                {QStringLiteral("config"), QStringLiteral("--folder"), dir.path(), QStringLiteral("--config"), config});
            QVERIFY2(r.code == 0, qPrintable(r.err));
            Session& session = Session::defaultSession();
            session.setConfigFile(config);
            session.addPassword(QStringLiteral("0815"));
            Table words;
            words.setDatabaseName(QStringLiteral("Tolvane"));
            words.setTableName(QStringLiteral("English.DB"));
            words.open();
            // The killed run never replaced the table, so it is still the protected one, and
            // opening it with the password must give all the rows that fillWords() put in.
            QCOMPARE(words.recordCount(), 20000);
        }
        QCOMPARE(temporaries(dir.path()), QStringList());
        QCOMPARE(modeOf(table), 0644);
    }

    // Killed at moments that vary from run to run: whatever is left beside the
    // table is private to its owner and, while protecting, never plain; the
    // table is whole, before or after; the next run leaves nothing behind.
    void killedAtAnyMomentTheTableStaysWhole()
    {
        QTemporaryDir dir;
        QCOMPARE(tool({QStringLiteral("create"), QStringLiteral("--folder"), dir.path()}).code, 0);
        const QString table = dir.filePath(QStringLiteral("English.DB"));
        fillWords(table);
        // Every other run is killed after a delay from its start to past its
        // end (protecting takes a few hundred milliseconds here), the others
        // as soon as their temporary file shows.
        int caught = 0;
        // The even runs wait 0, 40, 80 and so on up to 280 ms before the kill; the odd ones watch
        // for the file.
        for (int run = 0; run < 16; ++run) {
            // Read from the table anew each time, because the kill may have come before or after
            // the last run replaced it. The direction therefore need not alternate.
            const bool protecting = !protectedtable::isProtected(table);
            const QString command = protecting ? QStringLiteral("protect") : QStringLiteral("unprotect");
            QProcess p;
            QVERIFY(startTool(p, tableArgs(command, dir.path()), false));
            const int delay = 20 * run;
            if (run % 2 == 0) {
                QTest::qSleep(delay);
            } else {
                QElapsedTimer clock;
                clock.start();
                // Polls without sleeping, since the file may be there only briefly. The loop also
                // ends when the tool stops or finishes, or after ten seconds; waitForFinished(0)
                // lets QProcess notice the end.
                while (temporaries(dir.path()).isEmpty() && !stopped(p.processId()) && clock.elapsed() < 10000 &&
                       !p.waitForFinished(0))
                    ;
            }
            killTool(p);
            const QStringList left = temporaries(dir.path());
            caught += left.isEmpty() ? 0 : 1;
            qInfo("run %d: %s killed %s; left: %s", run, qPrintable(command),
                  run % 2 == 0 ? qPrintable(QStringLiteral("after %1 ms").arg(delay)) : "when its file showed",
                  qPrintable(left.join(u' ')));
            for (const QString& name : temporaries(dir.path())) {
                const QString temp = dir.filePath(name);
                QCOMPARE(modeOf(temp), 0600);
                QFile t(temp);
                QVERIFY(t.open(QIODevice::ReadOnly));
                // While unprotecting, the temporary file holds plain rows by design, so only its
                // mode is checked then.
                if (protecting)
                    QVERIFY(!t.readAll().contains(secretWord));
            }
            QFile f(table);
            QVERIFY(f.open(QIODevice::ReadOnly));
            // Sixteen bytes are enough for both marks: eight for the protected form, and SQLite's
            // whole header string with its NUL.
            const QByteArray head = f.read(16);
            QVERIFY(head.startsWith("LVPROT01") || head == QByteArrayLiteral("SQLite format 3\0"));
        }
        // Only reported, not checked: how many kills hit a moment with a temporary file depends on
        // the machine's speed.
        qInfo("%d of 16 runs left a temporary file", caught);
        // One undisturbed run in whichever direction the table now allows has to succeed and clear
        // away what the killed runs left.
        const QString command =
            protectedtable::isProtected(table) ? QStringLiteral("unprotect") : QStringLiteral("protect");
        const Run r = tool(tableArgs(command, dir.path()), "0815\n");
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(temporaries(dir.path()), QStringList());
    }

    void createRefusesExistingTables()
    {
        QTemporaryDir dir;
        QCOMPARE(tool({QStringLiteral("create"), QStringLiteral("--folder"), dir.path()}).code, 0);
        QStringList files = QDir(dir.path()).entryList(QDir::Files);
        // Sorted without regard to case so that the expected list reads alphabetically; by
        // character code "address.DB" would come after "English.DB", since capitals sort first.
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
        // The table is named in lower case and without its extension, and must still be found as
        // English.DB. The password comes from the configuration written just before.
        r = tool({QStringLiteral("protect"), QStringLiteral("--folder"), dir.path(), QStringLiteral("--table"),
                  QStringLiteral("english"), QStringLiteral("--from-config"), config});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(protectedtable::isProtected(dir.filePath(QStringLiteral("English.DB"))));
        r = tool({QStringLiteral("unprotect"), QStringLiteral("--folder"), dir.path(), QStringLiteral("--table"),
                  QStringLiteral("English.DB"), QStringLiteral("--password-stdin")},
                 "1111\n");
        // A wrong password must fail and leave the table protected, not half converted.
        QCOMPARE(r.code, 1);
        QVERIFY(r.err.contains(QStringLiteral("Insufficient table rights")));
        QVERIFY(protectedtable::isProtected(dir.filePath(QStringLiteral("English.DB"))));
        // Success with 0815 also shows that the protection was made with the password stored in
        // the configuration.
        r = tool({QStringLiteral("unprotect"), QStringLiteral("--folder"), dir.path(), QStringLiteral("--table"),
                  QStringLiteral("English.DB"), QStringLiteral("--password-stdin")},
                 "0815\n");
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(!protectedtable::isProtected(dir.filePath(QStringLiteral("English.DB"))));
        // The password never appears on a command line, and a bad one is refused.
        r = tool({QStringLiteral("config"), QStringLiteral("--folder"), dir.path(), QStringLiteral("--config"), config,
                  QStringLiteral("--word-password-stdin"), QStringLiteral("--replace")},
                 "12345\n");
        // Five digits are refused here, where the four of 0815 were accepted above.
        QCOMPARE(r.code, 1);
        r = tool({QStringLiteral("protect"), QStringLiteral("--folder"), dir.path(), QStringLiteral("--table"),
                  QStringLiteral("../x")});
        // A table name that leads out of the folder must end in failure as well.
        QCOMPARE(r.code, 1);
    }
};

// The tests need a QCoreApplication but no display, so they also run where there is no graphical
// session.
QTEST_GUILESS_MAIN(TestTableTool)
#include "tst_tabletool.moc"
