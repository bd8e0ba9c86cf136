/*
 * Checks starting programs directly and through a ShellExecute-style call that maps a request for
 * Iexplore to the user's web browser. Small script programs stand in for the player and the
 * browser and record how they were started, which the tests then read back. The browser is chosen
 * from the BROWSER and PATH variables, so many tests change these. The original values are saved
 * before the first test and put back after each one.
 */
#include "ScriptProgram.h"

#include "os/ProcessStart.h"
#include "os/ShellExecute.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestProcessStart : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The environment belongs to the whole process, so a value left behind by one test would
    // change which browser the next one finds.
    QByteArray m_path;
    QByteArray m_browser;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_path = qgetenv("PATH");
        m_browser = qgetenv("BROWSER");
    }
    void cleanup()
    {
        qputenv("PATH", m_path);
        qputenv("BROWSER", m_browser);
    }

    void startsTheWholeNameWithBlanks()
    {
        // The blank in the folder name is the point: the path must be taken as one name, not cut
        // at the blank into a program and an argument.
        lvtest::ScriptProgram player(m_dir.filePath(QStringLiteral("Program Files/winamp")),
                                     QStringLiteral("winamp.exe"));
        QVERIFY(lv::startProgram(player.path(), {}, lv::SW_SHOWNORMAL));
        // The started program runs on its own and may not have written its record yet, so the
        // check is repeated until it matches or times out. The record holds the show value, a bar
        // and the arguments; SW_SHOWNORMAL is 1 and there are none.
        QTRY_COMPARE(player.starts(), QStringList{QStringLiteral("1|")});
    }

    void argumentsAreKeptWhole()
    {
        lvtest::ScriptProgram program(m_dir.filePath(QStringLiteral("args")), QStringLiteral("p"));
        QVERIFY(lv::startProgram(program.path(), {QStringLiteral("a b"), QStringLiteral("c")}, lv::SW_SHOW));
        QTRY_COMPARE(program.starts(), QStringList{QStringLiteral("5|a b c")});
    }

    void startFails_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << QStringLiteral("none/winamp.exe");
        QTest::newRow("folder") << QStringLiteral(".");
        QTest::newRow("not executable") << QStringLiteral("plain.txt");
        QTest::newRow("empty") << QString();
    }
    void startFails()
    {
        QFETCH(QString, name);
        // Created without execute permission, so the start must fail despite the script line in
        // it.
        QFile plain(m_dir.filePath(QStringLiteral("plain.txt")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.write("#!/bin/sh\n");
        plain.close();
        // An empty name is passed as it is; joined to the folder it would become the folder's own
        // path and repeat the folder row.
        QVERIFY(!lv::startProgram(name.isEmpty() ? name : m_dir.filePath(name)));
    }

    void shellOpensTheBrowser()
    {
        lvtest::ScriptProgram browser(m_dir.filePath(QStringLiteral("browser")), QStringLiteral("my-browser"));
        // BROWSER is a list separated by colons. The first entry does not exist, so the second
        // must be used; its %s marks where a page would go. Only %1 is filled in here.
        qputenv("BROWSER", QStringLiteral("no-such-browser-here:%1 %s").arg(browser.path()).toUtf8());
        const int result = lv::shellExecute(nullptr, QStringLiteral("Open"), QStringLiteral("Iexplore"),
                                            QStringLiteral(""), QString(), lv::SW_SHOW);
        // As with the Windows call, a value above 32 means success and lower ones are error codes.
        QVERIFY(result > 32);
        // No page was asked for, so the %s must vanish instead of reaching the browser as an
        // argument.
        QTRY_COMPARE(browser.starts(), QStringList{QStringLiteral("5|")});
    }

    void shellFindsTheBrowserOnThePath()
    {
        const QString folder = m_dir.filePath(QStringLiteral("bin"));
        lvtest::ScriptProgram browser(folder, QStringLiteral("x-www-browser"));
        qputenv("BROWSER", QByteArray());
        // PATH holds this folder alone, so a browser installed on the machine cannot be picked up.
        qputenv("PATH", folder.toUtf8());
        QCOMPARE(lv::webBrowser(), browser.path());
        // The request is recognised whatever its case and with or without .exe.
        QCOMPARE(lv::resolveShellProgram(QStringLiteral("IEXPLORE.EXE")), browser.path());
        QVERIFY(lv::shellExecute(nullptr, QStringLiteral("open"), QStringLiteral("iexplore"),
                                 QStringLiteral("--new-window"), QString(), lv::SW_SHOW) > 32);
        QTRY_COMPARE(browser.starts(), QStringList{QStringLiteral("5|--new-window")});
    }

    // A browser setting that names the browser request itself would send the
    // request round in a circle; it counts as no browser, and a later entry or
    // the desktop's default still serves.
    void browserNamingTheRequestIsNoBrowser_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::newRow("iexplore") << QStringLiteral("iexplore");
        QTest::newRow("Iexplore.exe") << QStringLiteral("Iexplore.exe");
        QTest::newRow("with a page") << QStringLiteral("IEXPLORE %s");
        QTest::newRow("first of a list") << QStringLiteral("iexplore:Iexplore.exe");
        QTest::newRow("blanks around") << QStringLiteral("  iexplore.EXE  ");
    }
    void browserNamingTheRequestIsNoBrowser()
    {
        QFETCH(QString, setting);
        // No program is put in this folder, so the setting is the only possible source of a
        // browser.
        qputenv("PATH", m_dir.filePath(QStringLiteral("empty")).toUtf8());
        qputenv("BROWSER", setting.toUtf8());
        QCOMPARE(lv::webBrowser(), QString());
        QCOMPARE(lv::resolveShellProgram(QStringLiteral("Iexplore")), QString());
        QCOMPARE(lv::shellExecute(nullptr, QStringLiteral("Open"), QStringLiteral("Iexplore"), QStringLiteral(""),
                                  QString(), lv::SW_SHOW),
                 int(lv::SE_ERR_FNF));

        const QString folder = m_dir.filePath(QStringLiteral("fallback"));
        lvtest::ScriptProgram browser(folder, QStringLiteral("x-www-browser"));
        // The setting still names the request, so the browser has to come from PATH.
        qputenv("PATH", folder.toUtf8());
        QCOMPARE(lv::webBrowser(), browser.path());
        // Puts a real browser after the unusable entries; the list row becomes
        // iexplore:Iexplore.exe: followed by the path.
        qputenv("BROWSER", (setting + QStringLiteral(":") + browser.path()).toUtf8());
        QCOMPARE(lv::resolveShellProgram(QStringLiteral("iexplore")), browser.path());
    }

    void shellFailures_data()
    {
        QTest::addColumn<QString>("verb");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("result");
        QTest::newRow("no browser") << QStringLiteral("Open") << QStringLiteral("Iexplore") << int(lv::SE_ERR_FNF);
        QTest::newRow("unknown program") << QStringLiteral("Open") << QStringLiteral("nothing-such")
                                         << int(lv::SE_ERR_FNF);
        // No browser can be found in this row either, yet the verb's error is expected: an
        // unsupported verb outranks a missing program.
        QTest::newRow("other verb") << QStringLiteral("Print") << QStringLiteral("Iexplore") << int(lv::SE_ERR_NOASSOC);
    }
    void shellFailures()
    {
        QFETCH(QString, verb);
        QFETCH(QString, file);
        QFETCH(int, result);
        qputenv("BROWSER", QByteArray());
        qputenv("PATH", m_dir.filePath(QStringLiteral("empty")).toUtf8());
        QCOMPARE(lv::shellExecute(nullptr, verb, file, QStringLiteral(""), QString(), lv::SW_SHOW), result);
    }
};

QTEST_GUILESS_MAIN(TestProcessStart)
#include "tst_processstart.moc"
