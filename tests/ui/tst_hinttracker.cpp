/*
 * Moves the pointer over widgets and menus and checks the one hint text that the shared
 * HintTracker holds. The hint comes from the widget under the pointer or from a parent that has
 * one, and an open menu takes over until it closes. The tracker is a single object that outlives
 * each test, so signal spies are created at the point where counting should begin. Real pointer
 * moves are handled through the event loop, so those checks poll instead of comparing at once.
 */
#include "ui/HintTracker.h"

#include <QApplication>
#include <QEnterEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

class TestHintTracker : public QObject
{
    Q_OBJECT

    static void enter(QWidget* w)
    {
        // Sent straight to the widget, so the test needs neither a shown window nor a real
        // pointer. The positions are placeholders.
        QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(w, &event);
    }

private Q_SLOTS:
    void hintOfTheWidgetOrItsParent()
    {
        QWidget window;
        auto* page = new QWidget(&window);
        page->setToolTip(QStringLiteral("Bilgi Bankası"));
        auto* inner = new QLabel(page);
        auto* button = new QLabel(&window);
        button->setToolTip(QStringLiteral("Çık"));
        auto* bare = new QLabel(&window);

        auto* tracker = lv::HintTracker::instance();
        QCOMPARE(lv::HintTracker::instance(), tracker);
        QSignalSpy changes(tracker, &lv::HintTracker::hintChanged);
        enter(button);
        QCOMPARE(tracker->hint(), QStringLiteral("Çık"));
        // The label has no tooltip of its own, so its parent's text is used.
        enter(inner);
        QCOMPARE(tracker->hint(), QStringLiteral("Bilgi Bankası"));
        enter(page); // the same text: no new event
        // Neither this label nor the window has a tooltip, so the hint becomes empty.
        enter(bare);
        QCOMPARE(tracker->hint(), QString());
        // Four enters give three changes: the button's text, the page's text, then empty. The
        // enter on the page repeats the text already held.
        QCOMPARE(changes.size(), 3);
        QCOMPARE(changes.at(1).at(0).toString(), QStringLiteral("Bilgi Bankası"));
    }

    void followsThePointerAcrossTheWindow()
    {
        QWidget window;
        window.resize(300, 200);
        auto* bar = new QWidget(&window);
        bar->setGeometry(0, 0, 300, 60);
        auto* button = new QLabel(QStringLiteral("x"), bar);
        button->setGeometry(10, 10, 40, 30);
        button->setToolTip(QStringLiteral("Çık"));
        auto* off = new QLabel(QStringLiteral("y"), bar);
        off->setGeometry(60, 10, 40, 30);
        off->setToolTip(QStringLiteral("Kapalı"));
        // Disabled on purpose: a control that cannot be used still gives its hint.
        off->setEnabled(false);
        auto* twoPart = new QLabel(QStringLiteral("z"), bar);
        twoPart->setGeometry(110, 10, 40, 30);
        // The part after the bar is the one the tracker reports, here "Uzun ipucu".
        twoPart->setToolTip(QStringLiteral("Kısa|Uzun ipucu"));
        auto* page = new QWidget(&window);
        page->setGeometry(0, 80, 300, 120);
        page->setToolTip(QStringLiteral("Bilgi Bankası"));
        auto* list = new QLabel(QStringLiteral("list"), page);
        list->setGeometry(10, 10, 100, 60);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        auto* tracker = lv::HintTracker::instance();
        QTest::mouseMove(button, QPoint(5, 5));
        QTRY_COMPARE(tracker->hint(), QStringLiteral("Çık"));
        // Back onto the button's bare parent: no control with a hint is under the pointer.
        QTest::mouseMove(bar, QPoint(250, 30));
        QTRY_COMPARE(tracker->hint(), QString());
        QTest::mouseMove(off, QPoint(5, 5));
        QTRY_COMPARE(tracker->hint(), QStringLiteral("Kapalı"));
        QTest::mouseMove(twoPart, QPoint(5, 5));
        QTRY_COMPARE(tracker->hint(), QStringLiteral("Uzun ipucu"));
        // The label has no tooltip, so the hint of the page around it shows.
        QTest::mouseMove(list, QPoint(5, 5));
        QTRY_COMPARE(tracker->hint(), QStringLiteral("Bilgi Bankası"));
        // Entering the bare bar and the button on it is one change of the hint.
        QSignalSpy changes(tracker, &lv::HintTracker::hintChanged);
        QTest::mouseMove(button, QPoint(5, 5));
        QTRY_COMPARE(tracker->hint(), QStringLiteral("Çık"));
        // Leaves time for a stray second change to arrive, which the count below would then catch.
        QTest::qWait(20);
        QCOMPARE(changes.size(), 1);
    }

