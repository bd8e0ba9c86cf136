/*
 * Tests the main window's status bar, its hint switch and what Enter does in its controls. The
 * tests that need a window build their own Window, which puts five notes in a temporary alias
 * folder, creates the application object and opens the form over both, so one test's edits cannot
 * reach the next. Input is sent as simulated keys, clicks and mouse moves, and results that come
 * through the event loop are polled for with the QTRY macros. Where nothing should happen, a short
 * fixed wait comes before the check.
 */
#include "BankFixture.h"
#include "MainWindow.h"

#include "knowledge_bank/AdresU.h"

#include "db/Field.h"
#include "db/Query.h"
#include "dbui/DBRichEdit.h"
#include "ui/Application.h"
#include "ui/ComboBox.h"
#include "ui/HintTracker.h"
#include "ui/RadioGroup.h"
#include "ui/StatementMemo.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>
#include <QToolTip>

#include <memory>

namespace {

// The main window over a temporary alias folder with five notes.
class Window
{
public:
    explicit Window(lvfixture::MainWindow::Wait wait = lvfixture::MainWindow::Wait::Active)
        : bank({QStringLiteral("Bir"), QStringLiteral("İki"), QStringLiteral("Üç"), QStringLiteral("Dört"),
                QStringLiteral("Beş")})
    {
        app.setTitle(QStringLiteral("My Lorvessa"));
        form.open(wait);
    }

    QString topic() const { return form->Query1->fieldByName(QStringLiteral("Question"))->asString(); }

    // Enter as the user types it: to the control that has the focus.
    static void pressEnter(Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, modifiers);
    }

    // Members are built in this order and destroyed in reverse: the form goes first, while the
    // application and the folder it works on still exist.
    lvtest::Bank bank;
    lv::Application app;
    lvfixture::MainWindow form;
};

// Focus can rest on another widget than the control itself: its focus proxy, a widget that names
// it as proxy, or a direct child such as an inner line edit. Deeper descendants do not count, and
// with no focus at all the answer is false.
bool focusIsOn(const QWidget* expected)
{
    const QWidget* now = QApplication::focusWidget();
    return now && (now == expected || now->focusProxy() == expected || expected->focusProxy() == now ||
                   now->parentWidget() == expected);
}

// Tells the failure messages which widget really has the focus; null is caught, so that a lost
// focus prints "(none)".
QString focusName()
{
    const QWidget* now = QApplication::focusWidget();
    return now ? now->objectName() : QStringLiteral("(none)");
}

// Counts the Enter presses that reach a control.
class EnterSpy : public QObject
{
public:
    explicit EnterSpy(QWidget* control) { control->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return)
            ++count;
        // False lets the event go on to the control, so that counting does not change what the key
        // does.
        return false;
    }
};

} // namespace

