// Statements given as text are the user's own SQL: they reach the tables and what the
// tables hold, never the connection, the files around them or the whole machine.
// Every check of a table file afterwards reads it with SQLite's C API.

#include "DbFixture.h"
#include "SqliteFile.h"

#include "db/Connection.h"
#include "db/ProtectedTable.h"
#include "db/Query.h"
#include "db/StatementGuard.h"
#include "db/Table.h"
#include "os/Exception.h"

#include <QTest>

using namespace lv;

namespace {

using lvtest::notesQuery;

// A table open for the whole test keeps the folder's connection, as the window's
// word table does while the notes query runs one statement after another.
std::unique_ptr<Table> keepConnection()
{
    auto t = std::make_unique<Table>();
    t->setObjectName(QStringLiteral("Table1"));
    t->setDatabaseName(QStringLiteral("Tolvane"));
    t->setTableName(QStringLiteral("URL.DB"));
    t->open();
    return t;
}

QString errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Exception& e) {
        return e.message();
    }
    return QString();
}

void makeBank(lvtest::DbFolder& folder)
{
    folder.makeNotes({QStringLiteral("Bir"), QStringLiteral("İki")});
    folder.exec(QStringLiteral("URL.DB"), QStringLiteral("CREATE TABLE URL (URL VARCHAR(255))"));
}

} // namespace

