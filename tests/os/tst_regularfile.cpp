/*
 * Checks a reader that accepts regular files only, so that a FIFO or an endless device can neither
 * hang the program nor fill its memory. Two entry points are covered: one reads a whole file up to
 * a size limit, the other opens a file for the caller to read in parts. Both report a status, and
 * failures must come without data or an open file. A watched FIFO shows whether a refused path was
 * ever opened for reading.
 */
#include "BlockingFiles.h"

#include "os/RegularFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

class TestRegularFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Creates the file or replaces its contents and returns its path. The QFile closes on return,
    // so the bytes are written out before the caller reads them. If the file cannot be opened the
    // path is still returned.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
        return path;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void readsARegularFileWhole_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("limit");
        QTest::newRow("empty") << QByteArray() << qint64(10);
        // The limit is inclusive: ten bytes with a limit of ten are read, while eleven are refused
        // in the test further down.
        QTest::newRow("at the limit") << QByteArray(10, 'a') << qint64(10);
        QTest::newRow("larger than a first buffer") << QByteArray(100000, '\xA0') << qint64(1 << 20);
        // The largest possible limit, where adding even one to it would overflow.
        QTest::newRow("no limit") << QByteArray("select 1") << std::numeric_limits<qint64>::max();
    }
    void readsARegularFileWhole()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, limit);
        const QString path = write(QStringLiteral("plain.txt"), bytes);
        const lv::RegularFileRead read = lv::readRegularFile(path, limit);
        QCOMPARE(read.status, lv::RegularFileRead::Read);
        QCOMPARE(read.bytes, bytes);
        // A link to a regular file is read like the file.
        const QString link = m_dir.filePath(QStringLiteral("link.txt"));
        // The folder is shared by the rows and QFile::link does not replace an existing name, so
        // the link from the previous row has to go first.
        QFile::remove(link);
        QVERIFY(QFile::link(path, link));
        QCOMPARE(lv::readRegularFile(link, limit).bytes, bytes);
    }

    void aFileOverTheLimitIsNotKept()
    {
        const QString path = write(QStringLiteral("big.txt"), QByteArray(11, 'a'));
        const lv::RegularFileRead read = lv::readRegularFile(path, 10);
        QCOMPARE(read.status, lv::RegularFileRead::TooLarge);
        // A file that is too large gives no bytes at all, not its first ten.
        QVERIFY(read.bytes.isEmpty());
    }

    // A FIFO, a link to one, a device that never ends and a folder are refused
    // at once: nothing waits for a writer and nothing reads without end.
    void whatIsNoRegularFileIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << QStringLiteral("fifo");
        QTest::newRow("link to a FIFO") << QStringLiteral("fifo link");
        QTest::newRow("link to /dev/zero") << QStringLiteral("zero");
        QTest::newRow("folder") << QStringLiteral("folder");
    }
    void whatIsNoRegularFileIsRefused()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString fifo = dir.filePath(QStringLiteral("pipe"));
        // Set up for every row, even those that test another path, so the checks on it can stay
        // the same throughout.
        lvtest::WatchedFifo watched(fifo);
        QVERIFY(watched.made());
        QString path = fifo;
        if (kind == QLatin1String("fifo link")) {
            path = dir.filePath(QStringLiteral("to-pipe"));
            QVERIFY(QFile::link(fifo, path));
        } else if (kind == QLatin1String("zero")) {
            path = dir.filePath(QStringLiteral("zero"));
            QVERIFY(lvtest::linkToDevZero(path));
        } else if (kind == QLatin1String("folder")) {
            path = dir.path();
        }
        // With no effective limit, the size cannot stop a read of /dev/zero; the refusal has to
        // come from the kind of file.
        const lv::RegularFileRead read = lv::readRegularFile(path, std::numeric_limits<qint64>::max());
        QVERIFY(!watched.readerWaited());
        QCOMPARE(read.status, lv::RegularFileRead::NotRegular);
        QVERIFY(read.bytes.isEmpty());
        QFile file(path);
        QString reason;
        // The second entry point must refuse the same path on its own and leave the file closed.
        QCOMPARE(lv::openRegularFile(file, &reason), lv::RegularFileRead::NotRegular);
        QVERIFY(!file.isOpen());
        QCOMPARE(reason, QStringLiteral("not a regular file"));
        // Asked again because the open just above could have waited on the FIFO even though the
        // first read did not.
        QVERIFY(!watched.readerWaited());
    }

    // A reader that wants only the head of a large file opens it and reads what
    // it needs, behind a link too.
    void aRegularFileOpensForPartialReads()
    {
        const QByteArray bytes = QByteArray("SQLite format 3") + QByteArray(100000, 'x');
        const QString path = write(QStringLiteral("table.db"), bytes);
        const QString link = m_dir.filePath(QStringLiteral("table link.db"));
        QVERIFY(QFile::link(path, link));
        for (const QString& name : {path, link}) {
            QFile file(name);
            // The reason pointer may be null when the caller does not want the text.
            QCOMPARE(lv::openRegularFile(file, nullptr), lv::RegularFileRead::Read);
            // Fifteen is the length of the header text. The file must be positioned at its start
            // after opening, and the later readAll goes on from byte 15.
            QCOMPARE(file.read(15), bytes.left(15));
            QCOMPARE(file.size(), qint64(bytes.size()));
            QCOMPARE(file.readAll(), bytes.mid(15));
        }
        QFile missing(m_dir.filePath(QStringLiteral("none")));
        QString reason;
        QCOMPARE(lv::openRegularFile(missing, &reason), lv::RegularFileRead::CannotOpen);
        QVERIFY(!reason.isEmpty());
    }

    void aMissingFileCannotBeOpened()
    {
        const lv::RegularFileRead read = lv::readRegularFile(m_dir.filePath(QStringLiteral("none")), 10);
        QCOMPARE(read.status, lv::RegularFileRead::CannotOpen);
        QVERIFY(!read.reason.isEmpty());
        // An empty name counts as a file that cannot be opened, not as one of the wrong kind.
        QCOMPARE(lv::readRegularFile(QString(), 10).status, lv::RegularFileRead::CannotOpen);
    }

    void anUnreadableFileCannotBeOpened()
    {
        // File permissions do not stop root from reading, so the refusal could not be observed.
        if (::geteuid() == 0)
            QSKIP("root reads any file");
        const QString path = write(QStringLiteral("secret.txt"), "x");
        // Leaves the owner write permission only, so the file exists and is regular but opening it
        // for reading fails.
        QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
        QCOMPARE(lv::readRegularFile(path, 10).status, lv::RegularFileRead::CannotOpen);
    }
};

QTEST_GUILESS_MAIN(TestRegularFile)
#include "tst_regularfile.moc"