class TestStatus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void atStart()
    {
        // Looked at before any event is handled: on a slow machine waiting for
        // the window to become active can outlast the clock's first period.
        Window w(lvfixture::MainWindow::Wait::Nothing);
        auto* f = w.form.get();
        QCOMPARE(f->StatusBar2->panelText(0), QString());
        QCOMPARE(f->StatusBar2->panelText(1), QString());
        QCOMPARE(f->StatusBar2->panel(0)->alignment(), Qt::AlignCenter);
        QCOMPARE(f->StatusBar2->panel(1)->alignment(), Qt::AlignCenter);
        QVERIFY(lv::showHint(f));
        QVERIFY(f->ToolButton2->isChecked());
        QVERIFY(f->pucu1->isCheckable());
        QVERIFY(!f->pucu1->isChecked());
    }

    void clockShowsTheDateAndTimeEverySecond()
    {
        Window w;
        auto* f = w.form.get();
        QTRY_VERIFY_WITH_TIMEOUT(!f->StatusBar2->panelText(1).isEmpty(), 3000);
        const QString shown = f->StatusBar2->panelText(1);
        // Day, month name, year, weekday, three blanks and the time. \S+ takes month and day names
        // in whatever language the system has, so this test does not depend on the Turkish locale.
        static const QRegularExpression shape(QStringLiteral("^\\d\\d \\S+ \\d{4}, \\S+   \\d\\d:\\d\\d:\\d\\d$"));
        QVERIFY2(shape.match(shown).hasMatch(), qPrintable(shown));
        // The next tick shows a later second.
        QTRY_VERIFY_WITH_TIMEOUT(f->StatusBar2->panelText(1) != shown, 3000);
        // The panel keeps the second of its last tick, so it may be one behind: with 09:05:11
        // shown and a clock at 09:05:12 the second comparison holds.
        const QDateTime now = QDateTime::currentDateTime();
        const QString later = f->StatusBar2->panelText(1);
        QVERIFY2(later == TForm3::clockText(now) || later == TForm3::clockText(now.addSecs(-1)), qPrintable(later));
    }

    // The suite runs this test under LANG=tr_TR.UTF-8: the names are those of
    // a Turkish system, from Qt's own locale data.
    void clockText_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("clock");
        QTest::newRow("nine in the morning")
            << QDateTime(QDate(2027, 3, 5), QTime(9, 5, 11)) << QStringLiteral("05 Mart 2027, Cuma   09:05:11");
        QTest::newRow("quarter past one")
            << QDateTime(QDate(2026, 12, 18), QTime(13, 15, 0)) << QStringLiteral("18 Aralık 2026, Cuma   13:15:00");
        QTest::newRow("midnight") << QDateTime(QDate(2027, 2, 3), QTime(0, 0, 0))
                                  << QStringLiteral("03 Şubat 2027, Çarşamba   00:00:00");
        QTest::newRow("last second of the day") << QDateTime(QDate(2027, 8, 19), QTime(23, 59, 59))
                                                << QStringLiteral("19 Ağustos 2027, Perşembe   23:59:59");
    }

    void clockText()
    {
        QFETCH(QDateTime, when);
        QFETCH(QString, clock);
        // Checked first, so that a run under another locale fails here with a clear cause instead
        // of on a month name.
        QCOMPARE(QLocale::system().name(), QStringLiteral("tr_TR"));
        QCOMPARE(TForm3::clockText(when), clock);
    }

    void hintToggle_data()
    {
        QTest::addColumn<bool>("throughMenu");
        QTest::newRow("menu entry") << true;
        QTest::newRow("tool button") << false;
    }

    void hintToggle()
    {
        QFETCH(bool, throughMenu);
        Window w;
        auto* f = w.form.get();
        if (throughMenu)
            f->pucu1->trigger();
        else
            QTest::mouseClick(f->ToolButton2, Qt::LeftButton);
        QVERIFY(!lv::showHint(f));
        QVERIFY(f->pucu1->isChecked());
        // The menu entry leaves the button alone, so it stays checked when throughMenu is true; a
        // click on the button unchecks it.
        QCOMPARE(f->ToolButton2->isChecked(), throughMenu);

        // The other control turns them on again.
        if (throughMenu)
            QTest::mouseClick(f->ToolButton2, Qt::LeftButton);
        else
            f->pucu1->trigger();
        QVERIFY(lv::showHint(f));
        QVERIFY(!f->pucu1->isChecked());
        // Unchecked on both ways though hints are on again: in one the click has just released the
        // button, in the other the menu entry left it as the first click had made it. The button's
        // state alone does not tell whether hints are on.
        QVERIFY(!f->ToolButton2->isChecked());
    }

    void hintsOffStopThePopUpsButNotTheStatusBar()
    {
        Window w;
        auto* f = w.form.get();
        auto askForPopUp = [](QWidget* control) {
            QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), control->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(control, &help);
        };
        // With hints on the pop-up does appear, which gives the later checks for its absence their
        // meaning.
        askForPopUp(f->ToolButton14);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QStringLiteral("Ms Word"));

        f->pucu1->trigger();
        QTRY_VERIFY(!QToolTip::isVisible());
        for (QWidget* control : {static_cast<QWidget*>(f->ToolButton14), static_cast<QWidget*>(f->ToolButton1),
                                 static_cast<QWidget*>(f->Edit1)})
            askForPopUp(control);
        // A pop-up that came a little late would slip past an immediate check.
        QTest::qWait(50);
        QVERIFY(!QToolTip::isVisible());
        QTest::mouseMove(f->ToolButton14);
        QTRY_COMPARE(f->StatusBar2->panelText(0), QStringLiteral("Ms Word"));
    }

    void panelShowsTheHintUnderThePointer()
    {
        Window w;
        auto* f = w.form.get();
        QTest::mouseMove(f->ToolButton1);
        QTRY_COMPARE(f->StatusBar2->panelText(0), QStringLiteral("Çık"));
        // Mouse events go to the viewport of a scroll area. The editor has no hint to show, so the
        // previous one must be cleared.
        QTest::mouseMove(f->DBRichEdit1->viewport());
        QTRY_COMPARE(f->StatusBar2->panelText(0), QString());
        QTest::mouseMove(f->DBGrid2->viewport());
        QTRY_COMPARE(f->StatusBar2->panelText(0), QStringLiteral("Bilgi Bankası"));
        // The grid and the search box share a hint; the stop at another button in between makes
        // sure the second match is not left over from the first.
        QTest::mouseMove(f->ToolButton11);
        QTRY_COMPARE(f->StatusBar2->panelText(0), QStringLiteral("Çevirmen"));
        QTest::mouseMove(f->Edit1);
        QTRY_COMPARE(f->StatusBar2->panelText(0), QStringLiteral("Bilgi Bankası"));
        QTest::mouseMove(f->StatusBar2, QPoint(500, 9));
        QTRY_COMPARE(f->StatusBar2->panelText(0), QString());
    }

    void anOpenMenuEmptiesThePanel()
    {
        Window w;
        auto* f = w.form.get();
        QTest::mouseMove(f->ToolButton1);
        QTRY_COMPARE(f->StatusBar2->panelText(0), QStringLiteral("Çık"));
        f->MainMenu1->setActiveAction(f->Grnm1->menuAction());
        QTRY_VERIFY(f->Grnm1->isVisible());
        QTRY_COMPARE(f->StatusBar2->panelText(0), QString());
        // The pointer has not moved since, so the hint must come back by itself once the menu is
        // closed.
        f->Grnm1->close();
        QTRY_VERIFY(!f->Grnm1->isVisible());
        QTRY_COMPARE(f->StatusBar2->panelText(0), QStringLiteral("Çık"));
    }

    void enterInTheTopicListMovesRowByRow()
    {
        Window w;
        auto* f = w.form.get();
        f->DBGrid2->setFocus();
        f->Query1->moveBy(2);
        QCOMPARE(f->Query1->recNo(), 3);
        Window::pressEnter();
        QTRY_COMPARE(f->Query1->recNo(), 4);
        QCOMPARE(w.topic(), QStringLiteral("Dört"));
        QVERIFY(focusIsOn(f->DBGrid2));

        // On the last note a new note; on that untouched note nothing; Shift+Enter cancels it.
        f->Query1->last();
        Window::pressEnter();
        QTRY_COMPARE(f->Query1->state(), lv::DataSetState::Insert);
        QCOMPARE(f->DBGrid2->model()->rowCount(), 6);
        Window::pressEnter();
        // Nothing is expected to change, so there is nothing to poll for; the wait gives a wrong
        // second insert time to show.
        QTest::qWait(20);
        QCOMPARE(f->Query1->state(), lv::DataSetState::Insert);
        QCOMPARE(f->DBGrid2->model()->rowCount(), 6);
        Window::pressEnter(Qt::ShiftModifier);
        QTRY_COMPARE(f->Query1->state(), lv::DataSetState::Browse);
        QCOMPARE(f->DBGrid2->model()->rowCount(), 5);
        QCOMPARE(w.topic(), QStringLiteral("Beş"));
        // With no insert left to cancel, Shift+Enter moves one row up, here from 5 to 4.
        Window::pressEnter(Qt::ShiftModifier);
        QTRY_COMPARE(f->Query1->recNo(), 4);
        QVERIFY(focusIsOn(f->DBGrid2));
        QCOMPARE(w.bank.text(QStringLiteral("SELECT count(*) FROM notbook")), QStringLiteral("5"));
    }

    void enterInTheNoteEditorMovesTheFocusOn()
    {
        Window w;
        auto* f = w.form.get();
        const QString before = f->DBRichEdit1->toPlainText();
        f->DBRichEdit1->setFocus();
        QVERIFY(focusIsOn(f->DBRichEdit1));
        Window::pressEnter();
        QTRY_VERIFY2(focusIsOn(f->DBEdit2), qPrintable(focusName()));
        QCOMPARE(f->DBRichEdit1->toPlainText(), before);
        QCOMPARE(f->Query1->state(), lv::DataSetState::Browse);
    }

    void enterMovesAlongTheTabOrder_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<QString>("to");
        QTest::newRow("topic edit to the staging editor")
            << QStringLiteral("DBEdit6") << false << QStringLiteral("RichEdit1");
        QTest::newRow("category edit to the topic edit")
            << QStringLiteral("DBEdit2") << false << QStringLiteral("DBEdit6");
        QTest::newRow("search box to the font box") << QStringLiteral("Edit1") << false << QStringLiteral("ComboBox1");
        QTest::newRow("size box to the note editor")
            << QStringLiteral("ComboBox2") << false << QStringLiteral("DBRichEdit1");
        QTest::newRow("Shift: topic edit back to the category edit")
            << QStringLiteral("DBEdit6") << true << QStringLiteral("DBEdit2");
    }

    void enterMovesAlongTheTabOrder()
    {
        QFETCH(QString, from);
        QFETCH(bool, shift);
        QFETCH(QString, to);
        Window w;
        auto* f = w.form.get();
        auto* start = f->findChild<QWidget*>(from);
        auto* target = f->findChild<QWidget*>(to);
        // The names come from the data rows as strings; a control that is not found stops the test
        // here, before its pointer is used.
        QVERIFY(start && target);
        start->setFocus();
        QVERIFY(focusIsOn(start));
        Window::pressEnter(shift ? Qt::ShiftModifier : Qt::NoModifier);
        QTRY_VERIFY2(focusIsOn(target), qPrintable(focusName()));
        QCOMPARE(f->Query1->state(), lv::DataSetState::Browse);
    }

    void enterOnTheQueryPageMovesOnWithoutSearchingOrBreakingTheLine()
    {
        Window w;
        auto* f = w.form.get();
        // The page is switched first, because a control on a hidden page cannot take the focus.
        f->PageControl2->setCurrentWidget(f->TabSheet7);
        f->Edit2->setFocus();
        f->Edit2->setText(QStringLiteral("Bir"));
        Window::pressEnter();
        // The focus lands on a button inside the group, not on the group itself. The five records
        // below show that no search for "Bir", the topic of one note, has narrowed the list.
        QTRY_VERIFY2(f->RadioGroup1->isAncestorOf(QApplication::focusWidget()), qPrintable(focusName()));
        QCOMPARE(f->Query1->recordCount(), 5);

        f->Memo3->setFocus();
        const QString statement = f->Memo3->text();
        Window::pressEnter();
        QTRY_VERIFY2(!focusIsOn(f->Memo3), qPrintable(focusName()));
        QCOMPARE(f->Memo3->text(), statement);
    }

    void enterWhileEditingACellGoesToTheSearchBox()
    {
        Window w;
        auto* f = w.form.get();
        f->DBGrid2->setFocus();
        f->Query1->next();
        // The key opens the cell editor and replaces the old text: the cell of record 2 goes from
        // "İki" to "y".
        QTest::keyClick(f->DBGrid2, Qt::Key_Y);
        QVERIFY(f->DBGrid2->cellEditor());
        QCOMPARE(f->Query1->state(), lv::DataSetState::Edit);
        Window::pressEnter();
        QTRY_VERIFY2(focusIsOn(f->Edit1), qPrintable(focusName()));
        // The typed topic is in the note, which waits to be posted.
        QCOMPARE(f->Query1->state(), lv::DataSetState::Edit);
        QCOMPARE(w.topic(), QStringLiteral("y"));
        // The table still has the old topic, as the change is held in the edited record until it
        // is posted.
        QCOMPARE(w.bank.text(QStringLiteral("SELECT Question FROM notbook WHERE rowid = 2")), QStringLiteral("İki"));
    }

    void ctrlEnterReachesTheControl()
    {
        Window w;
        auto* f = w.form.get();
        f->Edit1->setFocus();
        EnterSpy spy(f->Edit1);
        QTest::keyClick(f->Edit1, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(spy.count, 1);
        QTest::qWait(20);
        QVERIFY(focusIsOn(f->Edit1));
        // Plain Enter never does.
        Window::pressEnter();
        // Still 1 from the Ctrl press: plain Enter is taken on its way, before this filter on the
        // control sees it.
        QCOMPARE(spy.count, 1);
    }

    void grabForTheRecord()
    {
        const QString dir = qEnvironmentVariable("LORVESSA_SCREENSHOT_DIR");
        // The picture is made on request; an ordinary run skips here, before the window is built.
        if (dir.isEmpty())
            QSKIP("LORVESSA_SCREENSHOT_DIR not set");
        Window w;
        auto* f = w.form.get();
        QTest::mouseMove(f->ToolButton14);
        QTRY_COMPARE(f->StatusBar2->panelText(0), QStringLiteral("Ms Word"));
        QTRY_VERIFY_WITH_TIMEOUT(!f->StatusBar2->panelText(1).isEmpty(), 3000);
        QVERIFY(f->grab().save(dir + QStringLiteral("/statusbar.png")));
    }
};

QTEST_MAIN(TestStatus)
#include "tst_status.moc"
