/*
 * Drives the real main window with simulated clicks, keys and resizes, and checks which page
 * shows, where each hosted control lies and how its failures are reported. The tests share one
 * application object and one window, which form() opens on first use and cleanup() closes after a
 * failure, so state such as the current page and control sizes carries over from test to test. For
 * that reason many tests click ToolButton4 before or after their work, to leave the notes page in
 * front. A hosted control is only a host with stored state until its page is first shown; then it
 * gets a window of its own, which the later tests search for edits, lists and buttons. Tests that
 * need a failing or unregistered control close the shared window first and point the component
 * registry at a temporary file.
 */
#include "BankFixture.h"
#include "MainWindow.h"
#include "ModalAnswer.h"
#include "RegistryCopy.h"

#include "knowledge_bank/AdresU.h"
#include "knowledge_bank/PellaControls.h"

#include "com/ComponentRegistry.h"
#include "common/FormStream.h"
#include "common/PellaControl.h"
#include "os/Exception.h"
#include "os/Rounding.h"
#include "ui/Application.h"
#include "ui/ToolButtonGroup.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <memory>

// Receives the addresses that the desktop is asked to open.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Grows in the order of arrival; the tests read its size to tell whether the desktop was asked
    // at all.
    QList<QUrl> urls;
public Q_SLOTS:
    // QDesktopServices calls this by its name, "open", so it has to remain a slot that takes a
    // single QUrl.
    void open(const QUrl& url) { urls.append(url); }
};

// The main window's page buttons and the three hosted controls over the real
// modules that the build registers beside this test.
class TestPages : public QObject
{
    Q_OBJECT

    std::unique_ptr<lv::Application> m_app;
    std::unique_ptr<lvtest::Bank> m_bank;
    // Holds no window until form() runs, and again after each reset(). Being declared last, it is
    // destroyed before the other members.
    lvfixture::MainWindow m_form;

    // Gives the shared window, opening it if there is none and waiting until it is exposed, since
    // the tests check visibility and sizes. The pointer dies with m_form.reset(), so a test must
    // call this again after a reset and not keep an older pointer.
    TForm3* form()
    {
        if (!m_form)
            m_form.open(lvfixture::MainWindow::Wait::Exposed);
        return m_form.get();
    }

    // Ties a page button to the page it shows and to the control hosted there. Nothing here is
    // owned; the pointers belong to the window.
    struct Page
    {
        QToolButton* button;
        QWidget* page;
        // Null for the notes page, which hosts no control, so loops over the pages must test it
        // before use.
        lv::OleControl* control;
    };
    // The position in this list is the "index" of aPageButtonShowsItsPage: 0 is the notes page, 1
    // to 3 the hosted ones. Changing the order here means changing that test's data.
    QList<Page> pages(TForm3* f)
    {
        return {{f->ToolButton4, f->TabSheet2, nullptr},
                {f->ToolButton5, f->TabSheet3, f->PellamarkX1},
                {f->ToolButton10, f->TabSheet4, f->PellaglosX1},
                {f->ToolButton11, f->TabSheet5, f->PellaversoX1}};
    }

    // Resizes the window so that every page gets `size`.
    static void resizePagesTo(TForm3* f, const QSize& size)
    {
        // The window is resized by what the page lacks: a page of 600 x 400 that should be 606 x
        // 359 makes the window 6 wider and 41 lower. This holds as long as the rest of the window
        // keeps its size, so callers that depend on the exact size compare the pages' sizes
        // afterwards.
        const QSize delta = size - f->PageControl1->currentWidget()->size();
        f->resize(f->size() + delta);
        // Lets pending layout and resize events run before the caller reads any position.
        QCoreApplication::processEvents();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The controls keep their lists in the user's data folder.
        QStandardPaths::setTestModeEnabled(true);
        // Must come after test mode is switched on, because that changes what writableLocation()
        // returns; the other way round this would delete the user's own lists. Starting without
        // the folder keeps entries of an earlier run out of the results.
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Pella"))
            .removeRecursively();
        // Failures of handlers go to the application's default error display.
        m_app = std::make_unique<lv::Application>();
        m_app->setTitle(QStringLiteral("My Lorvessa"));
        m_bank = std::make_unique<lvtest::Bank>();
    }

