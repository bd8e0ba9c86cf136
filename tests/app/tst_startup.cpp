// The start-up across real processes: the program itself and a probe built
// from the same start-up function with its own window list. The program runs
// on an X server of the test's own, where its windows can be seen by title and
// its modal error box answered with a key, as a user would.

#include "os/SingleInstance.h"
#include "tools/TableTool.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// Two launchers serve the tests. start() runs a program offscreen in the shared folder m_runtime,
// so the copies it starts meet the same single-instance guard. startProgram() runs the real
// program on the X server with a Home of its own, so such runs do not disturb each other.
class TestStartup : public QObject
{
    Q_OBJECT

    QTemporaryDir m_runtime;
    // Started once in initTestCase() and stopped in cleanupTestCase(); the tests that look at
    // windows share it.
    QProcess m_xserver;
    // A colon and the number that Xvfb reported, for example ":99". It is empty until
    // initTestCase() has run, so startProgram() and xdotool() depend on that step.
    QString m_display;

    // When the variable is unset this is empty and the paths below start at the root; the
    // existence checks in initTestCase() are there to stop the run in that case.
    static QString buildDir() { return QString::fromLocal8Bit(qgetenv("LORVESSA_BUILD_DIR")); }
    static QString probePath() { return buildDir() + QStringLiteral("/tests/app/startup_probe"); }
    static QString programPath() { return buildDir() + QStringLiteral("/app/Tolvik"); }

