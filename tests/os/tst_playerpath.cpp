/*
 * Checks how the path of the music player is derived from the program's own path, along with the
 * helpers for splitting Windows paths. The player is expected at a fixed place on the drive the
 * program runs from, so the drive part decides the result. A last table covers turning a Windows
 * path into one for the local file system. These tests work on strings alone, and no file has to
 * exist.
 */
#include "os/PlayerPath.h"

#include <QTest>

class TestPlayerPath : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void winampPath_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("player");
        // Starts with a backslash, so it can be joined directly to a drive, to a share or to
        // nothing.
        const QString tail = QStringLiteral("\\Program Files\\winamp\\winamp.exe");
        QTest::newRow("drive D") << QStringLiteral("D:\\Apps\\Lorvessa\\Tolvik.exe") << QStringLiteral("D:") + tail;
        QTest::newRow("drive root") << QStringLiteral("C:\\Tolvik.exe") << QStringLiteral("C:") + tail;
        QTest::newRow("small letter") << QStringLiteral("e:\\x\\Tolvik.exe") << QStringLiteral("e:") + tail;
        // No backslash follows the colon, yet the drive is still D:.
        QTest::newRow("drive-relative") << QStringLiteral("D:Tolvik.exe") << QStringLiteral("D:") + tail;
        // On a network path the server and share together take the place of the drive letter; the
        // folders after them are dropped.
        QTest::newRow("network share") << QStringLiteral("\\\\server\\share\\Lorvessa\\Tolvik.exe")
                                       << QStringLiteral("\\\\server\\share") + tail;
        QTest::newRow("program on the share's root")
            << QStringLiteral("\\\\srv\\data\\Tolvik.exe") << QStringLiteral("\\\\srv\\data") + tail;
        // Without a drive the result is the bare tail, rooted but naming no drive. The same holds
        // for the rooted, empty and plain POSIX names below.
        QTest::newRow("no folder") << QStringLiteral("Tolvik.exe") << tail;
        QTest::newRow("rooted, no drive") << QStringLiteral("\\Apps\\Tolvik.exe") << tail;
        QTest::newRow("empty") << QString() << tail;
        QTest::newRow("blanks in the folder")
            << QStringLiteral("F:\\My Programs\\Lorvessa v1\\Tolvik.exe") << QStringLiteral("F:") + tail;
        QTest::newRow("POSIX path") << QStringLiteral("/usr/local/bin/Tolvik") << tail;
        // A leading double slash counts as a network name as well, and the prefix keeps its
        // forward slashes while the tail keeps its backslashes.
        QTest::newRow("POSIX network name")
            << QStringLiteral("//nas/music/bin/Tolvik") << QStringLiteral("//nas/music") + tail;
    }
    void winampPath()
    {
        QFETCH(QString, program);
        QFETCH(QString, player);
        QCOMPARE(lv::winampPath(program), player);
    }

    void extractFilePath_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("folder");
        QTest::newRow("backslash") << QStringLiteral("D:\\a\\b.exe") << QStringLiteral("D:\\a\\");
        // A colon ends the folder part just as a separator does, and the separator itself stays in
        // the result.
        QTest::newRow("colon last") << QStringLiteral("D:b.exe") << QStringLiteral("D:");
        QTest::newRow("slash") << QStringLiteral("/opt/x/Tolvik") << QStringLiteral("/opt/x/");
        // QString() equals any empty string in a comparison, so null and empty results both pass.
        QTest::newRow("none") << QStringLiteral("Tolvik.exe") << QString();
    }
    void extractFilePath()
    {
        QFETCH(QString, name);
        QFETCH(QString, folder);
        QCOMPARE(lv::extractFilePath(name), folder);
    }

    void extractFileDrive_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("drive");
        QTest::newRow("letter") << QStringLiteral("Z:\\") << QStringLiteral("Z:");
        QTest::newRow("share without folder") << QStringLiteral("\\\\srv\\share") << QStringLiteral("\\\\srv\\share");
        // With no share after it, the server name alone is returned whole.
        QTest::newRow("server alone") << QStringLiteral("\\\\srv") << QStringLiteral("\\\\srv");
        // A single leading backslash marks a rooted folder, not a network name, so there is no
        // drive.
        QTest::newRow("one backslash") << QStringLiteral("\\srv\\share\\") << QString();
        QTest::newRow("one character") << QStringLiteral("C") << QString();
    }
    void extractFileDrive()
    {
        QFETCH(QString, name);
        QFETCH(QString, drive);
        QCOMPARE(lv::extractFileDrive(name), drive);
    }

    void mapToFileSystem_data()
    {
        QTest::addColumn<QString>("windows");
        QTest::addColumn<QString>("mapped");
        QTest::newRow("rooted") << QStringLiteral("\\Program Files\\winamp\\winamp.exe")
                                << QStringLiteral("/Program Files/winamp/winamp.exe");
        QTest::newRow("network") << QStringLiteral("\\\\srv\\share\\a.exe") << QStringLiteral("//srv/share/a.exe");
        // A drive letter has no counterpart in the local file system, so the answer is empty
        // rather than a guessed path.
        QTest::newRow("drive letter") << QStringLiteral("D:\\Program Files\\winamp\\winamp.exe") << QString();
    }
    void mapToFileSystem()
    {
        QFETCH(QString, windows);
        QFETCH(QString, mapped);
        QCOMPARE(lv::mapToFileSystem(windows), mapped);
    }
};

QTEST_GUILESS_MAIN(TestPlayerPath)
#include "tst_playerpath.moc"
