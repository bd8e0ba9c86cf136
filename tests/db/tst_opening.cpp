/*
 * Opens tables and queries through the alias Tolvane and checks both the outcome and the files
 * left on disk. The failure tests break one thing first, such as the configuration, the folder,
 * the table file or its container, then compare the error text and look for changed bytes or a
 * reader left waiting. Passwords, the prompt hook and the configuration path belong to the default
 * Session, not to a table, so a test sets them before it calls open(). The protected-table tests
 * follow a value from the file through locate, edit and post back to the file, and also check how
 * the session gets a password from a hook or a dialog.
 */
#include "BlockingFiles.h"
#include "DbFixture.h"
#include "ModalAnswer.h"

#include "db/ProtectedTable.h"
#include "db/Query.h"
#include "db/Table.h"
#include "os/Exception.h"
#include "dbui/PasswordPrompt.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

using namespace lv;

namespace {

// Opens ds and turns an engine exception into its message, so that a test can compare texts. An
// empty result means that open() returned normally. Exceptions of other types are not caught here
// and reach the test framework.
QString openError(DataSet& ds)
{
    try {
        ds.open();
    } catch (const Exception& e) {
        return e.message();
    }
    return QString();
}

// Returns the table still closed, so the caller can first add a password or install a prompt. The
// table name is the file name with its extension, while SQL statements in these tests say just
// English.
std::unique_ptr<Table> wordTable()
{
    auto t = std::make_unique<Table>();
    t->setObjectName(QStringLiteral("tbIng"));
    t->setDatabaseName(QStringLiteral("Tolvane"));
    t->setTableName(QStringLiteral("English.DB"));
    return t;
}

// Builds a plain SQLite file first and then encrypts that same file, so the order cannot be
// swapped. The password is not added to the session; a test that wants the open to succeed must
// add it or supply it through a prompt. The minimal cost keeps key derivation short, as most
// callers do not measure it.
void makeProtectedWords(lvtest::DbFolder& folder, const QString& password)
{
    folder.exec(QStringLiteral("English.DB"),
                QStringLiteral("create table English (Ing VARCHAR(60), Tur VARCHAR(200));"
                               "insert into English values ('house','ev'), ('medicine','ilaç');"));
    protectedtable::protectFile(folder.file(QStringLiteral("English.DB")), password, protectedtable::minimalCost());
}

} // namespace