    void cleanupTestCase()
    {
        // The window goes while the application object still exists, since its handlers report
        // their failures there.
        m_form.reset();
        m_app.reset();
    }

    // Qt Test runs this after every test function and every data row. A failing QCOMPARE or
    // QVERIFY returns from the test at once, so its closing steps, such as going back to the notes
    // page or removing a list row, are skipped. Dropping the window gives the next test a fresh
    // one.
    void cleanup()
    {
        if (m_form && QTest::currentTestFailed())
            m_form.reset();
    }

    // Relies on being the first test: Qt Test runs the slots in the order of their declaration,
    // and once a hosted page has been shown its control is active and the checks on waiting state
    // no longer hold.
    void atStartTheNotesPageShows()
    {
        auto* f = form();
        QCOMPARE(f->PageControl1->currentWidget(), f->TabSheet2);
        QVERIFY(f->ToolButton4->isChecked());
        for (auto* b : {f->ToolButton5, f->ToolButton10, f->ToolButton11})
            QVERIFY(!b->isChecked());
        // With the tab bar hidden, the tool buttons are what the user has for changing pages.
        QVERIFY(!f->PageControl1->tabBar()->isVisible());

        // Each control alone on its page, created, its state waiting.
        for (const Page& p : pages(f)) {
            if (!p.control)
                continue;
            QCOMPARE(p.control->parentWidget(), p.page);
            QCOMPARE(p.page->findChildren<lv::OleControl*>().size(), 1);
            QVERIFY(!p.control->isInPlaceActive());
            // The stored state is already with the host, though the control has not loaded it yet.
            QVERIFY(!p.control->controlData().isEmpty());
            QVERIFY(p.control->miscStatus() & lv::MiscStatusActivateWhenVisible);
        }
        // The casts show that each host is an object of its own wrapper class and not a plain
        // OleControl.
        QVERIFY(qobject_cast<TPellamarkX*>(f->PellamarkX1));
        QVERIFY(qobject_cast<TPellaglosX*>(f->PellaglosX1));
        QVERIFY(qobject_cast<TPellaversoX*>(f->PellaversoX1));
        QCOMPARE(f->PellamarkX1->size(), QSize(547, 354));
        QCOMPARE(f->PellaglosX1->size(), QSize(547, 361));
        QCOMPARE(f->PellaversoX1->size(), QSize(548, 356));

        // Centred since the window first took its size.
        const QSize area = f->TabSheet2->size();
        // The hidden pages are checked as well: they have the size of the visible one, and their
        // controls are centred before anybody has opened them.
        for (const Page& p : pages(f)) {
            QCOMPARE(p.page->size(), area);
            if (p.control)
                QCOMPARE(p.control->pos(), QPoint(int(lv::roundHalfEven((area.width() - p.control->width()) / 2.0)),
                                                  int(lv::roundHalfEven((area.height() - p.control->height()) / 2.0))));
        }
    }

