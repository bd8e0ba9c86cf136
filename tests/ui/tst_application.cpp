/*
 * Exercises the application object that owns the program's windows, runs the main loop and shows
 * errors that escape from handlers. Most tests make a local lv::Application, give it windows by
 * adopt() or createForm(), and then look at its window list, its state or the log of events. The
 * test windows write their creation and destruction to that shared log, which is emptied before
 * each test. Tests of the loop queue their closes with timers first, because run() blocks until
 * the loop ends.
 */
#include "os/Exception.h"
#include "ui/Application.h"
#include "ui/WidgetApplication.h"

#include "ModalAnswer.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Lives at file scope so that windows can still write to it while an application object is
// destroying them at the end of a test.
QStringList g_events;

// Logs its life under its object name and can refuse to close. The name is set before the first
// entry, and the destructor can still read it because the QObject base is destroyed later.
class Window : public QWidget
{
public:
    explicit Window(const QString& name = QStringLiteral("Window"))
    {
        setObjectName(name);
        g_events << QStringLiteral("created ") + name;
    }
    ~Window() override { g_events << QStringLiteral("destroyed ") + objectName(); }

    // Read afresh at each close, so a test can have one close refused and the next accepted.
    bool refuseClose = false;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (refuseClose)
            event->ignore();
        else
            event->accept();
    }
};

// Throws from its constructor, so no complete object ever exists and there is nothing for the
// application to own.
class FailingWindow : public QWidget
{
public:
    FailingWindow() { throw lv::EDBEngineError(QStringLiteral("Table does not exist.")); }
};

} // namespace