    // Returns null when the program has not started within 10 seconds, so callers check the
    // pointer first. The caller owns the process; QProcess kills a child that is still running
    // when it is destroyed, so a test that fails half way leaves no copy behind.
    std::unique_ptr<QProcess> start(const QString& program, const QByteArray& mode = {},
                                    const QStringList& arguments = {})
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The same folder for each copy started here: this is what lets a second copy find the
        // guard of the first.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // `mode` tells the probe what to act out. The program itself is started without one, and
        // then the variable is not added.
        if (!mode.isEmpty())
            env.insert(QStringLiteral("LORVESSA_PROBE"), QString::fromLatin1(mode));
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::SeparateChannels);
        process->start(program, arguments);
        if (!process->waitForStarted(10000))
            return {};
        return process;
    }

    // Waits until `line` stands in the output as a whole line, so "loop" is not found inside a
    // longer line. Reading empties the buffer of the process, so the text is gathered in `seen`;
    // hand that on to finish(), or the lines read here are missing from its result.
    static bool waitForLine(QProcess& process, const QByteArray& line, QByteArray& seen, int timeoutMs = 20000)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < timeoutMs) {
            seen += process.readAllStandardOutput();
            if (seen.split('\n').contains(line))
                return true;
            // QProcess learns of the end only inside a wait call. The last output has therefore
            // been read and searched by the time this check gives up.
            if (process.state() == QProcess::NotRunning)
                return false;
            process.waitForReadyRead(100);
        }
        return false;
    }

    // Collects the output up to the end of the process, with `seen` as the part already read by
    // waitForLine(). Empty lines are dropped, so the final line break adds no entry.
    static QStringList finish(QProcess& process, QByteArray seen = {})
    {
        process.waitForFinished(20000);
        seen += process.readAllStandardOutput();
        QStringList lines = QString::fromUtf8(seen).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return lines;
    }

    // Finds the value in the probe's "name=value" lines: with "box.main=1" among them, "box.main"
    // gives "1". The first match wins. A missing field and an empty value both come back empty, so
    // a test that needs the field to exist has to check for that itself.
    static QString field(const QStringList& lines, const QString& name)
    {
        for (const QString& line : lines)
            if (line.startsWith(name + QLatin1Char('=')))
                return line.mid(name.size() + 1);
        return QString();
    }

    // Ends a probe started with "hold". Closing the channel is only scheduled: QProcess first
    // delivers what was written, and that happens in the wait that follows, normally the one in
    // finish().
    void quit(QProcess& process)
    {
        process.write("quit\n");
        process.closeWriteChannel();
    }

    // A private home for one run of the program: its own runtime folder (so its
    // single-instance lock is its own), configuration and settings.
    struct Home
    {
        // Deleted with the Home. The tests declare the Home before the process, so the process is
        // destroyed first and does not lose its files while it runs.
        QTemporaryDir dir;
        QString path(const QString& name) const { return dir.filePath(name); }
        // The table tool is given this path to use and the program is pointed at it, which is how
        // the program finds the sample bank.
        QString config() const { return path(QStringLiteral("dbengine.ini")); }
        // Two levels deep, so that a test can remove the whole "bank" folder or a single table
        // file inside it.
        QString bank() const { return path(QStringLiteral("bank/Tolvane")); }
    };

    // Runs `program` to its end; false, with its error output as a warning, when it fails.
    static bool runTool(const QString& program, const QStringList& arguments, int timeoutMs)
    {
        QProcess tool;
        tool.start(program, arguments);
        // waitForFinished() is false both on a timeout and when the tool could not be started; in
        // the second case the warning may well be empty.
        if (!tool.waitForFinished(timeoutMs) || tool.exitCode() != 0) {
            qWarning("%s", tool.readAllStandardError().constData());
            return false;
        }
        return true;
    }

    // The table tool's sample bank, on the tests' own dictionary.
    static bool makeSampleBank(const Home& home)
    {
        // TABLE_TOOL and TEST_DICTIONARY have to be string literals supplied by the build, since
        // QStringLiteral accepts nothing else.
        return runTool(QStringLiteral(TABLE_TOOL),
                       {QStringLiteral("sample"), QStringLiteral("--folder"), home.bank(), QStringLiteral("--config"),
                        home.config(), QStringLiteral("--dict"), QStringLiteral(TEST_DICTIONARY)},
                       60000);
    }

    // Starts a program as a user's desktop would, on the xcb platform and the test's display, with
    // home, runtime and configuration folders all inside `home`. The bank has to be made
    // beforehand. Returns null when the start fails.
    std::unique_ptr<QProcess> startProgram(const Home& home, const QString& program = programPath())
    {
        QDir().mkpath(home.path(QStringLiteral("run")));
        // A runtime folder is expected to be open to its owner alone, while mkpath() leaves the
        // rights to the umask.
        QFile::setPermissions(home.path(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), m_display);
        env.insert(QStringLiteral("HOME"), home.dir.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path(QStringLiteral("run")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path(QStringLiteral("config")));
        env.insert(QStringLiteral("LORVESSA_DB_CONFIG"), home.config());
        // waitForErrorLine() reads the start-up's log lines, so the info messages of that category
        // have to be switched on.
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("lorvessa.startup.info=true"));
        process->setProcessEnvironment(env);
        process->start(program, {});
        if (!process->waitForStarted(10000))
            return {};
        return process;
    }

    // Runs one xdotool command on the test's display and returns its trimmed output. A failure, a
    // timeout and a search without a hit all look the same here: an empty string.
    QString xdotool(const QStringList& args) const
    {
        QProcess x;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        x.setProcessEnvironment(env);
        x.start(QStringLiteral("xdotool"), args);
        x.waitForFinished(10000);
        return QString::fromUtf8(x.readAllStandardOutput()).trimmed();
    }

    // The shown windows of the X server whose title is `title`, exactly.
    QStringList shownWindows(const QString& title) const
    {
        // xdotool takes the name as a regular expression. Escaping keeps the dots in "My Lorvessa
        // v.1.2" from matching any character, and the anchors shut out longer titles. The answer
        // is one window id per line.
        const QString ids =
            xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                     QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$')});
        return ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Waits for a line on standard error that starts with `start`; returns it.
    static QString waitForErrorLine(QProcess& process, const QString& start, QByteArray& seen, int timeoutMs = 30000)
    {
        // `seen` keeps all the error output across calls and is searched from its beginning each
        // time. A line that arrived together with an earlier one is therefore still found by the
        // next call.
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < timeoutMs) {
            seen += process.readAllStandardError();
            for (const QByteArray& line : seen.split('\n'))
                if (QString::fromUtf8(line).startsWith(start))
                    return QString::fromUtf8(line);
            if (process.state() == QProcess::NotRunning)
                return QString();
            // This waits on standard output, the default read channel. The short limit is what
            // brings the loop back to look at standard error.
            process.waitForReadyRead(100);
        }
        return QString();
    }