// Qt Test runs a slot ending in _data first and then calls the slot of the same name once for each
// row it added; QFETCH reads the columns of the current row. The column names and types must
// therefore match in both slots.
class TestOpening : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The number in kind picks the damage done in the switch of the test, so the two lists must be
    // changed together. The expected text is only a part of the message, because the rest can hold
    // a path that differs on each run.
    void openingFailuresNameTheCause_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("alias not defined") << 0 << QStringLiteral("Unknown database: Tolvane");
        QTest::newRow("no configuration file") << 1 << QStringLiteral("configuration file does not exist");
        QTest::newRow("configuration cannot be parsed") << 2 << QStringLiteral("line 2 is not a section or a setting");
        QTest::newRow("folder missing") << 3 << QStringLiteral("The folder of the alias Tolvane does not exist");
        QTest::newRow("table file missing") << 4 << QStringLiteral("Table does not exist. File: ");
        QTest::newRow("not a table file") << 5 << QStringLiteral("The file is not a table file. File: ");
        QTest::newRow("truncated") << 6 << QStringLiteral("cut short or damaged. File: ");
        QTest::newRow("empty file") << 7 << QStringLiteral("The file is not a table file. File: ");
        QTest::newRow("wrong table inside") << 8 << QStringLiteral("The file holds no table named Urltext");
    }
    // Starts from a sound table and configuration and breaks exactly one thing, so that the
    // message can be traced to that cause.
    void openingFailuresNameTheCause()
    {
        QFETCH(int, kind);
        QFETCH(QString, expected);
        lvtest::DbFolder folder;
        const QString file = folder.file(QStringLiteral("Urltext.db"));
        // The 20000 characters do not fit in one SQLite page of the usual 4096 bytes, so the file
        // has several pages. The truncated case needs this: half of the file must still hold the
        // header but lack pages.
        folder.exec(QStringLiteral("Urltext.db"),
                    QStringLiteral("create table Urltext (Baslik VARCHAR(60), Metin TEXT);"
                                   "insert into Urltext values ('a', '%1')")
                        .arg(QString(20000, QLatin1Char('x'))));
        switch (kind) {
        case 0:
            folder.writeConfig(QString());
            {
                // The inner block closes f, and so flushes it, before the engine reads the
                // configuration. It also keeps the later case labels from jumping over the
                // initialisation of f, which C++ does not allow.
                QFile f(folder.config());
                QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write("[Aliases]\nBaska=/tmp\n");
            }
            break;
        case 1:
            QFile::remove(folder.config());
            break;
        case 2: {
            QFile f(folder.config());
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("[Aliases]\nthis line is not a setting\n");
            break;
        }
        case 3: {
            QFile f(folder.config());
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // The alias itself is well formed, but no folder yok was made below the test folder,
            // so only the look-up of the folder can fail.
            f.write("[Aliases]\nTolvane=" + folder.path().toUtf8() + "/yok\n");
            break;
        }
        case 4:
            QFile::remove(file);
            break;
        case 5: {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // A file of some length without the SQLite header at its start, as opposed to the
            // empty file of kind 7; both must give the same message.
            f.write(QByteArray(4096, 'z'));
            break;
        }
        case 6: {
            QFile f(file);
            // Opened without Truncate, so the first half keeps its content and the file still
            // begins like a table file.
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.resize(f.size() / 2));
            break;
        }
        case 7: {
            QFile f(file);
            // Opening with Truncate is all that is needed: the file stays, with a length of zero.
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            break;
        }
        case 8:
            QFile::remove(file);
            // Makes a sound SQLite file again under the old name, but with another table in it, so
            // the fault shows only when the engine looks for Urltext inside.
            folder.exec(QStringLiteral("Urltext.db"), QStringLiteral("create table Baska (a)"));
            break;
        }
        // Taken after the damage, so the later comparison is with the broken file and not with the
        // sound one.
        const QByteArray before = folder.bytes(QStringLiteral("Urltext.db"));
        Table t;
        t.setObjectName(QStringLiteral("tburltext"));
        t.setDatabaseName(QStringLiteral("Tolvane"));
        t.setTableName(QStringLiteral("Urltext.db"));
        const QString error = openError(t);
        QVERIFY2(error.contains(expected), qPrintable(error));
        QVERIFY(!t.active());
        // A failed open never writes or replaces the file.
        QCOMPARE(folder.bytes(QStringLiteral("Urltext.db")), before);
        // Kind 4 is the one case that ends without the file, as kind 8 creates it again. SQLite by
        // default creates a missing database on open, so this proves that a mistyped name does not
        // leave an empty table behind.
        QCOMPARE(QFile::exists(file), kind != 4);
    }

    // Follows one word through the whole round: decrypt on open, change, encrypt on post, reopen,
    // and finally remove the protection.
    void protectedTableWithTheSessionPassword()
    {
        lvtest::DbFolder folder;
        makeProtectedWords(folder, QStringLiteral("4711"));
        Session::defaultSession().addPassword(QStringLiteral("4711"));
        auto t = wordTable();
        t->open();
        // The stored word is lower case, so finding it in capitals shows that the option takes
        // effect on decrypted data as well.
        QVERIFY(t->locate(QStringLiteral("Ing"), QStringLiteral("MEDICINE"), LocateOption::CaseInsensitive));
        QCOMPARE(t->fieldByName(QStringLiteral("Tur"))->asString(), QStringLiteral("ilaç"));
        // A change goes back encrypted: the container changes, the word never shows on disk.
        t->edit();
        t->fieldByName(QStringLiteral("Tur"))->setAsString(QStringLiteral("gizlisözcük"));
        t->post();
        t->close();
        const QByteArray onDisk = folder.bytes(QStringLiteral("English.DB"));
        // After the post the file must still be a container with its marker in front, not a plain
        // SQLite file.
        QVERIFY(onDisk.startsWith("LVPROT01"));
        // Searches for the ASCII start of the new word only, so the check does not depend on how
        // its other letters are encoded.
        QVERIFY(!onDisk.contains("gizli"));
        QVERIFY(!onDisk.contains("medicine"));
        // Hidden files are listed too, because a temporary file could have a name with a leading
        // dot. The sort compares character codes, so English.DB with its capital comes before
        // dbengine.ini.
        QStringList leftovers = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
        leftovers.sort();
        QCOMPARE(leftovers, (QStringList{QStringLiteral("English.DB"), QStringLiteral("dbengine.ini")}));
        // Opening again reads the value from the container, so the comparison does not merely see
        // what the table still had in memory.
        t->open();
        QVERIFY(t->locate(QStringLiteral("Ing"), QStringLiteral("medicine"), LocateOption::CaseInsensitive));
        QCOMPARE(t->fieldByName(QStringLiteral("Tur"))->asString(), QStringLiteral("gizlisözcük"));
        // Unprotected again by the tool's function, the table reads as a plain file.
        t->close();
        protectedtable::unprotectFile(folder.file(QStringLiteral("English.DB")), QStringLiteral("4711"));
        QCOMPARE(
            folder.scalar(QStringLiteral("English.DB"), QStringLiteral("select Tur from English where Ing='medicine'")),
            QVariant(QStringLiteral("gizlisözcük")));
    }

    // A statement run without opening a result set must also end up encrypted in the container,
    // and a Table opened later must see it.
    void freeStatementChangesAProtectedTable()
    {
        lvtest::DbFolder folder;
        makeProtectedWords(folder, QStringLiteral("4711"));
        Session::defaultSession().addPassword(QStringLiteral("4711"));
        Query q;
        q.setDatabaseName(QStringLiteral("Tolvane"));
        q.sql().add(QStringLiteral("update English set Tur = 'konut' where Ing = 'house'"));
        // One of the two words is house, so execSql() reports 1 changed row.
        QCOMPARE(q.execSql(), 1);
        QVERIFY(!folder.bytes(QStringLiteral("English.DB")).contains("konut"));
        auto t = wordTable();
        t->open();
        QVERIFY(t->locate(QStringLiteral("Ing"), QStringLiteral("house"), {}));
        QCOMPARE(t->fieldByName(QStringLiteral("Tur"))->asString(), QStringLiteral("konut"));
    }

    // When the container cannot be written, post() must leave three things unchanged: the file,
    // the edit state and the typed value. Nothing moves the cursor after open(), so the edited row
    // is the first one, house with ev.
    void protectedWriteFailureKeepsTheRow()
    {
        lvtest::DbFolder folder;
        makeProtectedWords(folder, QStringLiteral("4711"));
        Session::defaultSession().addPassword(QStringLiteral("4711"));
        auto t = wordTable();
        t->open();
        const QByteArray before = folder.bytes(QStringLiteral("English.DB"));
        t->edit();
        t->fieldByName(QStringLiteral("Tur"))->setAsString(QStringLiteral("yeni anlam"));
        // A file size limit makes the write-back fail as a full disk would.
        ::signal(SIGXFSZ, SIG_IGN);
        // Going over the file size limit normally ends the process through SIGXFSZ. With that
        // signal ignored the write fails with EFBIG instead, and post() can report it.
        rlimit old{};
        ::getrlimit(RLIMIT_FSIZE, &old);
        // Lowers only the soft limit and keeps the hard one, since a process without privileges
        // could not raise a lowered hard limit again.
        rlimit small = old;
        small.rlim_cur = 512;
        ::setrlimit(RLIMIT_FSIZE, &small);
        // The limit holds for the whole process, so the error is only stored here and checked
        // after the old limit is back. A failing QVERIFY returns from the slot at once and would
        // otherwise leave the limit in force for later tests.
        QString error;
        try {
            t->post();
        } catch (const EDBEngineError& e) {
            error = e.message();
        }
        ::setrlimit(RLIMIT_FSIZE, &old);
        QVERIFY2(error.startsWith(QStringLiteral("Cannot write the table file")), qPrintable(error));
        // The user's text must survive the failure, so the row is still being edited and shows the
        // new value although the file has the old one.
        QCOMPARE(t->state(), DataSetState::Edit);
        QCOMPARE(t->fieldByName(QStringLiteral("Tur"))->asString(), QStringLiteral("yeni anlam"));
        QCOMPARE(folder.bytes(QStringLiteral("English.DB")), before);
        QStringList files = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
        // The two files are the table and the configuration.
        QCOMPARE(files.size(), 2); // no temporary file left behind
        // Cancelling must bring back the stored value, which shows that the failed post did not
        // become the new base of the row.
        t->cancel();
        QCOMPARE(t->fieldByName(QStringLiteral("Tur"))->asString(), QStringLiteral("ev"));
        {
            // The table as the engine holds it now (the same connection) is the stored one.
            Query q;
            q.setDatabaseName(QStringLiteral("Tolvane"));
            q.sql().add(QStringLiteral("select Tur from English where Ing = 'house'"));
            q.open();
            QCOMPARE(q.field(0)->asString(), QStringLiteral("ev"));
        }
        // What shows is what is stored, and the post can be made again.
        t->edit();
        t->fieldByName(QStringLiteral("Tur"))->setAsString(QStringLiteral("yeni anlam"));
        t->post();
        t->close();
        t->open();
        QCOMPARE(t->fieldByName(QStringLiteral("Tur"))->asString(), QStringLiteral("yeni anlam"));
    }

    // Works in two steps: files that are closed must make room for others, and files that are all
    // kept open must lead to a clear refusal instead of a raw SQLite error.
    void manyTablesInOneSession()
    {
        // More table files than SQLite attaches to one connection at a time.
        lvtest::DbFolder folder;
        std::vector<std::unique_ptr<Query>> queries;
        for (int i = 0; i < 14; ++i) {
            const QString name = QStringLiteral("T%1").arg(i);
            folder.exec(
                name + QStringLiteral(".DB"),
                QStringLiteral("create table %1 (a VARCHAR(10)); insert into %1 values ('v%2')").arg(name).arg(i));
            // Held by pointer so that a query can outlive its loop turn, staying open in the
            // vector until it is closed on purpose.
            auto q = std::make_unique<Query>();
            q->setDatabaseName(QStringLiteral("Tolvane"));
            q->sql().add(QStringLiteral("select * from ") + name);
            q->open();
            QCOMPARE(q->fieldByName(QStringLiteral("a"))->asString(), QStringLiteral("v%1").arg(i));
            queries.push_back(std::move(q));
            // Leaves the six newest queries open. At size 7 index 0 is closed, at size 14 index 7,
            // so indexes 8 to 13 remain for the loop below.
            if (queries.size() > 6)
                queries[queries.size() - 7]->close(); // lets its file go
        }
        // The ones still open read and write their own files.
        for (size_t i = queries.size() - 6; i < queries.size(); ++i) {
            // Each value carries the number of its file, so a connection that mixed up two
            // attached files would show the wrong one.
            Query& q = *queries[i];
            QCOMPARE(q.fieldByName(QStringLiteral("a"))->asString(), QStringLiteral("v%1").arg(i));
        }
        // With every file in use, one more is refused clearly.
        std::vector<std::unique_ptr<Query>> all;
        QString error;
        // Opens T0 to T13 again and stops at the first refusal. Each query goes into the outer
        // vector, so none of them gives up its file before the limit is reached.
        for (int i = 0; i < 14 && error.isEmpty(); ++i) {
            auto q = std::make_unique<Query>();
            q->setDatabaseName(QStringLiteral("Tolvane"));
            q->sql().add(QStringLiteral("select * from T%1").arg(i));
            error = openError(*q);
            all.push_back(std::move(q));
        }
        QVERIFY2(error.contains(QStringLiteral("Too many table files")), qPrintable(error));
    }

    // Compares times: the first open includes deriving the key, and three later opens together
    // must take less. If every open derived it anew, the three would need about three times as
    // long as the first.
    void keyIsDerivedOncePerSession()
    {
        lvtest::DbFolder folder;
        folder.exec(QStringLiteral("English.DB"),
                    QStringLiteral("create table English (Ing VARCHAR(60), Tur VARCHAR(200))"));
        // Real cost here, so that a second derivation would show.
        protectedtable::protectFile(folder.file(QStringLiteral("English.DB")), QStringLiteral("1234"));
        Session::defaultSession().addPassword(QStringLiteral("1234"));
        // The same table object is opened each time, with a close in between, so the file is
        // really read again in every round.
        auto t = wordTable();
        QElapsedTimer first;
        first.start();
        t->open();
        const qint64 firstMs = first.elapsed();
        t->close();
        QElapsedTimer again;
        again.start();
        for (int i = 0; i < 3; ++i) {
            t->open();
            t->close();
        }
        QVERIFY2(again.elapsed() < firstMs,
                 qPrintable(QStringLiteral("%1 ms then %2 ms for three").arg(firstMs).arg(again.elapsed())));
    }

    // The hook returns true to have the open tried again with the session's passwords and false to
    // give up. Two wrong entries followed by the right one must therefore lead to exactly three
    // calls.
    void promptHookRepeatsUntilRightThenCancel()
    {
        lvtest::DbFolder folder;
        makeProtectedWords(folder, QStringLiteral("2468"));
        QStringList typed{QStringLiteral("0000"), QStringLiteral("1111"), QStringLiteral("2468")};
        int asked = 0;
        Session::defaultSession().setPasswordPrompt([&](Session& s, const QString& table) {
            ++asked;
            // Also refuses when the name is not the plain file name, so a wrong argument would
            // make the open fail instead of going unnoticed.
            if (table != QLatin1String("English.DB") || typed.isEmpty())
                return false;
            s.addPassword(typed.takeFirst());
            return true;
        });
        auto t = wordTable();
        t->open();
        QCOMPARE(asked, 3);
        QCOMPARE(t->recordCount(), 2);
        t->close();

        // Without any fitting password, giving up raises the engine's error.
        Session::defaultSession().removeAllPasswords();
        asked = 0;
        const QString error = openError(*t);
        // The list of entries is used up by now, so the first call returns false, and the engine
        // must not ask again after that.
        QCOMPARE(asked, 1);
        QVERIFY2(error.startsWith(QStringLiteral("Insufficient table rights. File: ")), qPrintable(error));
        QVERIFY(!t->active());
    }

    // Runs the same repeat-until-right path through the real dialog, and then the Cancel button.
    void realPromptDialog()
    {
        lvtest::DbFolder folder;
        makeProtectedWords(folder, QStringLiteral("1357"));
        installPasswordPrompt(Session::defaultSession());
        // First a wrong password, then the right one; each time through the dialog's entry.
        auto seen = std::make_shared<lvtest::SeenDialog>();
        // Counts the dialogs answered so far; it also decides which password is typed and whether
        // another dialog is expected.
        int round = 0;
        // Needs std::function with a written type, because the lambda passes itself on for the
        // second dialog and an auto variable cannot be used in its own initialiser.
        std::function<void(QWidget*)> answer = [&](QWidget* dialog) {
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("PasswordEdit"));
            QVERIFY(edit);
            QCOMPARE(edit->echoMode(), QLineEdit::Password);
            // The first call sees round 0, types the wrong 9999 and leaves round at 1, so the next
            // answer is arranged below. The second call types 1357 and leaves 2, and nothing more
            // is arranged.
            edit->setText(round++ == 0 ? QStringLiteral("9999") : QStringLiteral("1357"));
            if (round == 1)
                lvtest::whenModal(answer, seen); // the old dialog is hidden before this polls
            // Clicking comes last, as it ends this dialog and lets the waiting open() go on.
            lvtest::findButton(dialog, QStringLiteral("&OK"))->click();
        };
        // Must be arranged before open(), which does not return while the modal dialog is up.
        lvtest::whenModal(answer, seen);
        auto t = wordTable();
        t->open();
        QCOMPARE(round, 2);
        QCOMPARE(seen->title, QStringLiteral("Enter password"));
        QVERIFY(seen->buttons.contains(QStringLiteral("&OK")));
        QVERIFY(seen->buttons.contains(QStringLiteral("Cancel")));
        QVERIFY(t->active());
        t->close();

        // Cancel.
        Session::defaultSession().removeAllPasswords();
        installPasswordPrompt(Session::defaultSession());
        lvtest::pressOnModal(QStringLiteral("Cancel"));
        const QString error = openError(*t);
        QVERIFY2(error.startsWith(QStringLiteral("Insufficient table rights")), qPrintable(error));
    }

    // Drives the dialog alone, without a table file: its buttons act on the session's list
    // directly.
    void dialogButtonsEditTheList()
    {
        Session& s = Session::defaultSession();
        // Starts with an empty list, so that the checks see only what the buttons did.
        s.reset();
        PasswordDialog dialog(s, QStringLiteral("English.DB"));
        // Uses show() and not a modal call, so the test goes on and can click the buttons itself.
        dialog.show();
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("PasswordEdit"));
        edit->setText(QStringLiteral("1111"));
        lvtest::findButton(&dialog, QStringLiteral("&Add"))->click();
        QVERIFY(s.hasPassword(QStringLiteral("1111")));
        QVERIFY(edit->text().isEmpty());
        // Adding has just emptied the entry, and Remove takes the password to drop from there, so
        // it is typed again.
        edit->setText(QStringLiteral("1111"));
        lvtest::findButton(&dialog, QStringLiteral("&Remove"))->click();
        QVERIFY(!s.hasPassword(QStringLiteral("1111")));
        // Two entries, so that removing all can be told apart from removing just one.
        s.addPassword(QStringLiteral("a"));
        s.addPassword(QStringLiteral("b"));
        lvtest::findButton(&dialog, QStringLiteral("Remove a&ll"))->click();
        QCOMPARE(s.passwordCount(), 0);
    }

    // An offset of 0 does not name a byte; it stands for cutting 100 bytes off the end. To flip
    // the very first byte would need another marker.
    void tamperedContainerFailsAndIsNotWritten_data()
    {
        QTest::addColumn<int>("offset"); // from the end when negative
        QTest::newRow("header cost") << 12 + 16;
        QTest::newRow("stream body") << 200;
        QTest::newRow("last byte") << -1;
        QTest::newRow("cut short") << 0;
    }
    // Damages a sound container in one place and expects the open to fail with an error that names
    // the file, leaving the damaged bytes exactly as they are.
    void tamperedContainerFailsAndIsNotWritten()
    {
        QFETCH(int, offset);
        lvtest::DbFolder folder;
        makeProtectedWords(folder, QStringLiteral("4711"));
        QByteArray bytes = folder.bytes(QStringLiteral("English.DB"));
        if (offset == 0)
            bytes.chop(100);
        else {
            // A negative offset counts from the end: with 5000 bytes, -1 gives 4999, the last one.
            const int at = offset < 0 ? int(bytes.size()) + offset : offset;
            // Flipping one bit always changes the byte, whatever it held before, so the damage
            // cannot turn out to be none.
            bytes[at] = char(bytes[at] ^ 0x01);
        }
        {
            // The block closes the file, so all bytes are written out before the table is opened.
            QFile f(folder.file(QStringLiteral("English.DB")));
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
        }
        // The right password is present, so the failure comes from the damage and not from a
        // missing password.
        Session::defaultSession().addPassword(QStringLiteral("4711"));
        int asked = 0;
        // Gives up at once, so an engine that takes the damage for a wrong password and asks does
        // not keep asking.
        Session::defaultSession().setPasswordPrompt([&](Session&, const QString&) {
            ++asked;
            return false;
        });
        auto t = wordTable();
        const QString error = openError(*t);
        QVERIFY(!error.isEmpty());
        QVERIFY2(error.contains(QStringLiteral("File: ")), qPrintable(error));
        QVERIFY(!t->active());
        QCOMPARE(folder.bytes(QStringLiteral("English.DB")), bytes);
    }

    // A configuration that is a FIFO would hold the start-up until something
    // writes into it; one that leads to /dev/zero would be read until the
    // memory runs out. Both are refused with the engine's error at once.
    void configurationThatIsNoRegularFileIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected");
        // The %1 stays in the text here, because the path is known only once the test has made its
        // folder; the test fills it in before comparing.
        const QString notRegular = QStringLiteral("Cannot read the database engine's configuration file %1: "
                                                  "not a regular file");
        QTest::newRow("FIFO") << QStringLiteral("fifo") << notRegular;
        QTest::newRow("link to a FIFO") << QStringLiteral("fifo link") << notRegular;
        QTest::newRow("link to /dev/zero") << QStringLiteral("zero") << notRegular;
        QTest::newRow("far too large") << QStringLiteral("large")
                                       << QStringLiteral("The database engine's configuration file %1 is larger "
                                                         "than 1048576 bytes");
    }
    void configurationThatIsNoRegularFileIsRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        lvtest::DbFolder folder;
        folder.exec(QStringLiteral("URL.DB"), QStringLiteral("create table URL (URL VARCHAR(255))"));
        QString config = folder.file(QStringLiteral("engine.ini"));
        // Stays null for the rows without a FIFO, which the last check of the test relies on.
        std::unique_ptr<lvtest::WatchedFifo> watched;
        // Matches both FIFO rows. For the linked one config then moves on to the link, so the
        // message must name the path that was set, not the one it leads to.
        if (kind.startsWith(QLatin1String("fifo"))) {
            watched = std::make_unique<lvtest::WatchedFifo>(config);
            QVERIFY(watched->made());
            if (kind == QLatin1String("fifo link")) {
                config = folder.file(QStringLiteral("link.ini"));
                QVERIFY(QFile::link(folder.file(QStringLiteral("engine.ini")), config));
            }
        } else if (kind == QLatin1String("zero")) {
            QVERIFY(lvtest::linkToDevZero(config));
        } else {
            QFile f(config);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[Aliases]\nTolvane=" + folder.path().toUtf8() + "\n");
            // The setting before this is valid, so only the size can be the reason for refusal.
            // The filler alone is 1048576 bytes, exactly the limit, and the lines in front push
            // the file over it.
            f.write(QByteArray(1024 * 1024, ';'));
        }
        // Points the session away from the folder's own configuration, after the odd file is in
        // place.
        Session::defaultSession().setConfigFile(config);
        Table t;
        t.setObjectName(QStringLiteral("Table1"));
        t.setDatabaseName(QStringLiteral("Tolvane"));
        t.setTableName(QStringLiteral("URL.DB"));
        const QString error = openError(t);
        QCOMPARE(error, expected.arg(config));
        QVERIFY(!t.active());
        if (watched)
            QVERIFY(!watched->readerWaited());
    }

    // A table file that is a FIFO would hold the open until something writes into
    // it, whether a Table names it or a statement does (one that creates the table
    // would take the FIFO for a new file). It is refused with the engine's error
    // before SQLite or the protected-table reader opens it.
    void tableFileThatIsNoRegularFileIsRefused_data()
    {
        QTest::addColumn<bool>("linked");
        QTest::addColumn<QString>("statement"); // empty: a Table opens the file
        // Both statements name the table that belongs to English.DB. The select needs an existing
        // file, while the create could also start a new one, so each takes its own way to the
        // file.
        const QString select = QStringLiteral("select * from English");
        const QString create = QStringLiteral("create table English (Ing VARCHAR(60))");
        QTest::newRow("FIFO, table") << false << QString();
        QTest::newRow("FIFO, select") << false << select;
        QTest::newRow("FIFO, create") << false << create;
        QTest::newRow("link to a FIFO, table") << true << QString();
        QTest::newRow("link to a FIFO, select") << true << select;
        QTest::newRow("link to a FIFO, create") << true << create;
    }
    // All six rows must give the same full message, whoever opens the file and whether it is the
    // FIFO itself or a link to it.
    void tableFileThatIsNoRegularFileIsRefused()
    {
        QFETCH(bool, linked);
        QFETCH(QString, statement);
        lvtest::DbFolder folder;
        const QString file = folder.file(QStringLiteral("English.DB"));
        std::unique_ptr<lvtest::WatchedFifo> watched;
        if (linked) {
            // The FIFO gets another name and English.DB becomes the link, so the check has to
            // follow links; the error still names English.DB.
            watched = std::make_unique<lvtest::WatchedFifo>(folder.file(QStringLiteral("words.fifo")));
            QVERIFY(QFile::link(folder.file(QStringLiteral("words.fifo")), file));
        } else {
            watched = std::make_unique<lvtest::WatchedFifo>(file);
        }
        QVERIFY(watched->made());
        QString error;
        if (!statement.isEmpty()) {
            Query q;
            q.setObjectName(QStringLiteral("Query1"));
            q.setDatabaseName(QStringLiteral("Tolvane"));
            q.sql().add(statement);
            // Even the create statement goes through open() here: it must be refused before it
            // runs, so it never has to produce a result set.
            error = openError(q);
            QVERIFY(!q.active());
        } else {
            auto t = wordTable();
            error = openError(*t);
            QVERIFY(!t->active());
        }
        QCOMPARE(error, QStringLiteral("Cannot open the table file: not a regular file. File: %1").arg(file));
        QVERIFY(!watched->readerWaited());
    }

    // The setting is optional, must be four digits, and is refused when others may read the file.
    // The same session is asked again after each change, so the setting has to be looked up anew
    // on every call.
    void wordTablePasswordSetting()
    {
        lvtest::DbFolder folder;
        Session& s = Session::defaultSession();
        QCOMPARE(s.wordTablePassword(), QString());
        folder.writeConfig(QStringLiteral("[Lorvessa]\nWordTablePassword=0427\n"));
        QCOMPARE(s.wordTablePassword(), QStringLiteral("0427"));
        ::chmod(QFile::encodeName(folder.config()).constData(), 0644);
        // The mode 0644 set just before gives read access to the group and to everyone else, so
        // the value that was accepted a moment ago must now be refused.
        try {
            (void)s.wordTablePassword();
            QFAIL("a password in a file that others can read must be refused");
        } catch (const EDBEngineError& e) {
            QVERIFY(e.message().contains(QStringLiteral("other users can read it")));
            // The message can end up on the screen or in a log, so it must not repeat the
            // password.
            QVERIFY(!e.message().contains(QStringLiteral("0427")));
        }
        // Has the right length but holds a letter, so checking the length alone would not be
        // enough.
        folder.writeConfig(QStringLiteral("[Lorvessa]\nWordTablePassword=12a4\n"));
        try {
            (void)s.wordTablePassword();
            QFAIL("not four digits");
        } catch (const EDBEngineError& e) {
            // A rejected value may still be close to the real password, so it too is kept out of
            // the message.
            QVERIFY(!e.message().contains(QStringLiteral("12a4")));
        }
    }

    // Checks the order in which the configuration path is found: with none set in the session,
    // LORVESSA_DB_CONFIG gives the whole path, and without that XDG_CONFIG_HOME gives the folder
    // to build it from.
    void aliasFromTheEnvironment()
    {
        lvtest::DbFolder folder;
        Session::defaultSession().setConfigFile(QString());
        qputenv("LORVESSA_DB_CONFIG", folder.config().toUtf8());
        QCOMPARE(Session::defaultSession().configFile(), folder.config());
        // The alias is asked for in lower case although the other tests write Tolvane, so names
        // are matched without regard to case.
        QCOMPARE(Session::defaultSession().aliasPath(QStringLiteral("tolvane")), QDir(folder.path()).absolutePath());
        // Has to go first, or it would still decide the path and the next variable would not be
        // looked at.
        qunsetenv("LORVESSA_DB_CONFIG");
        qputenv("XDG_CONFIG_HOME", "/nowhere");
        // Only the path is put together here, so the folder does not need to exist.
        QCOMPARE(Session::defaultSession().configFile(), QStringLiteral("/nowhere/lorvessa/dbengine.ini"));
        // The environment belongs to the whole process, so the variable is removed before other
        // tests run.
        qunsetenv("XDG_CONFIG_HOME");
    }
};

// Creates a QApplication, which the password dialogs need; a main without a GUI could not show
// widgets.
QTEST_MAIN(TestOpening)
#include "tst_opening.moc"
