/*
 * Presses the main window's buttons and menu items that reach outside the program: word processor,
 * spreadsheet, browser, player and help. Automation objects are played by in-process servers that
 * write each call and release into one shared log, and outside programs by scripts that a test
 * makes reachable through PATH or BROWSER. init() clears those settings, the registry and the log
 * and builds a new main window, so a test first provides what it needs, then clicks, then compares
 * the log or the script's starts. Expected warnings are answered and checked on the way by
 * clickExpecting().
 */
#include "MainWindowFixture.h"
#include "ModalAnswer.h"
#include "ScriptProgram.h"

#include "com/Automation.h"
#include "os/Exception.h"
#include "os/PlayerPath.h"
#include "ui/Application.h"
#include "ui/Help.h"

#include <QFileInfo>
#include <QProcess>
#include <QTextBrowser>

using lvtest::NoteRow;

namespace {

// An in-process server that notes its calls, and fails the one it is told to.
class RecordingServer : public lv::DispatchTable
{
public:
    // Adds one handler for each member name. A call becomes a line made of the server's name, the
    // member as registered, the call kind as an integer, " result" if the caller wants one, and
    // then the arguments. In "app.Visible 4 arg1:-1" the 1 after "arg" is the argument's type, not
    // its position, and -1 is its boolean value. The log is not owned and must outlive the server,
    // whose destructor writes to it too.
    RecordingServer(QStringList* log, const QString& name, QStringList members, QString failing)
        : m_log(log), m_name(name), m_failing(std::move(failing))
    {
        for (const QString& member : members) {
            addMember(
                member,
                [this, member](lv::DispatchKinds kind, const QList<lv::OleVariant>& args, bool want) -> lv::OleVariant {
                    QString line = m_name + QLatin1Char('.') + member + QLatin1Char(' ') + QString::number(int(kind)) +
                                   (want ? QStringLiteral(" result") : QString());
                    for (const lv::OleVariant& arg : args)
                        line += QStringLiteral(" arg%1:%2").arg(int(arg.type())).arg(arg.boolValue());
                    *m_log << line;
                    // Comes after the logging, so a failing call still leaves its line. The
                    // comparison is exact and uses the registered spelling, so a test must name
                    // "Workbooks" here however the program spells it.
                    if (member == m_failing)
                        throw lv::EOleError(QStringLiteral("fails"));
                    // This member hands out a second server that shares the log and the failing
                    // name, which is how a test can make "Add" fail on the inner object. That
                    // server lives as long as someone holds the returned variant or a copy of its
                    // pointer.
                    if (member.compare(QLatin1String("workbooks"), Qt::CaseInsensitive) == 0)
                        return lv::OleVariant(std::shared_ptr<lv::AutomationObject>(std::make_shared<RecordingServer>(
                            m_log, QStringLiteral("books"), QStringList{QStringLiteral("Add")}, m_failing)));
                    return lv::OleVariant();
                });
        }
    }
    // Logging the release makes an object's lifetime part of the expected call order.
    ~RecordingServer() override { *m_log << m_name + QStringLiteral(" released"); }

private:
    QStringList* m_log;
    QString m_name;
    QString m_failing;
};

} // namespace

class TestExternal : public QObject
{
    Q_OBJECT

    std::unique_ptr<lv::Application> m_app;
    // Rebuilt for each test, while the application object above serves the whole run.
    std::unique_ptr<lvtest::MainWindowFixture> m_fx;
    QTemporaryDir m_bin;
    // The PATH found at the start, put back after each test.
    QByteArray m_path;
    // Servers write here through a plain pointer, so they have to be gone before this object is.
    QStringList m_log;

    TForm3* f() const { return m_fx->f(); }

    void registerServer(const QString& progId, const QStringList& members, const QString& failing = QString())
    {
        // The factory runs for each object requested, so each request gets a server of its own,
        // though all of them share the log. With the default empty name no member is made to fail.
        lv::AutomationRegistry::instance().registerServer(progId, [this, members, failing]() {
            return std::make_shared<RecordingServer>(&m_log, QStringLiteral("app"), members, failing);
        });
    }