private Q_SLOTS:
    // A failed check here keeps the tests from running, so the server, the tools and both programs
    // are checked once, before the first test.
    void initTestCase()
    {
        // An X server of our own: it picks a free display and tells its number.
        m_xserver.start(QStringLiteral("Xvfb"),
                        {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                         QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                         QStringLiteral("1024x768x24")});
        QVERIFY2(m_xserver.waitForStarted(10000), "Xvfb (package xvfb) did not start");
        QByteArray number;
        QDeadlineTimer deadline(20000);
        // The number may arrive in pieces, for example "9" and then "9" with a line break. Only
        // the line break shows that it is complete, so the loop goes on until it comes, the time
        // is up or the server has ended.
        while (!number.contains('\n') && !deadline.hasExpired() && m_xserver.state() == QProcess::Running)
            if (m_xserver.waitForReadyRead(100))
                number += m_xserver.readAllStandardOutput();
        QVERIFY2(number.contains('\n'), m_xserver.readAllStandardError().constData());
        m_display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
        // Without xdotool each window search would come back empty, and the checks that no error
        // box is shown would pass without having looked.
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(),
                 "xdotool (package xdotool) is missing");

        QVERIFY(m_runtime.isValid());
        QVERIFY2(QFile::exists(probePath()), qPrintable(probePath()));
        QVERIFY2(QFile::exists(programPath()), qPrintable(programPath()));
    }

    // Runs after each test and each data row. It removes locks, and also the folder that one test
    // puts in place of the lock, so that the next copy finds an empty runtime folder. The folder
    // itself goes too and is made again under the same path.
    void cleanup()
    {
        QDir(m_runtime.path()).removeRecursively();
        QDir().mkpath(m_runtime.path());
    }

    void cleanupTestCase()
    {
        m_xserver.terminate();
        m_xserver.waitForFinished(10000);
    }

    // The build's own install puts the program, its hosted controls, their
    // registry and the help file under a prefix; the program runs from there.
    static QString installedProgram(const QString& prefix)
    {
        // An empty result stands for a failed install; the caller checks for it before starting
        // anything.
        if (!runTool(QStringLiteral(CMAKE_COMMAND),
                     {QStringLiteral("--install"), buildDir(), QStringLiteral("--prefix"), prefix}, 120000))
            return QString();
        return prefix + QStringLiteral("/bin/Tolvik");
    }

    // Both rows run the same checks; they differ only in where the program is started from and so
    // in where it has to find its modules.
    void programComesUpWithTheFirstNote_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::newRow("in the build folder") << false;
        QTest::newRow("installed") << true;
    }
    void programComesUpWithTheFirstNote()
    {
        QFETCH(bool, installed);
        Home home;
        QVERIFY(makeSampleBank(home));
        QString path = programPath();
        if (installed) {
            path = installedProgram(home.path(QStringLiteral("prefix")));
            QVERIFY(!path.isEmpty());
            // Nothing of the build folder beside it: the modules come from lib/lorvessa.
            QVERIFY(!QFile::exists(home.path(QStringLiteral("prefix/bin/components.ini"))));
            QVERIFY(QFile::exists(home.path(QStringLiteral("prefix/lib/lorvessa/components.ini"))));
            QVERIFY(QFile::exists(home.path(QStringLiteral("prefix/share/lorvessa/Halvern.hlp"))));
            QVERIFY(QFile::exists(home.path(QStringLiteral("prefix/share/applications/lorvessa.desktop"))));
            QVERIFY(QFile::exists(home.path(QStringLiteral("prefix/share/icons/hicolor/256x256/apps/lorvessa.png"))));
        }
        auto program = startProgram(home, path);
        QVERIFY(program);
        QByteArray seen;
        // Taken from the table tool's own notes, so the expected title follows the sample bank
        // when its contents change.
        const QString topic = tabletool::sampleNotes().front().question;
        // The search uses only the start of the line and the comparison the whole of it. A wrong
        // note title thus shows up as a difference between two texts, not as a timeout.
        QCOMPARE(waitForErrorLine(*program, QStringLiteral("lorvessa.startup: Form3 shows"), seen),
                 QStringLiteral("lorvessa.startup: Form3 shows the note \"%1\"").arg(topic));
        QCOMPARE(waitForErrorLine(*program, QStringLiteral("lorvessa.startup: running"), seen),
                 QStringLiteral("lorvessa.startup: running: main window \"My Lorvessa v.1.2\" shown"));

        // On screen: the main window of this very process, and no error box.
        const QStringList main = shownWindows(QStringLiteral("My Lorvessa v.1.2"));
        QCOMPARE(main.size(), 1);
        // The title alone could belong to another process; the process id ties the window to the
        // copy started above.
        QCOMPARE(xdotool({QStringLiteral("getwindowpid"), main.front()}).toLongLong(), program->processId());
        QVERIFY(shownWindows(QStringLiteral("Application Error")).isEmpty());
        QVERIFY2(!seen.contains("start-up failed"), seen.constData());

        // With its main window the program runs its message loop; nothing ends it on its own.
        QVERIFY(!program->waitForFinished(2000));
        // Sends SIGTERM. Only the fact that the program ends is checked here, not its exit code.
        program->terminate();
        QVERIFY(program->waitForFinished(20000));
    }

    // `broken` is the path below the Home that gets removed, and `failure` the beginning of the
    // log line that must follow from it.
    void brokenBankEndsWithExitCodeOne_data()
    {
        QTest::addColumn<QString>("broken");
        QTest::addColumn<QString>("failure");
        QTest::newRow("alias folder missing")
            << QStringLiteral("bank")
            << QStringLiteral("lorvessa.startup: start-up failed: EDBEngineError: The folder of the alias Tolvane "
                              "does not exist");
        QTest::newRow("notes table missing")
            << QStringLiteral("bank/Tolvane/notbook.DB")
            << QStringLiteral("lorvessa.startup: start-up failed: EDBEngineError: no such table: notbook");
    }

    // The box captioned "Application Error" comes up over the splash window, the
    // main window never does, and after OK the program ends with exit code 1.
    void brokenBankEndsWithExitCodeOne()
    {
        QFETCH(QString, broken);
        QFETCH(QString, failure);
        Home home;
        QVERIFY(makeSampleBank(home));
        const QString gone = home.path(broken);
        // The first row names a folder, removed with all it holds, the second a single file.
        // Removing a path that does not exist fails, so a change in the bank's layout stops the
        // test here instead of leaving the bank whole.
        QVERIFY(QFileInfo(gone).isDir() ? QDir(gone).removeRecursively() : QFile::remove(gone));
        auto program = startProgram(home);
        QVERIFY(program);
        QByteArray seen;
        const QString said = waitForErrorLine(*program, QStringLiteral("lorvessa.startup: start-up failed"), seen);
        QVERIFY2(said.startsWith(failure), seen.constData());

        QStringList box;
        // The log line may come before the box is on the screen, so the search is repeated. Each
        // try assigns `box` anew, and the steps below use the window id from the try that
        // succeeded.
        QTRY_VERIFY_WITH_TIMEOUT((box = shownWindows(QStringLiteral("Application Error"))).size() == 1, 10000);
        QCOMPARE(xdotool({QStringLiteral("getwindowpid"), box.front()}).toLongLong(), program->processId());
        QCOMPARE(shownWindows(QStringLiteral("splashfrm")).size(), 1);
        QVERIFY(shownWindows(QStringLiteral("My Lorvessa v.1.2")).isEmpty());
        // The box waits for its answer.
        QVERIFY(!program->waitForFinished(1000));

        // Return presses the box's only answer, OK. The key is sent to that window by its id, so
        // it does not depend on which window has the focus.
        xdotool({QStringLiteral("key"), QStringLiteral("--window"), box.front(), QStringLiteral("Return")});
        QVERIFY(program->waitForFinished(20000));
        // Checked before the exit code, which has a meaning only after a normal exit.
        QCOMPARE(program->exitStatus(), QProcess::NormalExit);
        QCOMPARE(program->exitCode(), 1);
    }

    // One copy holds the guard while three others try for it: a guard object in this process, a
    // second probe and the program itself.
    void secondCopyEndsAtOnceWhileFirstRuns()
    {
        auto first = start(probePath(), "hold");
        QVERIFY(first);
        QByteArray seen;
        // The line "loop" shows that the first copy is through its start-up. Starting the second
        // one earlier would leave open which of them gets the guard.
        QVERIFY2(waitForLine(*first, "loop", seen), seen.constData());

        // The guard is taken: seen from here, and by every later copy.
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
        // The variable set above stays set in this process for later tests; start() and
        // startProgram() each put in their own value for their children.
        lv::SingleInstanceGuard mine(QStringLiteral("OneCopymutex"));
        QCOMPARE(mine.state(), lv::SingleInstanceGuard::State::Taken);

        auto second = start(probePath(), "hold");
        QVERIFY(second);
        const QStringList lines = finish(*second);
        QCOMPARE(second->exitCode(), 0);
        // Nothing of its start-up ran: no window, no box, no loop.
        QCOMPARE(lines, QStringList{QStringLiteral("exit 0")});

        // The real program must give way to the probe as well, so both have to use the same guard
        // name and the same runtime folder.
        auto program = start(programPath());
        QVERIFY(program);
        QVERIFY(program->waitForFinished(20000));
        QCOMPARE(program->exitCode(), 0);

        // The first copy is untouched and still running; it ends normally.
        QCOMPARE(first->state(), QProcess::Running);
        quit(*first);
        // `seen` holds what waitForLine() has already taken from the process; passing it on makes
        // the list complete from the first line.
        const QStringList firstLines = finish(*first, seen);
        QCOMPARE(first->exitCode(), 0);
        QVERIFY(firstLines.contains(QStringLiteral("destroyed Form3")));
    }

    void copyStartsAfterFirstEnded_data()
    {
        QTest::addColumn<bool>("killed");
        QTest::newRow("ended normally") << false;
        QTest::newRow("killed") << true;
    }
    void copyStartsAfterFirstEnded()
    {
        QFETCH(bool, killed);
        auto first = start(probePath(), "hold");
        QVERIFY(first);
        QByteArray seen;
        QVERIFY2(waitForLine(*first, "loop", seen), seen.constData());
        if (killed) {
            // SIGKILL leaves the copy no chance to clean up, so this row shows that the guard of a
            // dead process does not block the next one. QProcess reports such an end as CrashExit.
            first->kill(); // SIGKILL
            QVERIFY(first->waitForFinished(10000));
            QCOMPARE(first->exitStatus(), QProcess::CrashExit);
        } else {
            quit(*first);
            finish(*first, seen);
            QCOMPARE(first->exitCode(), 0);
        }

        auto second = start(probePath(), "hold");
        QVERIFY(second);
        QByteArray seenSecond;
        // Reaching the loop proves that this copy was let in; one that is turned away prints "exit
        // 0" and nothing else, and the wait would fail.
        QVERIFY2(waitForLine(*second, "loop", seenSecond), seenSecond.constData());
        quit(*second);
        finish(*second, seenSecond);
        QCOMPARE(second->exitCode(), 0);
    }

    void nameTakenByAnotherKindOfObjectMeansNoGuard()
    {
        // A folder under the lock's name cannot be opened as a lock file. The start-up has to
        // carry on without a guard then, not refuse to run.
        QVERIFY(QDir(m_runtime.path()).mkdir(QStringLiteral("OneCopymutex.lock")));
        auto first = start(probePath(), "hold");
        QVERIFY(first);
        QByteArray seen;
        QVERIFY2(waitForLine(*first, "loop", seen), seen.constData());

        // A second copy is not stopped either.
        auto second = start(probePath(), "hold");
        QVERIFY(second);
        QByteArray seenSecond;
        QVERIFY2(waitForLine(*second, "loop", seenSecond), seenSecond.constData());

        quit(*first);
        quit(*second);
        finish(*first, seen);
        finish(*second, seenSecond);
        QCOMPARE(first->exitCode(), 0);
        QCOMPARE(second->exitCode(), 0);
    }

    void qtOptionsOnTheCommandLineAreNotApplied()
    {
        // A run without options gives the style to compare with, since the default style depends
        // on the system the test runs on.
        auto plain = start(probePath(), "qt-options");
        QVERIFY(plain);
        const QStringList before = finish(*plain);
        QCOMPARE(plain->exitCode(), 0);
        auto probe = start(probePath(), "qt-options",
                           {QStringLiteral("-reverse"), QStringLiteral("-qwindowtitle"), QStringLiteral("Başka"),
                            QStringLiteral("-style"), QStringLiteral("windows"), QStringLiteral("-platform"),
                            QStringLiteral("minimal")});
        QVERIFY(probe);
        const QStringList lines = finish(*probe);
        QCOMPARE(probe->exitCode(), 0);
        // Had Qt read its options, -reverse would give "rtl" here and -qwindowtitle another title
        // below.
        QCOMPARE(field(lines, QStringLiteral("app.direction")), QStringLiteral("ltr"));
        QCOMPARE(field(lines, QStringLiteral("app.title")), QStringLiteral("Form3"));
        // field() returns an empty string for a missing line, and two missing styles would compare
        // as equal.
        QVERIFY(!field(before, QStringLiteral("app.style")).isEmpty());
        QCOMPARE(field(lines, QStringLiteral("app.style")), field(before, QStringLiteral("app.style")));
        // The probe reports 1 although seven arguments were passed to it.
        QCOMPARE(field(lines, QStringLiteral("app.arguments")), QStringLiteral("1"));
    }

    void normalEndDestroysWindowsLastCreatedFirst()
    {
        auto probe = start(probePath(), "order");
        QVERIFY(probe);
        const QStringList lines = finish(*probe);
        QCOMPARE(probe->exitCode(), 0);
        const QStringList expected = {
            QStringLiteral("created Form3 splash=1"), QStringLiteral("created Second splash=1"),
            QStringLiteral("created Third splash=1"), QStringLiteral("loop"),
            QStringLiteral("destroyed Third"),        QStringLiteral("destroyed Second"),
            QStringLiteral("destroyed Form3"),        QStringLiteral("exit 0"),
        };
        // The whole output is compared, so an extra line fails the test just as a wrong order
        // does. Creation runs Form3, Second, Third and destruction exactly the other way round.
        QCOMPARE(lines, expected);
    }

    // `text` is a pattern for the box's message, `mainShown` the expected value of box.main, and
    // `created` the lines of the windows made before the failure.
    void failingCreationShowsApplicationError_data()
    {
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("mainShown");
        QTest::addColumn<QStringList>("created");

        // The probe prints a line break in the message as a backslash and an "n", which keeps the
        // value on one output line; the four backslashes in the source match that one backslash.
        // The group captures the address for the range check in the test.
        const QString engine =
            QStringLiteral("^Exception EDBEngineError in module startup_probe at ([0-9A-F]{8})\\.\\\\n"
                           "Table does not exist\\.\\\\nFile: notbook\\.DB\\.$");
        QTest::newRow("main window fails")
            << QByteArray("fail-first") << engine << QStringLiteral("0") << QStringList{};
        // Form3 already exists when the second window fails, so the main window is shown behind
        // the box and has to be freed afterwards.
        QTest::newRow("second window fails") << QByteArray("fail-second") << engine << QStringLiteral("1")
                                             << QStringList{QStringLiteral("created Form3 splash=1")};
        // Any module name is accepted here and no address is captured, which is why the test skips
        // the range check for this mode.
        QTest::newRow("standard failure")
            << QByteArray("fail-std")
            << QStringLiteral("^Exception std::runtime_error in module \\S+ at [0-9A-F]{8}\\.\\\\nSomething broke\\.$")
            << QStringLiteral("0") << QStringList{};
    }
    void failingCreationShowsApplicationError()
    {
        QFETCH(QByteArray, mode);
        QFETCH(QString, text);
        QFETCH(QString, mainShown);
        QFETCH(QStringList, created);

        auto probe = start(probePath(), mode);
        QVERIFY(probe);
        const QStringList lines = finish(*probe);
        QCOMPARE(probe->exitStatus(), QProcess::NormalExit);
        QCOMPARE(probe->exitCode(), 1);

        QCOMPARE(field(lines, QStringLiteral("box.object")), QStringLiteral("ApplicationErrorBox"));
        QCOMPARE(field(lines, QStringLiteral("box.title")), QStringLiteral("Application Error"));
        QCOMPARE(field(lines, QStringLiteral("box.icon")), QStringLiteral("error"));
        QCOMPARE(field(lines, QStringLiteral("box.buttons")), QStringLiteral("OK"));
        QCOMPARE(field(lines, QStringLiteral("box.modality")), QStringLiteral("1"));
        QCOMPARE(field(lines, QStringLiteral("box.owner")), QStringLiteral("0"));
        QCOMPARE(field(lines, QStringLiteral("box.splash")), QStringLiteral("1"));
        QCOMPARE(field(lines, QStringLiteral("box.main")), mainShown);

        const QString boxText = field(lines, QStringLiteral("box.text"));
        const QRegularExpressionMatch match = QRegularExpression(text).match(boxText);
        QVERIFY2(match.hasMatch(), qPrintable(boxText));
        if (mode != "fail-std") {
            // The address lies in the function that raised the failure.
            bool ok = false;
            const qulonglong boxOffset = match.captured(1).toULongLong(&ok, 16);
            QVERIFY(ok);
            const qulonglong fnOffset = field(lines, QStringLiteral("fn.offset")).toULongLong(&ok, 16);
            QVERIFY(ok);
            // With the function at 1A00, addresses from 1A01 to 21FF pass and 2200 does not. The
            // first comparison also guards the second: the numbers are unsigned, so a smaller
            // address would wrap round to a huge difference.
            QVERIFY2(boxOffset > fnOffset && boxOffset - fnOffset < 0x800, qPrintable(boxText));
        }

        // The remaining windows were never created, the loop never ran, and
        // the windows that existed were freed.
        QStringList createdLines;
        for (const QString& line : lines)
            if (line.startsWith(QStringLiteral("created ")))
                createdLines << line;
        QCOMPARE(createdLines, created);
        QVERIFY(!lines.contains(QStringLiteral("loop")));
        // The second word of the line is the window's name: "created Form3 splash=1" calls for
        // "destroyed Form3".
        for (const QString& line : created)
            QVERIFY(lines.contains(QStringLiteral("destroyed ") + line.section(QLatin1Char(' '), 1, 1)));
        QCOMPARE(lines.last(), QStringLiteral("exit 1"));
    }
};

// The test itself needs no window system; the windows belong to the processes it starts.
QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
