/*
 * Tests reading a file into a list of lines and writing such a list back, on real files in
 * temporary folders. Reading splits at LF, CR and CR LF and decodes a single-byte Turkish code
 * page; writing encodes the same way and joins with CR LF. writeBytes() and readBytes() go round
 * the tested functions, so each direction is checked against raw bytes. Failures come as
 * EFOpenError or EFCreateError, while a file above the size limit gives an empty optional.
 */
#include "BlockingFiles.h"
#include "Unprivileged.h"

#include "os/Exception.h"
#include "os/TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

// A failed check marks the running test as failed but returns from this helper only, so the caller
// carries on.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The marker for a file that cannot be opened keeps it apart from an empty file, which gives no
// bytes.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return file.readAll();
}

} // namespace

class TestTextFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readsLineEnds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        const QStringList two{QStringLiteral("select *"), QStringLiteral("from notbook")};
        QTest::newRow("LF") << QByteArray("select *\nfrom notbook") << two;
        QTest::newRow("CR LF") << QByteArray("select *\r\nfrom notbook") << two;
        QTest::newRow("CR") << QByteArray("select *\rfrom notbook") << two;
        // A break separates lines rather than ending them, so a final one is followed by an empty
        // third line.
        QTest::newRow("LF at the end") << QByteArray("select *\nfrom notbook\n") << (two + QStringList{QString()});
        // Only CR followed by LF counts as one break. In the reverse order each stands alone, with
        // an empty line between them.
        QTest::newRow("LF CR is two ends") << QByteArray("a\n\rb") << QStringList{u"a"_qs, QString(), u"b"_qs};
        QTest::newRow("mixed") << QByteArray("a\r\nb\nc\rd") << QStringList{u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs};
        QTest::newRow("empty lines") << QByteArray("\r\n\r\n") << QStringList{QString(), QString(), QString()};
        // An empty file is one empty line, not an empty list.
        QTest::newRow("empty file") << QByteArray() << QStringList{QString()};
        // The literal is split before "ek" because a hex escape takes in every hex digit that
        // follows, and the e would become part of it.
        QTest::newRow("Turkish bytes") << QByteArray("\xDE\xFEk\xFDr \xE7i\xE7"
                                                     "ek\r\n\xD0\xDD")
                                       << QStringList{QStringLiteral(u"Şşkır çiçek"), QStringLiteral(u"Ğİ")};
    }
    void readsLineEnds()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("statement.sql"));
        writeBytes(path, bytes);
        const auto read = lv::readTextLines(path);
        QVERIFY(read.has_value());
        QCOMPARE(*read, lines);
    }

    void writesCrLfWithoutFinalBreak_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("one line") << QStringList{u"select * from notbook"_qs} << QByteArray("select * from notbook");
        QTest::newRow("two lines") << QStringList{u"select *"_qs, u"from notbook"_qs}
                                   << QByteArray("select *\r\nfrom notbook");
        // The counterpart of reading: the empty last line shows only as the break before it.
        QTest::newRow("empty last line") << QStringList{u"a"_qs, QString()} << QByteArray("a\r\n");
        QTest::newRow("one empty line") << QStringList{QString()} << QByteArray();
        // No lines and one empty line both give an empty file, and reading that gives one empty
        // line. An empty list therefore does not survive a round trip.
        QTest::newRow("no lines") << QStringList() << QByteArray();
        QTest::newRow("Turkish letters") << QStringList{QStringLiteral(u"where Konu like 'ığüşöç%'")}
                                         << QByteArray("where Konu like '\xFD\xF0\xFC\xFE\xF6\xE7%'");
        // A character the code page lacks becomes one question mark; the write does not fail.
        QTest::newRow("outside the code page") << QStringList{QStringLiteral(u"a\u4E2Db")} << QByteArray("a?b");
    }
    void writesCrLfWithoutFinalBreak()
    {
        QFETCH(QStringList, lines);
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("statement.sql"));
        lv::writeTextLines(path, lines);
        QCOMPARE(readBytes(path), bytes);
        // Hidden files are listed too, so a temporary file left beside the target would show.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"statement.sql"_qs});
    }

    void lfFileSavedAgainHasCrLf()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("q.txt"));
        writeBytes(path, QByteArray("select *\nfrom notbook\nwhere Category = 'Tarih'"));
        const auto lines = lv::readTextLines(path);
        QVERIFY(lines);
        lv::writeTextLines(path, *lines);
        QCOMPARE(readBytes(path), QByteArray("select *\r\nfrom notbook\r\nwhere Category = 'Tarih'"));
    }

    void replacesAnExistingFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("q.sql"));
        // Much longer than the new text, so that remains of the old content would be seen after
        // it.
        writeBytes(path, QByteArray(5000, 'x'));
        // Group read without any right for others is set on purpose, so that the check below can
        // tell kept permissions from others given to a new file.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        lv::writeTextLines(path, {u"short"_qs});
        QCOMPARE(readBytes(path), QByteArray("short"));
        // Qt also reports what the current user may do, in the bits 0x0F00. The mask leaves those
        // out, since they are not part of what was set above.
        const auto classes = QFile::Permissions(0xF0FF); // owner, group, others
        QCOMPARE(QFile::permissions(path) & classes, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    }

    void missingFileCannotBeOpened()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("none.sql"));
        try {
            lv::readTextLines(path);
            QFAIL("no failure");
        } catch (const lv::EFOpenError& e) {
            QCOMPARE(e.message(), QStringLiteral("Cannot open file ") + path);
        }
    }

    void nameShownAsGiven()
    {
        // A relative name stays relative in the message.
        try {
            lv::readTextLines(QStringLiteral("no such folder/../none.sql"));
            QFAIL("no failure");
        } catch (const lv::EFOpenError& e) {
            QCOMPARE(e.message(), QStringLiteral("Cannot open file no such folder/../none.sql"));
        }
    }

    void folderCannotBeOpened()
    {
        QTemporaryDir dir;
        // A folder exists but is no file to read; an empty name fails with the same exception.
        QVERIFY_THROWS_EXCEPTION(lv::EFOpenError, lv::readTextLines(dir.path()));
        QVERIFY_THROWS_EXCEPTION(lv::EFOpenError, lv::readTextLines(QString()));
    }

    // A FIFO would hold the open until something writes into it, and a link
    // to /dev/zero never ends: neither is a statement file.
    void blockingOrEndlessFileCannotBeOpened_data() { lvtest::BlockingFile::addRows(); }
    void blockingOrEndlessFileCannotBeOpened()
    {
        QFETCH(int, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("q.sql"));
        // Has to live past the read, because it is asked afterwards whether the reader waited.
        const lvtest::BlockingFile file(path, lvtest::BlockingFile::Kind(kind));
        QVERIFY(file.made());
        try {
            // The limit must not turn these into the empty result of a file that is too large:
            // they count as files that cannot be opened.
            lv::readTextLines(path, 200);
            QFAIL("no failure");
        } catch (const lv::EFOpenError& e) {
            QCOMPARE(e.message(), QStringLiteral("Cannot open file ") + path);
        }
        // The right exception is not enough; it must also have come without waiting on the file.
        QVERIFY(!file.readerWaited());
    }

    void unreadableFileCannotBeOpened()
    {
        // The superuser may read a file whatever its permission bits say, so the open would
        // succeed there.
        LVTEST_AS_UNPRIVILEGED_USER();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("locked.sql"));
        writeBytes(path, "select 1");
        QFile::setPermissions(path, QFile::WriteOwner);
        QVERIFY_THROWS_EXCEPTION(lv::EFOpenError, lv::readTextLines(path));
    }

    void largerThanAllowedIsNotRead()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("big.sql"));
        // One byte above the first limit and exactly at the second: the limit itself is still
        // allowed.
        writeBytes(path, QByteArray(201, 'a'));
        QVERIFY(!lv::readTextLines(path, 200).has_value());
        const auto all = lv::readTextLines(path, 201);
        QVERIFY(all.has_value());
        QCOMPARE(all->value(0).size(), 201);
    }

    void readOnlyFolderCannotBeWritten()
    {
        LVTEST_AS_UNPRIVILEGED_USER();
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("locked"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/q.sql");
        writeBytes(path, "old text");
        // Without write permission on the folder its files stay readable, but no entry can be
        // added or renamed. q.sql itself stays writable, so the failure comes from the temporary
        // file that the write needs.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        try {
            lv::writeTextLines(path, {u"new text"_qs});
            QFAIL("no failure");
        } catch (const lv::EFCreateError& e) {
            QCOMPARE(e.message(), QStringLiteral("Cannot create file ") + path);
        }
        // Given back so that the temporary folder can delete its content at the end.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The failed write must leave the old text whole.
        QCOMPARE(readBytes(path), QByteArray("old text"));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{u"q.sql"_qs});
    }

    void missingFolderCannotBeWritten()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("no folder/q.sql"));
        try {
            lv::writeTextLines(path, {u"select 1"_qs});
            QFAIL("no failure");
        } catch (const lv::EFCreateError& e) {
            QCOMPARE(e.message(), QStringLiteral("Cannot create file ") + path);
        }
        // The missing folder is not created on the way.
        QVERIFY(!QFile::exists(path));
    }

    void failedRenameLeavesNothingHalfWritten()
    {
        // The rename over an existing folder fails after the text was written
        // to the temporary file; nothing of it may remain.
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("taken"));
        QVERIFY(QDir().mkpath(target));
        QVERIFY_THROWS_EXCEPTION(lv::EFCreateError, lv::writeTextLines(target, {u"select 1"_qs}));
        // Folders are listed as well, so the result shows both that the target is still there and
        // that nothing lies beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList{u"taken"_qs});
        // An empty name is refused even when there is nothing to write.
        QVERIFY_THROWS_EXCEPTION(lv::EFCreateError, lv::writeTextLines(QString(), {}));
    }

    void splitsText()
    {
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(lv::splitLines(u"a\r\nb\rc\nd"), (QStringList{u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs}));
        QCOMPARE(lv::splitLines(u""), QStringList{QString()});
        // A lone break has an empty line on each side.
        QCOMPARE(lv::splitLines(u"\r"), (QStringList{QString(), QString()}));
    }
};

QTEST_GUILESS_MAIN(TestTextFile)
#include "tst_textfile.moc"