    void anOpenMenuShowsItsEntrysHint()
    {
        QWidget window;
        window.resize(300, 200);
        auto* button = new QLabel(QStringLiteral("x"), &window);
        button->setGeometry(10, 10, 40, 30);
        button->setToolTip(QStringLiteral("Çık"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* tracker = lv::HintTracker::instance();
        QTest::mouseMove(button, QPoint(5, 5));
        QTRY_COMPARE(tracker->hint(), QStringLiteral("Çık"));

        // Opened from the keyboard, away from the pointer.
        QMenu menu(&window);
        // Has no status tip, so the hint stays empty while it is the active entry.
        QAction* entry = menu.addAction(QStringLiteral("İpucu"));
        QAction* tipped = menu.addAction(QStringLiteral("Other"));
        tipped->setStatusTip(QStringLiteral("Bir ipucu"));
        // The button covers 10 to 50 across and 10 to 40 down, so a menu at 150,150 opens clear of
        // it and of the pointer.
        menu.popup(window.mapToGlobal(QPoint(150, 150)));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        // The pointer is still on the button, but the open menu has no active entry yet, so the
        // hint is empty.
        QTRY_COMPARE(tracker->hint(), QString());
        menu.setActiveAction(entry);
        // Moves from the first entry to the second, the one with a status tip.
        QTest::keyClick(&menu, Qt::Key_Down);
        QTRY_COMPARE(menu.activeAction(), tipped);
        QTRY_COMPARE(tracker->hint(), QStringLiteral("Bir ipucu"));
        menu.close();
        // With the menu gone, the hint is again that of the widget under the pointer.
        QTRY_COMPARE(tracker->hint(), QStringLiteral("Çık"));
    }

    void theWindowsSwitchStopsOnlyThePopUps()
    {
        QWidget window;
        window.resize(300, 200);
        auto* button = new QLabel(QStringLiteral("x"), &window);
        button->setGeometry(10, 10, 40, 30);
        button->setToolTip(QStringLiteral("Sözlük"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(lv::showHint(&window));

        // Sends the tooltip request itself, so the test does not wait for Qt's hover delay.
        auto askForPopUp = [&]() {
            QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), button->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(button, &help);
        };
        askForPopUp();
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QStringLiteral("Sözlük"));

        lv::setShowHint(&window, false);
        QVERIFY(!lv::showHint(&window));
        // Turning the switch off also takes down a pop-up that is already showing.
        QTRY_VERIFY(!QToolTip::isVisible());
        askForPopUp();
        // A pop-up that must not appear can't be polled for, so the test gives it 50 ms to show up
        // wrongly.
        QTest::qWait(50);
        QVERIFY(!QToolTip::isVisible());
        // The status hint goes on.
        QTest::mouseMove(button, QPoint(5, 5));
        QTRY_COMPARE(lv::HintTracker::instance()->hint(), QStringLiteral("Sözlük"));

        lv::setShowHint(&window, true);
        askForPopUp();
        QTRY_VERIFY(QToolTip::isVisible());
        // The tooltip belongs to the application, not to this window, so it is hidden before the
        // test ends.
        QToolTip::hideText();
    }
};

QTEST_MAIN(TestHintTracker)
#include "tst_hinttracker.moc"
