/*
 * Exercises the named lock of lv::SingleInstanceGuard with several guards inside one process and
 * compares the state each one reports: Owned, Taken or Unguarded. init() empties the shared
 * temporary folder and points XDG_RUNTIME_DIR at it, so no lock file reaches the next test or data
 * row. The order in which guards are made and destroyed matters, because a lock lasts as long as
 * its holder.
 */
#include "os/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using Guard = lv::SingleInstanceGuard;

class TestSingleInstance : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // This removes the folder itself too, hence the mkpath() after it.
        QDir(m_dir.path()).removeRecursively();
        QVERIFY(QDir().mkpath(m_dir.path()));
        qputenv("XDG_RUNTIME_DIR", m_dir.path().toLocal8Bit());
    }

    void lockFileInRuntimeFolder()
    {
        QCOMPARE(Guard::lockPath(QStringLiteral("OneCopymutex")), m_dir.path() + QStringLiteral("/OneCopymutex.lock"));
        Guard guard(QStringLiteral("OneCopymutex"));
        QCOMPARE(guard.state(), Guard::State::Owned);
        QVERIFY(QFile::exists(guard.path()));
    }

    void secondHolderFindsItTakenUntilFirstEnds()
    {
        // Held by pointer so that it can end in the middle of the test, while other guards are
        // still in scope.
        auto first = std::make_unique<Guard>(QStringLiteral("OneCopymutex"));
        QCOMPARE(first->state(), Guard::State::Owned);
        {
            Guard second(QStringLiteral("OneCopymutex"));
            QCOMPARE(second.state(), Guard::State::Taken);
        }
        // Other names are independent.
        Guard other(QStringLiteral("OtherName"));
        QCOMPARE(other.state(), Guard::State::Owned);

        // The lock file stays behind; it does not block once its holder is gone.
        first.reset();
        Guard third(QStringLiteral("OneCopymutex"));
        QCOMPARE(third.state(), Guard::State::Owned);
    }

    void nameTakenByAnotherKindOfObject_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder") << QStringLiteral("folder");
        QTest::newRow("fifo") << QStringLiteral("fifo");
        QTest::newRow("symbolic link") << QStringLiteral("link");
    }
    void nameTakenByAnotherKindOfObject()
    {
        QFETCH(QString, kind);
        const QString path = Guard::lockPath(QStringLiteral("OneCopymutex"));
        const QByteArray native = QFile::encodeName(path);
        if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(path));
        else if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(native.constData(), 0600), 0);
        else
            QVERIFY(QFile::link(m_dir.path() + QStringLiteral("/elsewhere"), path));

        // Nobody holds a lock on the obstacle, so the second guard must not report Taken either:
        // both go without protection. With the fifo, neither may wait for another end to open it.
        Guard first(QStringLiteral("OneCopymutex"));
        QCOMPARE(first.state(), Guard::State::Unguarded);
        Guard second(QStringLiteral("OneCopymutex"));
        QCOMPARE(second.state(), Guard::State::Unguarded);
        // The link points at a file that does not exist. Opening the lock file through the link
        // would create it there.
        if (kind == QLatin1String("link"))
            QVERIFY(!QFile::exists(m_dir.path() + QStringLiteral("/elsewhere")));
    }

    void fallbackFolderWithoutRuntimeFolder_data()
    {
        QTest::addColumn<QByteArray>("runtime");
        // An empty value makes the test remove the variable instead of setting it.
        QTest::newRow("unset") << QByteArray();
        QTest::newRow("not a folder") << QByteArray("/dev/null");
    }
    void fallbackFolderWithoutRuntimeFolder()
    {
        QFETCH(QByteArray, runtime);
        QTemporaryDir tmp;
        const QByteArray oldTmp = qgetenv("TMPDIR");
        // The fallback folder is looked for under TMPDIR. XDG_RUNTIME_DIR needs no restoring here,
        // as init() sets it before each run.
        qputenv("TMPDIR", tmp.path().toLocal8Bit());
        if (runtime.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", runtime);

        const QString folder = Guard::runtimeFolder();
        QCOMPARE(folder, tmp.path() + QStringLiteral("/lorvessa-runtime-%1").arg(::getuid()));
        struct stat st = {};
        QCOMPARE(::stat(QFile::encodeName(folder).constData(), &st), 0);
        // The mask drops the file type bits and leaves the permissions: owner only.
        QCOMPARE(st.st_mode & 0777, 0700u);
        {
            // The block ends both guards before the folder's mode is changed.
            Guard guard(QStringLiteral("OneCopymutex"));
            QCOMPARE(guard.state(), Guard::State::Owned);
            Guard second(QStringLiteral("OneCopymutex"));
            QCOMPARE(second.state(), Guard::State::Taken);
        }

        // A fallback folder open to others is not used: no guard rather than a shared one.
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
        QCOMPARE(Guard::runtimeFolder(), QString());
        Guard unguarded(QStringLiteral("OneCopymutex"));
        // An empty folder name means there is no place for a lock file, which gives Unguarded.
        QCOMPARE(unguarded.state(), Guard::State::Unguarded);

        qputenv("TMPDIR", oldTmp);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