class TestApplication : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function, so entries from windows destroyed late in one
    // test don't reach the next.
    void init() { g_events.clear(); }

    void keepsTitle()
    {
        lv::Application app;
        QCOMPARE(lv::applicationTitle(), QString());
        app.setTitle(QStringLiteral("My Lorvessa"));
        QCOMPARE(app.title(), QStringLiteral("My Lorvessa"));
        QCOMPARE(lv::applicationTitle(), QStringLiteral("My Lorvessa"));
        QCOMPARE(lv::Application::instance(), &app);
    }

    void firstCreatedWindowIsMainWindow()
    {
        lv::Application app;
        auto* adopted = new Window(QStringLiteral("Adopted"));
        app.adopt(adopted);
        // An adopted window is owned but doesn't become the main window; that place goes to the
        // first one made by createForm().
        QCOMPARE(app.mainForm(), nullptr);

        Window* first = nullptr;
        Window* second = nullptr;
        app.createForm(first);
        app.createForm(second);
        QVERIFY(first && second);
        QCOMPARE(app.mainForm(), first);
        QCOMPARE(app.ownedWindows(), (QList<QWidget*>{adopted, first, second}));
    }

    void failureOfCreationReachesCaller()
    {
        lv::Application app;
        Window* main = nullptr;
        app.createForm(main);
        FailingWindow* failing = reinterpret_cast<FailingWindow*>(main); // a stale value, to see it cleared
        QVERIFY_THROWS_EXCEPTION(lv::EDBEngineError, app.createForm(failing));
        // The pointer held a non-null value before the call, so null here shows that createForm()
        // itself cleared it.
        QCOMPARE(failing, nullptr);
        QCOMPARE(app.ownedWindows(), QList<QWidget*>{main});
        QCOMPARE(app.mainForm(), main);

        // The form that takes a factory function keeps the same rule: the exception passes through
        // to the caller and the window list stays as it was.
        QVERIFY_THROWS_EXCEPTION(lv::EConvertError, app.createForm([]() -> QWidget* {
            throw lv::EConvertError(QStringLiteral("'x' is not a valid integer value"));
        }));
        QCOMPARE(app.ownedWindows(), QList<QWidget*>{main});
    }

    void destroysOwnedWindowsLastCreatedFirst()
    {
        {
            // The inner block ends the application's life before the log is compared, so the
            // destructions it causes are already recorded.
            lv::Application app;
            auto* splash = new Window(QStringLiteral("splash"));
            app.adopt(splash);
            app.createForm([]() -> QWidget* { return new Window(QStringLiteral("A")); });
            app.createForm([]() -> QWidget* { return new Window(QStringLiteral("B")); });
            app.createForm([]() -> QWidget* { return new Window(QStringLiteral("C")); });
            // A window freed early just leaves the list.
            delete splash;
        }
        const QStringList expected = {
            QStringLiteral("created splash"), QStringLiteral("created A"),        QStringLiteral("created B"),
            QStringLiteral("created C"),      QStringLiteral("destroyed splash"), QStringLiteral("destroyed C"),
            QStringLiteral("destroyed B"),    QStringLiteral("destroyed A"),
        };
        // The splash window appears once, at its early delete. The rest then go in the order C, B,
        // A, the reverse of their creation.
        QCOMPARE(g_events, expected);
    }

    void loopEndsWhenMainWindowCloses()
    {
        lv::Application app;
        Window* main = nullptr;
        Window* other = nullptr;
        app.createForm(main);
        app.createForm(other);
        main->show();
        other->show();
        // Both timers fire only once run() is processing events: the other window closes first,
        // the main window about 20 ms later and ends the loop.
        QTimer::singleShot(0, other, [other]() { other->close(); });
        QTimer::singleShot(20, main, [main]() { main->close(); });
        app.run();
        QVERIFY(app.terminated());
        // A window other than the main window is only hidden by its close.
        QVERIFY(!other->isVisible());
        QVERIFY(g_events.contains(QStringLiteral("created Window")));
        // Both windows carry the default name, so this one check covers them: closing hides them,
        // and they stay alive as long as the application does.
        QVERIFY(!g_events.contains(QStringLiteral("destroyed Window")));
    }

    void refusedCloseKeepsLoopRunning()
    {
        lv::Application app;
        Window* main = nullptr;
        app.createForm(main);
        main->refuseClose = true;
        main->show();
        bool stillRunning = false;
        QTimer::singleShot(0, main, [main]() { main->close(); });
        // Runs after the refused close at 0 ms. The state is kept in a variable and checked after
        // run(), since a failing QVERIFY in the lambda would return from the lambda alone. The
        // second close must succeed, or run() would not return.
        QTimer::singleShot(30, main, [&]() {
            stillRunning = !app.terminated() && main->isVisible();
            main->refuseClose = false;
            main->close();
        });
        app.run();
        QVERIFY(stillRunning);
        QVERIFY(app.terminated());
    }

    void loopWithoutMainWindowReturnsAtOnce()
    {
        lv::Application app;
        app.adopt(new Window);
        app.run();
        // With no main window there is no loop to end, so the application doesn't count as
        // terminated.
        QVERIFY(!app.terminated());
    }

    void initProceduresRunOnce()
    {
        // Static, so the procedure can count without a capture and its counter stays valid for
        // however long it remains registered.
        static int runs = 0;
        lv::Application::addInitProcedure([]() { ++runs; });
        lv::Application app;
        app.initialize();
        app.initialize();
        QCOMPARE(runs, 1);
    }

    void failureInCreationHandlerIsShownAndCreationGoesOn()
    {
        lv::Application app;
        app.setTitle(QStringLiteral("My Lorvessa"));
        QStringList steps;
        // Must be set up before the handler runs, because the error box is modal and needs its OK
        // pressed from within its own event loop. What was found in the box is read from the
        // result afterwards.
        auto seen = lvtest::pressOnModal(QStringLiteral("OK"));
        lv::runCreateHandler([&]() {
            steps << QStringLiteral("one");
            throw lv::EDBEngineError(QStringLiteral("Table is busy"));
            steps << QStringLiteral("two");
        });
        QCOMPARE(steps, QStringList{QStringLiteral("one")});
        QVERIFY(seen->seen);
        QCOMPARE(seen->objectName, QStringLiteral("ErrorDisplay"));
        QCOMPARE(seen->title, QStringLiteral("My Lorvessa"));
        // The message was thrown without a full stop; the display adds one.
        QCOMPARE(seen->text, QStringLiteral("Table is busy."));
    }

    void failureInEventHandlerGoesToErrorDisplay()
    {
        lv::Application app;
        app.setTitle(QStringLiteral("My Lorvessa"));
        QPushButton button(QStringLiteral("Go"));
        int presses = 0;
        connect(&button, &QPushButton::clicked, &button, [&presses]() {
            ++presses;
            throw lv::EConvertError(QStringLiteral("'abc' is not a valid integer value"));
        });
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));

        for (int round = 1; round <= 2; ++round) {
            auto seen = lvtest::pressOnModal(QStringLiteral("OK"));
            QTest::mouseClick(&button, Qt::LeftButton);
            // Polls, so it doesn't matter whether the box is answered before or after mouseClick()
            // returns.
            QTRY_VERIFY(seen->seen);
            QCOMPARE(seen->title, QStringLiteral("My Lorvessa"));
            QCOMPARE(seen->text, QStringLiteral("'abc' is not a valid integer value."));
            // The program goes on: the button works again.
            QCOMPARE(presses, round);
        }
    }
};

// Written out in place of QTEST_MAIN, because the tests need lv::WidgetApplication as the Qt
// application object. It spans the whole run, while each lv::Application lasts for one test.
int main(int argc, char** argv)
{
    lv::WidgetApplication app(argc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"
