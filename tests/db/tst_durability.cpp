#include "DbFixture.h"
#include "SqliteFile.h"
#include "TestSeed.h"

#include "db/Query.h"
#include "os/Exception.h"

#include <QProcess>
#include <QTest>

#include <csignal>

using namespace lv;

class TestDurability : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A child process posts notes; it is killed at a random moment. Every post it
    // reported as done must be in the file afterwards, and the file must be sound.
    void killDuringPost_data()
    {
        QTest::addColumn<int>("afterPosts");
        QTest::newRow("early") << 3;
        QTest::newRow("later") << 25;
        const int some = int(lvtest::testRandom().bounded(5, 60));
        QTest::addRow("random (%d)", some) << some;
    }
    void killDuringPost()
    {
        QFETCH(int, afterPosts);
        lvtest::DbFolder folder;
        folder.makeNotes({QStringLiteral("ilk")});
        QProcess child;
        child.setProgram(QStringLiteral(POST_WRITER));
        child.setArguments({folder.config()});
        child.start();
        QVERIFY(child.waitForStarted());
        int reported = 0;
        QByteArray pending;
        QDeadlineTimer deadline(60000);
        while (reported < afterPosts && !deadline.hasExpired()) {
            QVERIFY2(child.state() == QProcess::Running, child.readAllStandardError().constData());
            child.waitForReadyRead(100);
            pending += child.readAllStandardOutput();
            qsizetype nl;
            while ((nl = pending.indexOf('\n')) >= 0) {
                reported = pending.left(nl).toInt();
                pending.remove(0, nl + 1);
            }
        }
        // Kill in the middle of whatever it is doing now, a few microseconds on.
        QThread::usleep(lvtest::testRandom().bounded(0, 3000));
        // SIGKILL; a raw kill() of processId() would signal the whole process
        // group once the child has ended and its id reads 0.
        child.kill();
        QVERIFY(child.waitForFinished());
        pending += child.readAllStandardOutput();
        for (const QByteArray& line : pending.split('\n'))
            if (!line.isEmpty())
                reported = line.toInt();
        QVERIFY(reported >= afterPosts);

        // SQLite rolls back an unfinished change when the file is opened next.
        Query q;
        q.setDatabaseName(QStringLiteral("Tolvane"));
        q.sql().add(QStringLiteral("pragma notbook.integrity_check"));
        Query notes;
        notes.setDatabaseName(QStringLiteral("Tolvane"));
        notes.setRequestLive(true);
        notes.sql().add(QStringLiteral("select * from notbook"));
        notes.open();
        q.open();
        QCOMPARE(q.field(0)->asString(), QStringLiteral("ok"));
        const int count = notes.recordCount();
        QVERIFY2(count >= reported + 1, qPrintable(QStringLiteral("%1 rows for %2 posts").arg(count).arg(reported)));
        QVERIFY(count <= reported + 2);
        for (int n = 1; n <= reported; ++n)
            QVERIFY(notes.locate(QStringLiteral("Question"), QStringLiteral("Not %1").arg(n), {}));
        QCOMPARE(notes.fieldByName(QStringLiteral("Answer"))->asString().size(), 4008);
        if (reported >= 2) {
            notes.first();
            const int lastEven = reported - reported % 2;
            const QString category = notes.fieldByName(QStringLiteral("Category"))->asString();
            QVERIFY2(category == QStringLiteral("Değişti %1").arg(lastEven) ||
                         category == QStringLiteral("Değişti %1").arg(lastEven + 2),
                     qPrintable(category));
        }
    }

    // A second program holds the table locked: the post waits, then fails with a clear
    // text; the row stays in edit state with its values, and posts once the lock is gone.
    void busyTableFailsClearlyAndLosesNothing()
    {
        lvtest::DbFolder folder;
        folder.makeNotes({QStringLiteral("bir")});
        Query q;
        q.setObjectName(QStringLiteral("Query1"));
        q.setDatabaseName(QStringLiteral("Tolvane"));
        q.setRequestLive(true);
        q.sql().add(QStringLiteral("select * from notbook"));
        q.open();
        lvfixture::OtherConnection other(folder.file(QStringLiteral("notbook.DB")));
        QVERIFY(other.exec("BEGIN IMMEDIATE"));
        q.edit();
        q.fieldByName(QStringLiteral("Question"))->setAsString(QStringLiteral("iki"));
        QString error;
        try {
            q.post();
        } catch (const EDBEngineError& e) {
            error = e.message();
        }
        QVERIFY2(error.contains(QStringLiteral("in use by another program")), qPrintable(error));
        QCOMPARE(q.state(), DataSetState::Edit);
        QCOMPARE(q.fieldByName(QStringLiteral("Question"))->asString(), QStringLiteral("iki"));
        other.exec("ROLLBACK");
        other.close();
        q.post();
        QCOMPARE(folder.scalar(QStringLiteral("notbook.DB"), QStringLiteral("select Question from notbook")),
                 QVariant(QStringLiteral("iki")));
    }
};

QTEST_GUILESS_MAIN(TestDurability)
#include "tst_durability.moc"