class TestUserStatement : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { StatementGuard::setMemoryBudget(0); }

    void transactionStatementsAreRefused_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("begin") << QStringLiteral("begin");
        QTest::newRow("begin immediate") << QStringLiteral("BEGIN IMMEDIATE TRANSACTION");
        QTest::newRow("savepoint") << QStringLiteral("savepoint s1");
        QTest::newRow("commit") << QStringLiteral("commit");
        QTest::newRow("rollback") << QStringLiteral("rollback");
    }

    // A transaction left open would take every later post with it, to be rolled back
    // without a word when the program ends.
    void transactionStatementsAreRefused()
    {
        QFETCH(QString, sql);
        lvtest::DbFolder folder;
        makeBank(folder);
        auto keep = keepConnection();
        auto own = notesQuery(sql);
        const QString error = errorOf([&] { own->open(); });
        QVERIFY(!own->active());

        auto notes = notesQuery(QStringLiteral("select * from notbook"));
        notes->open();
        notes->edit();
        notes->fieldByName(QStringLiteral("Question"))->setAsString(QStringLiteral("Yeni konu"));
        notes->post();
        // Committed at once: another program reads it, and no journal waits on disk.
        QCOMPARE(folder.scalar(QStringLiteral("notbook.DB"), QStringLiteral("select Question from notbook where "
                                                                            "rowid = 1")),
                 QVariant(QStringLiteral("Yeni konu")));
        QVERIFY(!QFile::exists(folder.file(QStringLiteral("notbook.DB-journal"))));
        QVERIFY2(error.contains(QStringLiteral("not allowed")), qPrintable(error));
    }

    void changingStatementsAreCommitted_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("check"); // on notbook.DB, or on new.DB when it names "t"
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("update") << QStringLiteral("update notbook set Question = 'Değişti' where Question = 'Bir'")
                                << QStringLiteral("select count(*) from notbook where Question = 'Değişti'")
                                << QVariant(qint64(1));
        QTest::newRow("insert") << QStringLiteral("insert into notbook values ('A', 'Üç', 'x')")
                                << QStringLiteral("select count(*) from notbook") << QVariant(qint64(3));
        QTest::newRow("delete") << QStringLiteral("delete from notbook where Question = 'İki'")
                                << QStringLiteral("select count(*) from notbook") << QVariant(qint64(1));
        QTest::newRow("drop table") << QStringLiteral("drop table notbook")
                                    << QStringLiteral("select count(*) from sqlite_master where name = 'notbook'")
                                    << QVariant(qint64(0));
        QTest::newRow("create table") << QStringLiteral("create table yeni (a VARCHAR(10))")
                                      << QStringLiteral("select count(*) from sqlite_master where name = 'yeni'")
                                      << QVariant(qint64(1));
    }

    void changingStatementsAreCommitted()
    {
        QFETCH(QString, sql);
        QFETCH(QString, check);
        QFETCH(QVariant, expected);
        lvtest::DbFolder folder;
        makeBank(folder);
        auto keep = keepConnection();
        auto own = notesQuery(sql);
        // No result set to show, but the change stays.
        QVERIFY(errorOf([&] { own->open(); }).startsWith(QStringLiteral("Error creating cursor handle")));
        const QString file =
            sql.contains(QStringLiteral("yeni")) ? QStringLiteral("yeni.DB") : QStringLiteral("notbook.DB");
        QCOMPARE(folder.scalar(file, check), expected);
        QVERIFY(!QFile::exists(folder.file(file + QStringLiteral("-journal"))));
    }

    // Should a transaction be open when the tables close, its changes are kept.
    void closingCommitsAnOpenTransaction()
    {
        lvtest::DbFolder folder;
        makeBank(folder);
        {
            std::shared_ptr<Connection> conn = Connection::forFolder(folder.path());
            conn->attachTable(QStringLiteral("notbook"));
            conn->clearPins();
            QCOMPARE(sqlite3_exec(conn->handle(), "BEGIN; INSERT INTO notbook VALUES ('Genel', 'Açık işlemde', 'x')",
                                  nullptr, nullptr, nullptr),
                     SQLITE_OK);
        }
        QCOMPARE(folder.scalar(QStringLiteral("notbook.DB"),
                               QStringLiteral("select count(*) from notbook where Question = 'Açık işlemde'")),
                 QVariant(qint64(1)));
        QVERIFY(!QFile::exists(folder.file(QStringLiteral("notbook.DB-journal"))));
    }

    // And when they cannot be kept, the user is told rather than left to find them gone.
    void closingTellsWhenTheCommitFails()
    {
        lvtest::DbFolder folder;
        makeBank(folder);
        QStringList told;
        Session::defaultSession().setNotice([&](const QString& text) { told << text; });
        // Another program reading the file holds a lock that a commit cannot get past.
        lvfixture::OtherConnection other(folder.file(QStringLiteral("notbook.DB")));
        QVERIFY(other.exec("BEGIN; SELECT count(*) FROM notbook"));
        {
            std::shared_ptr<Connection> conn = Connection::forFolder(folder.path());
            conn->attachTable(QStringLiteral("notbook"));
            conn->clearPins();
            QCOMPARE(sqlite3_exec(conn->handle(), "BEGIN; INSERT INTO notbook VALUES ('Genel', 'Kilitli', 'x')",
                                  nullptr, nullptr, nullptr),
                     SQLITE_OK);
        }
        other.exec("COMMIT");
        other.close();
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().contains(QStringLiteral("could not be saved")), qPrintable(told.first()));
        QVERIFY(told.first().contains(folder.path()));
    }

    void rowIdentityBesideAColumnNamedRowid_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("column rowid") << QStringLiteral(
            "CREATE TABLE notbook (rowid VARCHAR(10), Category VARCHAR(30), Question VARCHAR(100), Answer TEXT)");
        QTest::newRow("columns rowid and _rowid_")
            << QStringLiteral("CREATE TABLE notbook (rowid VARCHAR(10), _rowid_ VARCHAR(10), Category VARCHAR(30), "
                              "Question VARCHAR(100), Answer TEXT)");
    }

    void rowIdentityBesideAColumnNamedRowid()
    {
        QFETCH(QString, table);
        lvtest::DbFolder folder;
        const bool both = table.contains(QStringLiteral("_rowid_"));
        folder.exec(QStringLiteral("notbook.DB"),
                    table + (both ? QStringLiteral(";INSERT INTO notbook VALUES ('r1', 'u1', 'Genel', 'Bir', 'b1');"
                                                   "INSERT INTO notbook VALUES ('r2', 'u2', 'Genel', 'İki', 'b2')")
                                  : QStringLiteral(";INSERT INTO notbook VALUES ('r1', 'Genel', 'Bir', 'b1');"
                                                   "INSERT INTO notbook VALUES ('r2', 'Genel', 'İki', 'b2')")));
        auto q = notesQuery(QStringLiteral("select * from notbook"));
        q->open();
        QVERIFY(q->canModify());
        QCOMPARE(q->fieldByName(QStringLiteral("rowid"))->asString(), QStringLiteral("r1"));
        QCOMPARE(q->fieldByName(QStringLiteral("Answer"))->asString(), QStringLiteral("b1"));
        q->next();
        QCOMPARE(q->fieldByName(QStringLiteral("rowid"))->asString(), QStringLiteral("r2"));
        QCOMPARE(q->fieldByName(QStringLiteral("Answer"))->asString(), QStringLiteral("b2"));
        q->edit();
        q->fieldByName(QStringLiteral("Question"))->setAsString(QStringLiteral("İki yeni"));
        q->post();
        QCOMPARE(q->fieldByName(QStringLiteral("rowid"))->asString(), QStringLiteral("r2"));
        q->append();
        q->fieldByName(QStringLiteral("rowid"))->setAsString(QStringLiteral("r3"));
        q->fieldByName(QStringLiteral("Question"))->setAsString(QStringLiteral("Üç"));
        q->post();
        QCOMPARE(q->fieldByName(QStringLiteral("Question"))->asString(), QStringLiteral("Üç"));
        q->first();
        q->deleteRecord();
        q->close();
        QCOMPARE(folder.scalar(QStringLiteral("notbook.DB"),
                               QStringLiteral("select group_concat(\"rowid\" || ':' || Question, ',') from notbook")),
                 QVariant(QStringLiteral("r2:İki yeni,r3:Üç")));
    }

    void tableWithoutRowIdentityIsReadOnly_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("without rowid") << QStringLiteral(
            "CREATE TABLE notbook (Category VARCHAR(30), Question VARCHAR(100) PRIMARY KEY, "
            "Answer TEXT) WITHOUT ROWID");
        QTest::newRow("every name of the identity taken")
            << QStringLiteral("CREATE TABLE notbook (rowid INT, _rowid_ INT, oid INT, Category VARCHAR(30), "
                              "Question VARCHAR(100), Answer TEXT)");
    }

    void tableWithoutRowIdentityIsReadOnly()
    {
        QFETCH(QString, table);
        lvtest::DbFolder folder;
        const bool ids = table.contains(QStringLiteral("oid"));
        folder.exec(QStringLiteral("notbook.DB"),
                    table + (ids ? QStringLiteral(";INSERT INTO notbook VALUES (7, 8, 9, 'Genel', 'Bir', 'gövde')")
                                 : QStringLiteral(";INSERT INTO notbook VALUES ('Genel', 'Bir', 'gövde')")));
        auto q = notesQuery(QStringLiteral("select * from notbook"));
        q->open();
        QVERIFY(!q->canModify());
        QCOMPARE(q->recordCount(), 1);
        QCOMPARE(q->fieldByName(QStringLiteral("Question"))->asString(), QStringLiteral("Bir"));
        QCOMPARE(q->fieldByName(QStringLiteral("Answer"))->asString(), QStringLiteral("gövde"));
        if (ids)
            QCOMPARE(q->fieldByName(QStringLiteral("oid"))->asString(), QStringLiteral("9"));
        QCOMPARE(errorOf([&] { q->edit(); }), QStringLiteral("Query1: Cannot modify a read-only dataset"));
        QCOMPARE(q->state(), DataSetState::Browse);
    }

    void connectionAndFilesAreOutOfReach_data()
    {
        QTest::addColumn<QString>("sql"); // %1: a folder outside the alias
        QTest::newRow("attach") << QStringLiteral("attach '%1/e.db' as e");
        QTest::newRow("detach") << QStringLiteral("detach notbook");
        QTest::newRow("vacuum") << QStringLiteral("vacuum");
        QTest::newRow("vacuum into") << QStringLiteral("vacuum notbook into '%1/p.db'");
        QTest::newRow("vacuum after a semicolon and a comment") << QStringLiteral("; /* x */ VACUUM");
        QTest::newRow("writable schema") << QStringLiteral("pragma writable_schema = 1");
        QTest::newRow("writable schema of a file") << QStringLiteral("pragma notbook.writable_schema = ON");
        QTest::newRow("journal off") << QStringLiteral("pragma notbook.journal_mode = off");
        QTest::newRow("synchronous off") << QStringLiteral("pragma notbook.synchronous = 0");
        QTest::newRow("schema version") << QStringLiteral("pragma notbook.schema_version = 99");
        QTest::newRow("checkpoint") << QStringLiteral("pragma wal_checkpoint");
        QTest::newRow("load extension") << QStringLiteral("select load_extension('%1/x.so')");
    }

    void connectionAndFilesAreOutOfReach()
    {
        QFETCH(QString, sql);
        lvtest::DbFolder folder;
        makeBank(folder);
        QTemporaryDir outside;
        auto keep = keepConnection();
        auto notes = notesQuery(QStringLiteral("select * from notbook"));
        notes->open(); // notbook is attached when the statement runs
        notes->close();
        const QByteArray before = folder.bytes(QStringLiteral("notbook.DB"));

        auto own = notesQuery(QString(sql).replace(QStringLiteral("%1"), outside.path()));
        const QString error = errorOf([&] { own->open(); });
        QVERIFY(!own->active());

        QCOMPARE(QDir(outside.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        QCOMPARE(folder.bytes(QStringLiteral("notbook.DB")), before);
        // The notes are where they were, and the connection keeps its settings.
        notes->open();
        QCOMPARE(notes->recordCount(), 2);
        auto mode = notesQuery(QStringLiteral("pragma notbook.journal_mode"));
        mode->open();
        QCOMPARE(mode->field(0)->asString(), QStringLiteral("delete"));
        QVERIFY2(error.contains(QStringLiteral("not allowed")), qPrintable(error));
    }

    void readingPragmasStillRun_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("first");
        QTest::newRow("table info") << QStringLiteral("pragma notbook.table_info(notbook)") << QStringLiteral("0");
        QTest::newRow("integrity check") << QStringLiteral("pragma notbook.integrity_check") << QStringLiteral("ok");
        QTest::newRow("user version") << QStringLiteral("pragma notbook.user_version") << QStringLiteral("0");
        QTest::newRow("pragma table") << QStringLiteral(
                                             "select name from pragma_table_info('notbook') where name = 'Answer'")
                                      << QStringLiteral("Answer");
    }

    void readingPragmasStillRun()
    {
        QFETCH(QString, sql);
        QFETCH(QString, first);
        lvtest::DbFolder folder;
        makeBank(folder);
        auto keep = keepConnection();
        auto notes = notesQuery(QStringLiteral("select * from notbook"));
        notes->open();
        auto q = notesQuery(sql);
        q->open();
        QCOMPARE(q->field(0)->asString(), first);
    }

    // The schema tables cannot be written by hand, whatever was tried before.
    void schemaStaysIntact()
    {
        lvtest::DbFolder folder;
        makeBank(folder);
        auto keep = keepConnection();
        for (const QString& sql :
             {QStringLiteral("pragma writable_schema = 1"),
              QStringLiteral("update notbook.sqlite_master set sql = 'CREATE TABLE notbook (x' where name = 'notbook'"),
              QStringLiteral("delete from notbook.sqlite_master")}) {
            auto own = notesQuery(sql);
            QVERIFY(!errorOf([&] { own->open(); }).isEmpty());
        }
        keep.reset();
        QCOMPARE(folder.scalar(QStringLiteral("notbook.DB"), QStringLiteral("pragma integrity_check")),
                 QVariant(QStringLiteral("ok")));
        auto notes = notesQuery(QStringLiteral("select * from notbook"));
        notes->open();
        QCOMPARE(notes->recordCount(), 2);
    }

    // The protected word table never leaves its container decrypted.
    void protectedTableCannotBeCopiedOut()
    {
        lvtest::DbFolder folder;
        makeBank(folder);
        folder.exec(QStringLiteral("English.DB"), QStringLiteral("create table English (Ing VARCHAR(60), Tur "
                                                                 "VARCHAR(200)); insert into English values "
                                                                 "('medicine', 'ilaç')"));
        protectedtable::protectFile(folder.file(QStringLiteral("English.DB")), QStringLiteral("4711"),
                                    protectedtable::minimalCost());
        Session::defaultSession().addPassword(QStringLiteral("4711"));
        auto words = std::make_unique<Table>();
        words->setDatabaseName(QStringLiteral("Tolvane"));
        words->setTableName(QStringLiteral("English.DB"));
        words->open();
        QTemporaryDir outside;
        for (const QString& target : {outside.filePath(QStringLiteral("p.db")), folder.file(QStringLiteral("p.db"))}) {
            auto own = notesQuery(QStringLiteral("vacuum English into '%1'").arg(target));
            QVERIFY(errorOf([&] { own->open(); }).contains(QStringLiteral("not allowed")));
            QVERIFY(!QFile::exists(target));
        }
        // What the tables' own statements may do stays: the words can be read.
        auto read = notesQuery(QStringLiteral("select Tur from English"));
        read->open();
        QCOMPARE(read->field(0)->asString(), QStringLiteral("ilaç"));
    }

    void endlessResultStopsAtTheBudget_data()
    {
        QTest::addColumn<QString>("sql");
        // Rows that the result would store without end.
        QTest::newRow("stored rows") << QStringLiteral(
            "with recursive c(x) as (select 1 union all select x + 1 from c) select x, 'some padding text' from c");
        // Rows that the engine itself gathers to sort before the first one comes back.
        QTest::newRow("sorted rows") << QStringLiteral(
            "with recursive c(x) as (select 1 union all select x + 1 from c) select x from c order by x desc");
    }

    void endlessResultStopsAtTheBudget()
    {
        QFETCH(QString, sql);
        lvtest::DbFolder folder;
        makeBank(folder);
        StatementGuard::setMemoryBudget(16 << 20);
        auto keep = keepConnection();
        auto own = notesQuery(sql);
        bool stopped = false;
        try {
            own->open();
        } catch (const EResultTooLarge& e) {
            stopped = true;
            QVERIFY2(e.message().contains(QStringLiteral("16 MB")), qPrintable(e.message()));
        }
        QVERIFY(stopped);
        QVERIFY(!own->active());
        // The connection goes on as before: the budget does not linger on it.
        StatementGuard::setMemoryBudget(0);
        auto notes = notesQuery(QStringLiteral("select * from notbook"));
        notes->open();
        QCOMPARE(notes->recordCount(), 2);
        notes->edit();
        notes->fieldByName(QStringLiteral("Question"))->setAsString(QStringLiteral("Sonra"));
        notes->post();
        QCOMPARE(folder.scalar(QStringLiteral("notbook.DB"), QStringLiteral("select Question from notbook where "
                                                                            "rowid = 1")),
                 QVariant(QStringLiteral("Sonra")));
    }
};

QTEST_GUILESS_MAIN(TestUserStatement)
#include "tst_userstatement.moc"