    // Clicks a button and checks the warning that shows, or that none does.
    void clickExpecting(QToolButton* button, const QString& warning)
    {
        // The answer is arranged before the click, because a modal box can keep click() from
        // returning until somebody presses its button. If no box is expected the watcher gets a
        // much shorter limit.
        auto seen = lvtest::pressOnModal(QStringLiteral("OK"), warning.isEmpty() ? 300 : 60000);
        button->click();
        if (warning.isEmpty()) {
            // Slightly longer than the 300 given to the watcher, so a box that appears late still
            // counts as seen.
            QTest::qWait(350);
            QVERIFY(!seen->seen);
            return;
        }
        QTRY_VERIFY(seen->seen);
        QCOMPARE(seen->objectName, QStringLiteral("MessageDlg"));
        QCOMPARE(seen->title, QStringLiteral("Warning"));
        QCOMPARE(seen->text, warning);
        QCOMPARE(seen->buttons, QStringList{QStringLiteral("OK")});
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_bin.isValid());
        m_path = qgetenv("PATH");
        m_app = std::make_unique<lv::Application>();
        m_app->setTitle(QStringLiteral("My Lorvessa"));
        // LORVESSA_SOURCE_DIR has to be defined as a string literal, since it is joined to the
        // folder name at compile time.
        qputenv("LORVESSA_HELP_PATH", QByteArrayLiteral(LORVESSA_SOURCE_DIR "/resources"));
    }

    void init()
    {
        // No office suite, no browser: only what a test provides.
        qputenv("PATH", m_bin.filePath(QStringLiteral("nothing")).toUtf8());
        qputenv("BROWSER", QByteArray());
        // Drops what the test before registered, so each test starts from the registry's own
        // initial state.
        lv::AutomationRegistry::instance().reset();
        m_log.clear();
        m_fx = std::make_unique<lvtest::MainWindowFixture>(
            QList<NoteRow>{{QStringLiteral("Genel"), QStringLiteral("Bir"), QStringLiteral("bir")}},
            QList<lvtest::WordPair>{});
    }

    void cleanup()
    {
        // The window goes first, then a help viewer it may have opened. existing() would otherwise
        // hand that old viewer, with its topic, to the next test.
        m_fx.reset();
        if (lv::HelpViewer* viewer = lv::HelpViewer::existing())
            delete viewer;
        qputenv("PATH", m_path);
        lv::AutomationRegistry::instance().reset();
    }

    void wordCallsInOrder()
    {
        registerServer(QStringLiteral("Word.Basic"), {QStringLiteral("AppShow"), QStringLiteral("FileNew")});
        clickExpecting(f()->ToolButton14, QString());
        // Neither line ends in " result", so both members are called without asking for a value.
        // The release comes last and shows that the program keeps no hold on the object.
        QCOMPARE(m_log, (QStringList{QStringLiteral("app.AppShow 1"), QStringLiteral("app.FileNew 1"),
                                     QStringLiteral("app released")}));
        // Every press asks for a new object.
        m_log.clear();
        // The menu item has to do the same as the button: two calls and one release, three lines
        // again.
        f()->MSWord1->trigger();
        QCOMPARE(m_log.size(), 3);
    }

    void wordFailures_data()
    {
        QTest::addColumn<bool>("registered");
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QStringList>("calls");
        // No server is created in this case, so not even a release is logged.
        QTest::newRow("not registered") << false << QString() << QStringList();
        QTest::newRow("AppShow fails") << true << QStringLiteral("AppShow")
                                       << QStringList{QStringLiteral("app.AppShow 1"), QStringLiteral("app released")};
        // AppShow has succeeded by then, so its line stays in the log before the failing one.
        QTest::newRow("FileNew fails") << true << QStringLiteral("FileNew")
                                       << QStringList{QStringLiteral("app.AppShow 1"), QStringLiteral("app.FileNew 1"),
                                                      QStringLiteral("app released")};
    }
    void wordFailures()
    {
        QFETCH(bool, registered);
        QFETCH(QString, failing);
        QFETCH(QStringList, calls);
        if (registered)
            registerServer(QStringLiteral("Word.Basic"), {QStringLiteral("AppShow"), QStringLiteral("FileNew")},
                           failing);
        else
            lv::AutomationRegistry::instance().unregisterServer(QStringLiteral("Word.Basic"));
        // All three cases give the same warning, whether the object could not be created or one of
        // its calls failed.
        clickExpecting(f()->ToolButton14, QStringLiteral("Microsoft Word Bulunamadı!"));
        // Released before the warning shows.
        QCOMPARE(m_log, calls);
    }

    // Nothing is registered or removed here, so the registry is as reset() left it.
    // officeSuiteStartsFromTheButtons shows that this state can start a suite found through PATH;
    // here PATH names a folder without one, and the warning must appear.
    void wordWithoutOfficeSuite() { clickExpecting(f()->ToolButton14, QStringLiteral("Microsoft Word Bulunamadı!")); }

    void excelCallsInOrder()
    {
        // Member names differ in case from the program's: the server matches them anyway.
        registerServer(QStringLiteral("excel.application"), {QStringLiteral("Workbooks"), QStringLiteral("Visible")});
        clickExpecting(f()->ToolButton15, QString());
        // The inner object is released before the one it came from, and "Visible" is set only
        // after the workbook has been added.
        QCOMPARE(m_log, (QStringList{QStringLiteral("app.Workbooks 3 result"), QStringLiteral("books.Add 1"),
                                     QStringLiteral("app.Visible 4 arg1:-1"), QStringLiteral("books released"),
                                     QStringLiteral("app released")}));
    }

    void excelFailures_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QStringList>("calls");
        // "-" is a marker, not a member name: excelFailures() takes the server out of the registry
        // when it sees it.
        QTest::newRow("not registered") << QStringLiteral("-") << QStringList();
        // The call throws before an inner object exists, so "books" leaves no line at all.
        QTest::newRow("WorkBooks fails") << QStringLiteral("Workbooks")
                                         << QStringList{QStringLiteral("app.Workbooks 3 result"),
                                                        QStringLiteral("app released")};
        // The spreadsheet is never made visible without its new workbook.
        QTest::newRow("Add fails") << QStringLiteral("Add")
                                   << QStringList{QStringLiteral("app.Workbooks 3 result"),
                                                  QStringLiteral("books.Add 1"), QStringLiteral("books released"),
                                                  QStringLiteral("app released")};
        // The workbook has been added by now, and both objects must still be released, the inner
        // one first.
        QTest::newRow("visible fails") << QStringLiteral("Visible")
                                       << QStringList{QStringLiteral("app.Workbooks 3 result"),
                                                      QStringLiteral("books.Add 1"),
                                                      QStringLiteral("app.Visible 4 arg1:-1"),
                                                      QStringLiteral("books released"), QStringLiteral("app released")};
    }
    void excelFailures()
    {
        QFETCH(QString, failing);
        QFETCH(QStringList, calls);
        if (failing == QLatin1String("-"))
            lv::AutomationRegistry::instance().unregisterServer(QStringLiteral("Excel.Application"));
        else
            registerServer(QStringLiteral("Excel.Application"),
                           {QStringLiteral("Workbooks"), QStringLiteral("Visible")}, failing);
        clickExpecting(f()->ToolButton15, QStringLiteral("Microsoft Excel bulunamadı!"));
        QCOMPARE(m_log, calls);
    }

    void officeSuiteStartsFromTheButtons()
    {
        // The script stands in for the suite in a folder of its own, and PATH is pointed at that
        // folder alone.
        lvtest::ScriptProgram suite(m_bin.filePath(QStringLiteral("office")), QStringLiteral("soffice"));
        qputenv("PATH", m_bin.filePath(QStringLiteral("office")).toUtf8());
        clickExpecting(f()->ToolButton15, QString());
        // The part after the bar is the argument list. The start is polled for because the script
        // runs as a separate process and may record itself only after the click has returned.
        QTRY_COMPARE(suite.starts(), QStringList{QStringLiteral("5|--nologo --calc")});
        // Each press of "Ms Word" starts the suite once, with a new text document.
        for (int press = 1; press <= 2; ++press) {
            clickExpecting(f()->ToolButton14, QString());
            // The spreadsheet's start is already counted, so the first press brings the total to 2
            // and the second to 3.
            QTRY_COMPARE(suite.starts().size(), 1 + press);
            QCOMPARE(suite.starts().last(), QStringLiteral("5|--nologo --writer"));
        }
        // Leaves time for a surplus start to be recorded before the final count.
        QTest::qWait(200);
        QCOMPARE(suite.starts().size(), 3);
    }

    void browserStartsWithNoArguments()
    {
        lvtest::ScriptProgram browser(m_bin.filePath(QStringLiteral("web")), QStringLiteral("browser"));
        // BROWSER gets the script's full path, so it is found although PATH still names the folder
        // without programs.
        qputenv("BROWSER", browser.path().toUtf8());
        clickExpecting(f()->ToolButton16, QString());
        // Nothing follows the bar: the browser is started without a page to open.
        QTRY_COMPARE(browser.starts(), QStringList{QStringLiteral("5|")});
        f()->InternetExplorer1->trigger();
        QTRY_COMPARE(browser.starts().size(), 2);
    }

    // Unlike the office buttons, this one stays silent when nothing can be started.
    void noBrowserShowsNothing() { clickExpecting(f()->ToolButton16, QString()); }

    void aBrowserSettingNamingTheRequestShowsNothing()
    {
        qputenv("BROWSER", QByteArrayLiteral("Iexplore.exe"));
        clickExpecting(f()->ToolButton16, QString());
    }

    void playerMissingWarns()
    {
        // The path is worked out from the program's own location and then mapped to this file
        // system. The next line pins the result, because the mount command below names the same
        // folder literally.
        const QString player = lv::mapToFileSystem(lv::winampPath(QCoreApplication::applicationFilePath()));
        QCOMPARE(player, QStringLiteral("/Program Files/winamp/winamp.exe"));
        if (QFileInfo::exists(player)) {
            // This machine has a player at the program's fixed path: the case runs
            // again where that folder is empty, in a mount namespace of its own.
            QProcess child;
            child.setProcessChannelMode(QProcess::MergedChannels);
            // The test's own PATH holds only its script programs.
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/sbin:/usr/bin:/sbin:/bin"));
            child.setProcessEnvironment(env);
            // unshare gives the child its own mount namespace and maps its user to root so that it
            // may mount there. The empty tmpfs hides the folder for the child alone. After "sh -c"
            // the first extra argument becomes $0 and the second $1, so the shell runs this test
            // program with just the current test function. No player exists there, so the child
            // goes on to the warning instead of starting another child.
            child.start(QStringLiteral("/usr/bin/unshare"),
                        {QStringLiteral("--map-root-user"), QStringLiteral("--mount"), QStringLiteral("sh"),
                         QStringLiteral("-c"),
                         QStringLiteral("mount -t tmpfs tmpfs '/Program Files' && exec \"$0\" \"$1\""),
                         QCoreApplication::applicationFilePath(), QString::fromLatin1(QTest::currentTestFunction())});
            QVERIFY2(child.waitForFinished(120000), qPrintable(child.errorString()));
            const QByteArray out = child.readAll();
            // A skipped test still exits with 0, so the totals are read as well. The leading space
            // keeps "10 failed" from matching.
            QVERIFY2(child.exitCode() == 0 && out.contains(" 0 failed, 0 skipped"), out.constData());
            return;
        }
        clickExpecting(f()->ToolButton21, QStringLiteral("WinAmp programı yüklü değil !"));
    }

    void helpButtonOpensTopicTwice()
    {
        QCOMPARE(lv::windowHelpFile(f()), QStringLiteral("Halvern.hlp"));
        // The loop ends each round on topic 334, so the second press has to bring an already open
        // viewer back to 333.
        for (int press = 0; press < 2; ++press) {
            clickExpecting(f()->ToolButton28, QString());
            lv::HelpViewer* viewer = lv::HelpViewer::existing();
            QVERIFY(viewer);
            QVERIFY(viewer->isVisible());
            QCOMPARE(viewer->currentContext(), 333);
            QCOMPARE(QFileInfo(viewer->currentFile()).fileName(), QStringLiteral("Halvern.hlp"));
            QCOMPARE(viewer->errorText(), QString());
            QCOMPARE(lv::applicationHelpFile(), QStringLiteral("Halvern.hlp"));
            // Going elsewhere in the help between the presses.
            viewer->showTopic(QStringLiteral("Halvern.hlp"), 334);
        }
    }

    void f1InTheNoteEditorOpensTopic()
    {
        f()->activateWindow();
        // Keyboard focus is only given inside an active window, so activation has to be complete
        // before the editor can take it.
        QVERIFY(QTest::qWaitForWindowActive(f()));
        f()->DBRichEdit1->setFocus();
        QTRY_VERIFY(f()->DBRichEdit1->hasFocus());
        const QString before = f()->DBRichEdit1->toPlainText();
        QTest::keyClick(f()->DBRichEdit1, Qt::Key_F1);
        lv::HelpViewer* viewer = lv::HelpViewer::existing();
        QVERIFY(viewer);
        QCOMPARE(viewer->currentContext(), 333);
        // The key must open the help without leaving anything in the note.
        QCOMPARE(f()->DBRichEdit1->toPlainText(), before);
    }

    void missingHelpFileIsTheViewersToShow()
    {
        qputenv("LORVESSA_HELP_PATH", m_bin.filePath(QStringLiteral("nothing")).toUtf8());
        // The test program's own folder holds no help file either.
        if (!lv::HelpFile::locate(QStringLiteral("Halvern.hlp")).isEmpty())
            QSKIP("a help file lies beside the test program");
        // No warning box is expected: the main window leaves the missing file to the viewer.
        clickExpecting(f()->ToolButton28, QString());
        // initTestCase() sets this path only once and init() does not renew it, so it is put back
        // here for the tests that follow.
        qputenv("LORVESSA_HELP_PATH", QByteArrayLiteral(LORVESSA_SOURCE_DIR "/resources"));
        lv::HelpViewer* viewer = lv::HelpViewer::existing();
        QVERIFY(viewer);
        QCOMPARE(viewer->errorText(), QStringLiteral("Yardım dosyası bulunamadı: Halvern.hlp"));
        QCOMPARE(viewer->browser()->toPlainText(), viewer->errorText());
    }
};

QTEST_MAIN(TestExternal)
#include "tst_external.moc"