    // Widths and heights repeat the control sizes checked at the start; left and top are the
    // stored values, not the centred position in the window. Top may be negative, as in the
    // translator's row.
    void storedStateOfTheLayout_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QRect>("bounds");
        QTest::addColumn<bool>("keyDown");
        QTest::newRow("web-address bank")
            << QStringLiteral("PellamarkX1") << QStringLiteral("TPellamarkX") << QRect(47, 0, 547, 354) << true;
        QTest::newRow("dictionary") << QStringLiteral("PellaglosX1") << QStringLiteral("TPellaglosX")
                                    << QRect(47, 0, 547, 361) << false;
        QTest::newRow("translator") << QStringLiteral("PellaversoX1") << QStringLiteral("TPellaversoX")
                                    << QRect(48, -5, 548, 356) << false;
    }
    // Decodes the block that the host hands to its control and compares single properties, so a
    // changed layout or a fault in the reader shows up by property. No page needs to be shown for
    // this, as the block is read from the host.
    void storedStateOfTheLayout()
    {
        QFETCH(QString, control);
        QFETCH(QString, className);
        QFETCH(QRect, bounds);
        QFETCH(bool, keyDown);

        auto* host = form()->findChild<lv::OleControl*>(control);
        QVERIFY(host);
        const QByteArray block = host->controlData();
        // TPF0 is the signature that opens a binary Delphi form stream.
        QVERIFY(block.startsWith("TPF0"));
        pella::Component c;
        QString error;
        QVERIFY2(pella::readComponent(block, &c, &error), qPrintable(error));
        QCOMPARE(c.className, className);
        // The instance name is the class name without its leading T: TPellamarkX gives PellamarkX.
        // The caption is expected to be the same text.
        QCOMPARE(c.name, className.mid(1));
        QCOMPARE(QRect(int(c.value(QStringLiteral("Left")).toLongLong()),
                       int(c.value(QStringLiteral("Top")).toLongLong()),
                       int(c.value(QStringLiteral("Width")).toLongLong()),
                       int(c.value(QStringLiteral("Height")).toLongLong())),
                 bounds);
        QCOMPARE(c.value(QStringLiteral("AutoSize")), QVariant(true));
        // Enumeration values and constants are read back as pella::Ident, apart from quoted
        // strings such as the caption, so the conversion has to name that type.
        QCOMPARE(c.value(QStringLiteral("BorderStyle")).value<pella::Ident>().name, QStringLiteral("bsNone"));
        QCOMPARE(c.value(QStringLiteral("Caption")).toString(), className.mid(1));
        QCOMPARE(c.value(QStringLiteral("Color")).value<pella::Ident>().name, QStringLiteral("clBtnFace"));
        QCOMPARE(c.value(QStringLiteral("Font.Name")).toString(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(c.value(QStringLiteral("Font.Height")).toLongLong(), -11);
        QCOMPARE(c.value(QStringLiteral("Font.Charset")).value<pella::Ident>().name, QStringLiteral("DEFAULT_CHARSET"));
        QCOMPARE(c.value(QStringLiteral("ShowHint")), QVariant(true));
        QCOMPARE(c.value(QStringLiteral("PixelsPerInch")).toLongLong(), 96);
        QCOMPARE(c.value(QStringLiteral("TextHeight")).toLongLong(), 13);
        // Where the state has no such handler, the name is expected to read as empty, which equals
        // QString().
        QCOMPARE(c.value(QStringLiteral("OnKeyDown")).value<pella::Ident>().name,
                 keyDown ? QStringLiteral("FormKeyDown") : QString());
    }

    // Index 0 comes last, so the rows visit the three hosted pages and end on the notes page
    // again.
    void aPageButtonShowsItsPage_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("Web Adres Bankası") << 1;
        QTest::newRow("Sözlük") << 2;
        QTest::newRow("Çevirmen") << 3;
        QTest::newRow("Bilgi Bankası") << 0;
    }
    void aPageButtonShowsItsPage()
    {
        QFETCH(int, index);
        auto* f = form();
        // Kept in a local variable because p refers to an element of it; taking at(index) from a
        // temporary list would leave p dangling.
        const QList<Page> all = pages(f);
        const Page& p = all.at(index);
        QTest::mouseClick(p.button, Qt::LeftButton);
        QCOMPARE(f->PageControl1->currentWidget(), p.page);
        QVERIFY(p.page->isVisible());
        for (const Page& other : all) {
            // Exactly the pressed button may be down, which this checks for all four, the pressed
            // one included.
            QCOMPARE(other.button->isChecked(), other.button == p.button);
            if (other.page != p.page)
                QVERIFY(!other.page->isVisible());
        }
        if (p.control) {
            // Shown once: the control loaded its state and is in place, a
            // window of its own inside the page.
            QVERIFY(p.control->isInPlaceActive());
            QCOMPARE(p.control->controlWindow()->parentWidget(), p.control);
            QVERIFY(p.control->controlWindow()->isVisible());
            // The control's window fills its host from the corner (0, 0), so centring the host is
            // enough to centre the control.
            QCOMPARE(p.control->controlWindow()->geometry(), p.control->rect());
            // The host is named after the instance with a 1 added: PellamarkX1 without its last
            // character is PellamarkX, the caption from the stored state. Reading it from the live
            // control shows that the state was really loaded.
            QCOMPARE(p.control->controlProperty(QStringLiteral("Caption")).toString(),
                     p.control->objectName().chopped(1));
        }

        // Pressing the button that is down changes nothing.
        QTest::mouseClick(p.button, Qt::LeftButton);
        QVERIFY(p.button->isChecked());
        QCOMPARE(f->PageControl1->currentWidget(), p.page);
        QCOMPARE(f->pageButtons()->checkedButton(), p.button);
    }

    void focusMovesIntoTheNewPage()
    {
        auto* f = form();
        f->activateWindow();
        // Focus checks need an active window, because QApplication::focusWidget() is null while no
        // window of the program is active.
        QVERIFY(QTest::qWaitForWindowActive(f));
        QTest::mouseClick(f->ToolButton4, Qt::LeftButton);
        f->DBRichEdit1->setFocus();
        QCOMPARE(QApplication::focusWidget(), f->DBRichEdit1);

        QTest::mouseClick(f->ToolButton10, Qt::LeftButton);
        auto* word = f->PellaglosX1->controlWindow()->findChild<QLineEdit*>(QStringLiteral("WordEdit"));
        QVERIFY(word);
        // Asserts that changing the page moved the focus from the notes into the hosted control's
        // own window, not just onto the host around it.
        QCOMPARE(QApplication::focusWidget(), word);

        // Back on the notes page, its first control that takes the focus.
        QTest::mouseClick(f->ToolButton4, Qt::LeftButton);
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        QVERIFY(f->TabSheet2->isAncestorOf(focus));

        // Focus outside the old page stays where it is.
        f->TabSheet2->clearFocus();
        // The checks above found the focus in a child of the page, and clearing the page does not
        // take it from there, so the widget that holds it is cleared directly.
        if (QApplication::focusWidget())
            QApplication::focusWidget()->clearFocus();
        QTest::mouseClick(f->ToolButton5, Qt::LeftButton);
        // With nothing focused before the click, the new page must not take the focus for itself.
        QCOMPARE(QApplication::focusWidget(), nullptr);
        QTest::mouseClick(f->ToolButton4, Qt::LeftButton);
    }

    // Qt's tab widgets change pages on Ctrl+Tab by themselves, which would leave the page buttons
    // out of step. Shift+Tab arrives in Qt as Key_Backtab, hence that key in the second row.
    void noKeyChangesThePage_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+Shift+Tab") << int(Qt::Key_Backtab) << int(Qt::ControlModifier | Qt::ShiftModifier);
        QTest::newRow("Ctrl+PgDown") << int(Qt::Key_PageDown) << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+PgUp") << int(Qt::Key_PageUp) << int(Qt::ControlModifier);
    }
    void noKeyChangesThePage()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        auto* f = form();
        QTest::mouseClick(f->ToolButton4, Qt::LeftButton);
        // The keys go to an editor, a line edit and the page control itself, since a key that a
        // child ignores travels up to its parents. The casts give the list one element type.
        for (QWidget* target : {static_cast<QWidget*>(f->DBRichEdit1), static_cast<QWidget*>(f->DBEdit2),
                                static_cast<QWidget*>(f->PageControl1)}) {
            QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            QCOMPARE(f->PageControl1->currentWidget(), f->TabSheet2);
            QVERIFY(f->ToolButton4->isChecked());
        }
    }

    void centring_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QSize>("page");
        QTest::addColumn<QSize>("controlSize");
        QTest::addColumn<QPoint>("topLeft");
        // Halves go to the even neighbour: 2.5 -> 2, 1.5 -> 2, 29.5 -> 30.
        QTest::newRow("height 359 - 354")
            << QStringLiteral("PellamarkX1") << QSize(606, 359) << QSize(547, 354) << QPoint(30, 2);
        // Height: (357 - 354) / 2 = 1.5, which goes to 2, so a difference of 3 gives the same top
        // as one of 5.
        QTest::newRow("height difference 3")
            << QStringLiteral("PellamarkX1") << QSize(607, 357) << QSize(547, 354) << QPoint(30, 2);
        QTest::newRow("even difference") << QStringLiteral("PellamarkX1") << QSize(647, 364) << QSize(547, 354)
                                         << QPoint(50, 5);
        // Larger than the page: negative, -0.5 goes to 0, -1.5 to -2.
        QTest::newRow("361 in 359") << QStringLiteral("PellaglosX1") << QSize(546, 359) << QSize(547, 361)
                                    << QPoint(0, -1);
        // Width: (544 - 547) / 2 = -1.5, which goes to -2. This row also sets the control's height
        // to 360, and that stays after the row.
        QTest::newRow("360 in 359") << QStringLiteral("PellaglosX1") << QSize(544, 359) << QSize(547, 360)
                                    << QPoint(-2, 0);
        QTest::newRow("translator") << QStringLiteral("PellaversoX1") << QSize(600, 400) << QSize(548, 356)
                                    << QPoint(26, 22);
    }
    void centring()
    {
        QFETCH(QString, control);
        QFETCH(QSize, page);
        QFETCH(QSize, controlSize);
        QFETCH(QPoint, topLeft);
        auto* f = form();
        QTest::mouseClick(f->ToolButton4, Qt::LeftButton);
        auto* host = f->findChild<lv::OleControl*>(control);
        // Only touched when the size differs, so the rows that use the original size also show
        // that the control still has it.
        if (host->size() != controlSize) {
            host->setWidth(controlSize.width());
            host->setHeight(controlSize.height());
        }
        QCOMPARE(host->size(), controlSize);

        // The notes page shows; the hosted pages are hidden and centred all the same.
        resizePagesTo(f, page);
        // Proves that the resize gave the exact page size; without it, a wrong position could come
        // from a window that refused the size.
        for (const Page& p : pages(f))
            QCOMPARE(p.page->size(), page);
        QCOMPARE(host->pos(), topLeft);
        QCOMPARE(host->size(), controlSize);
    }

    void aPageShownAfterAResizeHasItsControlCentred()
    {
        auto* f = form();
        QTest::mouseClick(f->ToolButton4, Qt::LeftButton);
        // The centring rows leave this control 360 high, so the height that the expected geometry
        // counts on is set again.
        f->PellaglosX1->setHeight(361);
        resizePagesTo(f, QSize(700, 500));
        QTest::mouseClick(f->ToolButton11, Qt::LeftButton);
        // (700 - 548) / 2 = 76 and (500 - 356) / 2 = 72.
        QCOMPARE(f->PellaversoX1->geometry(), QRect(76, 72, 548, 356));
        QTest::mouseClick(f->ToolButton10, Qt::LeftButton);
        // (700 - 547) / 2 = 76.5 goes to 76, and (500 - 361) / 2 = 69.5 goes to 70.
        QCOMPARE(f->PellaglosX1->geometry(), QRect(76, 70, 547, 361));
        QVERIFY(f->PellaglosX1->isInPlaceActive());
        QCOMPARE(f->PellaglosX1->controlWindow()->size(), QSize(547, 361));
        QTest::mouseClick(f->ToolButton4, Qt::LeftButton);
    }

    void aControlKeepsItsOwnSizeWhenTheOfferIsTooSmall()
    {
        auto* f = form();
        const QSize before = f->PellaversoX1->size();
        f->PellaversoX1->setWidth(10);
        // The whole size is compared, so a refused width must not disturb the height either.
        QCOMPARE(f->PellaversoX1->size(), before);
    }

    void theControlsEventsReachTheWrapper()
    {
        auto* f = form();
        QTest::mouseClick(f->ToolButton5, Qt::LeftButton);
        QWidget* window = f->PellamarkX1->controlWindow();
        QVERIFY(window);
        // The spies are set up after the page is shown, so they count just the input sent below.
        QSignalSpy clicks(f->PellamarkX1, &lv::OleControl::OnClick);
        QSignalSpy doubles(f->PellamarkX1, &lv::OleControl::OnDblClick);
        QSignalSpy keys(f->PellamarkX1, &lv::OleControl::OnKeyPress);
        const QPoint corner = window->rect().bottomRight() - QPoint(3, 3);
        QTest::mouseClick(window, Qt::LeftButton, {}, corner);
        QTest::mouseDClick(window, Qt::LeftButton, {}, corner);
        QTest::keyClick(window, Qt::Key_A);
        // A lower bound, because the simulated double click brings presses and releases of its own
        // that may count as further clicks.
        QVERIFY(clicks.count() >= 1);
        QCOMPARE(doubles.count(), 1);
        QCOMPARE(keys.count(), 1);
        QTest::mouseClick(f->ToolButton4, Qt::LeftButton);
    }

    void theAddressBankKeepsItsAddresses()
    {
        auto* f = form();
        QTest::mouseClick(f->ToolButton5, Qt::LeftButton);
        QWidget* window = f->PellamarkX1->controlWindow();
        auto* edit = window->findChild<QLineEdit*>(QStringLiteral("AddressEdit"));
        QVERIFY(edit);
        edit->setText(QStringLiteral("https://example.org/"));
        QTest::keyClick(edit, Qt::Key_Return);
        // Opened after the key press, so it shows what reached the file and not what the control
        // holds in memory. Each entry is a list of fields; an address is an entry with a single
        // field.
        pella::EntryStore store(QStringLiteral("pellamark.txt"));
        QVERIFY(store.entries().contains(QStringList{QStringLiteral("https://example.org/")}));
        QTest::mouseClick(f->ToolButton4, Qt::LeftButton);
    }

    void enterInAHostedControlIsTheControls()
    {
        // The main window turns Enter into Tab for its own controls only.
        auto* f = form();
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f));
        QTest::mouseClick(f->ToolButton5, Qt::LeftButton);
        QWidget* window = f->PellamarkX1->controlWindow();
        auto* edit = window->findChild<QLineEdit*>(QStringLiteral("AddressEdit"));
        auto* list = window->findChild<QListWidget*>(QStringLiteral("AddressList"));
        edit->setFocus();
        QCOMPARE(QApplication::focusWidget(), edit);
        edit->setText(QStringLiteral("https://example.com/enter"));
        // Sent to whatever has the focus, as a real key would be. If the window turned Enter into
        // Tab here, the focus would leave the edit and the address would not be added.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), edit);
        QVERIFY(!list->findItems(QStringLiteral("https://example.com/enter"), Qt::MatchExactly).isEmpty());
        QTest::mouseClick(f->ToolButton4, Qt::LeftButton);
    }

    void onlyWebAddressesAreOpened_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << QStringLiteral("https://example.org/a") << true;
        QTest::newRow("bare host") << QStringLiteral("example.org/b") << true;
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << false;
        QTest::newRow("absolute path") << QStringLiteral("/usr/bin/xterm") << false;
    }
    void onlyWebAddressesAreOpened()
    {
        QFETCH(QString, address);
        QFETCH(bool, opened);
        UrlCatcher catcher;
        // The file scheme is caught too, so a file address that slipped through would be recorded
        // here instead of opening something on the machine running the test.
        for (const char* scheme : {"http", "https", "file"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), &catcher, "open");
        // Declared after the catcher and so run before it is destroyed, on early returns too; no
        // handler is left pointing to a dead object.
        auto restore = qScopeGuard([]() {
            for (const char* scheme : {"http", "https", "file"})
                QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
        });

        auto* f = form();
        QTest::mouseClick(f->ToolButton5, Qt::LeftButton);
        QWidget* window = f->PellamarkX1->controlWindow();
        auto* list = window->findChild<QListWidget*>(QStringLiteral("AddressList"));
        list->addItem(address);
        list->setCurrentRow(list->count() - 1);
        std::shared_ptr<lvtest::SeenDialog> seen;
        // Has to be set up before the click: a modal dialog runs its own event loop inside
        // mouseClick(), which does not return until the dialog is answered. For addresses that
        // open, seen stays null and is not used.
        if (!opened)
            seen = lvtest::pressOnModal(QStringLiteral("OK"));
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("OpenButton")), Qt::LeftButton);
        if (opened) {
            // The bare host counts here as well, although handlers are chosen by scheme, so the
            // control must have added one to the address.
            QCOMPARE(catcher.urls.size(), 1);
        } else {
            QTRY_VERIFY(seen->seen);
            QCOMPARE(seen->objectName, QStringLiteral("PellaNotAWebAddress"));
            QVERIFY(catcher.urls.isEmpty());
        }
        // takeItem() hands the row to the caller, who must delete it. If a check fails earlier,
        // cleanup() discards the whole window and the row with it.
        delete list->takeItem(list->count() - 1);
        QTest::mouseClick(f->ToolButton4, Qt::LeftButton);
    }

    void gitTellsWhenNoBrowserStarts()
    {
        // No browser anywhere: an empty search path, no $BROWSER.
        QTemporaryDir nothing;
        const QByteArray path = qgetenv("PATH");
        const QByteArray browser = qgetenv("BROWSER");
        qputenv("PATH", nothing.path().toUtf8());
        qunsetenv("BROWSER");
        // The environment belongs to the whole process, so it is put back on every way out.
        // BROWSER is set again only if it had a value; otherwise it stays unset.
        auto restore = qScopeGuard([&]() {
            qputenv("PATH", path);
            if (!browser.isNull())
                qputenv("BROWSER", browser);
        });
        auto* f = form();
        QTest::mouseClick(f->ToolButton5, Qt::LeftButton);
        QWidget* window = f->PellamarkX1->controlWindow();
        auto* list = window->findChild<QListWidget*>(QStringLiteral("AddressList"));
        list->addItem(QStringLiteral("https://example.org/nowhere"));
        list->setCurrentRow(list->count() - 1);
        auto seen = lvtest::pressOnModal(QStringLiteral("OK"));
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("OpenButton")), Qt::LeftButton);
        QTRY_VERIFY(seen->seen);
        QCOMPARE(seen->objectName, QStringLiteral("PellaNoBrowser"));
        // The message must name the address, so that the user can still copy it.
        QVERIFY(seen->text.contains(QStringLiteral("https://example.org/nowhere")));
        delete list->takeItem(list->count() - 1);
        QTest::mouseClick(f->ToolButton4, Qt::LeftButton);
    }

    void anAddressThatCannotBeKeptIsReported()
    {
        auto* f = form();
        QTest::mouseClick(f->ToolButton5, Qt::LeftButton);
        QWidget* window = f->PellamarkX1->controlWindow();
        // A file where the controls' folder belongs: nothing can be written.
        const QString folder =
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Pella");
        // Lists saved by earlier tests go with the folder. The folder has to be gone before a file
        // can take its name.
        QVERIFY(QDir(folder).removeRecursively());
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // Removes the blocking file on every way out; otherwise no later save could succeed.
        auto restore = qScopeGuard([&]() { QFile::remove(folder); });

        auto* edit = window->findChild<QLineEdit*>(QStringLiteral("AddressEdit"));
        edit->setText(QStringLiteral("https://example.net/"));
        auto seen = lvtest::pressOnModal(QStringLiteral("OK"));
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_VERIFY(seen->seen);
        QCOMPARE(seen->objectName, QStringLiteral("PellaSaveFailure"));
        QVERIFY(seen->text.contains(QStringLiteral("pellamark.txt")));
        auto* list = window->findChild<QListWidget*>(QStringLiteral("AddressList"));
        // The failed save does not take the address from the list on screen.
        QVERIFY(!list->findItems(QStringLiteral("https://example.net/"), Qt::MatchExactly).isEmpty());
        QTest::mouseClick(f->ToolButton4, Qt::LeftButton);
    }

    // Creating the window must already fail when a class is missing from the registry, not the
    // first showing of a page. The file written here has the section but no classes in it.
    void anUnregisteredControlFailsTheWindowsCreation()
    {
        m_form.reset();
        QTemporaryDir dir;
        const QString registry = dir.filePath(QStringLiteral("components.ini"));
        QFile file(registry);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Classes]\n");
        file.close();
        lv::ComponentRegistry::instance().setFile(registry);
        QString text;
        // If nothing is thrown, text stays empty and the comparison below fails.
        try {
            TForm3 window;
        } catch (const lv::EOleSysError& e) {
            text = e.message();
        }
        // Done before the comparison, because a failing QCOMPARE returns at once and would leave
        // the tests that follow with this registry.
        lv::ComponentRegistry::instance().setFile(QString());
        QCOMPARE(text, QStringLiteral("Class not registered"));
    }

    void aFailingControlReachesTheDefaultErrorDisplay_data()
    {
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<QString>("text");
        QTest::newRow("state refused") << QByteArray("state") << QStringLiteral("Stream read error.");
        QTest::newRow("not in place") << QByteArray("activation") << QStringLiteral("OLE control activation failed.");
    }
    void aFailingControlReachesTheDefaultErrorDisplay()
    {
        QFETCH(QByteArray, mode);
        QFETCH(QString, text);
        m_form.reset();
        // Set before the window is built, so the mode is in place whenever the control comes to be
        // loaded.
        qputenv("LORVESSA_FAILING_CONTROL", mode);
        QTemporaryDir dir;
        const QString registry = dir.filePath(QStringLiteral("components.ini"));
        QFile file(registry);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A full copy of the real registry is used, so the other two controls still load; only one
        // entry is exchanged.
        QByteArray entries = lvtest::registryWithAbsolutePaths(lv::ComponentRegistry::defaultFile());
        QVERIFY(!entries.isEmpty());
        // The search below compares bytes, so the id must be spelled as in the file: braces and
        // capital letters.
        const QByteArray id = TPellaglosX::classId.toString(QUuid::WithBraces).toUpper().toUtf8();
        const qsizetype at = entries.indexOf(id);
        QVERIFY(at >= 0);
        // Replaces the entry from its id up to the line's end, leaving the newline and all other
        // entries as they were.
        entries.replace(at, entries.indexOf('\n', at) - at, id + '=' + QByteArray(FAILING_CONTROL));
        file.write(entries);
        file.close();
        lv::ComponentRegistry::instance().setFile(registry);
        auto restore = qScopeGuard([]() {
            lv::ComponentRegistry::instance().setFile(QString());
            qunsetenv("LORVESSA_FAILING_CONTROL");
        });

        // Creation succeeds even with the failing control; the error comes only when its page is
        // shown.
        auto* f = form();
        auto seen = lvtest::pressOnModal(QStringLiteral("OK"));
        QTest::mouseClick(f->ToolButton10, Qt::LeftButton);
        QTRY_VERIFY(seen->seen);
        QCOMPARE(seen->objectName, QStringLiteral("ErrorDisplay"));
        QCOMPARE(seen->text, text);
        // The program goes on, on the page that was asked for, which stays empty.
        QCOMPARE(f->PageControl1->currentWidget(), f->TabSheet4);
        QVERIFY(f->ToolButton10->isChecked());
        QVERIFY(f->PellaglosX1->activationFailed());
        QVERIFY(!f->PellaglosX1->isInPlaceActive());
        QTest::mouseClick(f->ToolButton4, Qt::LeftButton);
        // A second visit must still reach the page. No answer to a dialog is prepared for it, as
        // the failure is expected to be reported once.
        QTest::mouseClick(f->ToolButton10, Qt::LeftButton);
        QCOMPARE(f->PageControl1->currentWidget(), f->TabSheet4);
        // This window was built with the exchanged registry, so it is closed and a later form()
        // builds one with the real controls.
        m_form.reset();
    }
};

QTEST_MAIN(TestPages)
#include "tst_pages.moc"
