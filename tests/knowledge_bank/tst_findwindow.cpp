/*
 * Drives the find window and its address grid over a small table of four web addresses and checks
 * layout, record tracking, painting and lifetime. Before each test the table is built afresh;
 * afterwards the windows go first and the bank last. Most tests call a helper that opens the main
 * window and then the find window, because the grid takes its data source from the main window's
 * global pointer. Painting is checked by grabbing the grid's viewport into an image and comparing
 * single pixels with palette colours, so exact colours matter. One test creates all the windows
 * through the program's creation list instead, with an application object of its own.
 */
#include "BankFixture.h"
#include "MainWindow.h"

#include "knowledge_bank/AdresU.h"
#include "app/CreationList.h"
#include "knowledge_bank/Unit1.h"

#include "db/DataSource.h"
#include "db/Field.h"
#include "db/Table.h"
#include "dbui/DBGrid.h"
#include "ui/Application.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <memory>

using namespace lvtest;

namespace {

// Background expected on cells whose record number is even. It is compared exactly, so a one-step
// change of shade in the grid's painting makes the tests fail.
const QColor stripe(210, 210, 255);

// The tests count on this order: the address at index i is record i + 1 and grid row i. The second
// entry has letters outside ASCII, so it also shows that such text survives the way through the
// table. An entry must not contain an apostrophe, as init() puts the text between SQL quotes as it
// stands.
const QStringList addresses = {QStringLiteral("https://www.debian.org"), QStringLiteral("https://örnek.com.tr/şehir"),
                               QStringLiteral("https://www.qt.io"), QStringLiteral("https://ilk.gov.tr")};

// The colour in the middle of the right part of a row's cell, clear of its text.
QColor rowColour(lv::DBGrid* grid, const QImage& image, int row)
{
    // visualRect() answers in viewport coordinates. They serve as image coordinates because the
    // image is a grab of that same viewport, which holds at a device pixel ratio of 1.
    const QRect cell = grid->visualRect(grid->model()->index(row, 0));
    // The sample lies 4 pixels inside the cell or the viewport, whichever ends first, so a column
    // wider than the visible area is still read at a painted spot.
    const int x = qMin(cell.right() - 4, grid->viewport()->width() - 4);
    return QColor(image.pixel(x, cell.center().y()));
}

// How many pixels of a cell's top edge have the colour; the focus rectangle runs along it.
int topEdgePixels(lv::DBGrid* grid, const QImage& image, int row, const QColor& colour)
{
    const QRect cell = grid->visualRect(grid->model()->index(row, 0));
    int count = 0;
    // The right end is clamped to the last image column, because pixel() must not be asked for a
    // position outside the image.
    for (int x = cell.left(); x <= qMin(cell.right(), image.width() - 1); ++x)
        count += QColor(image.pixel(x, cell.top())) == colour ? 1 : 0;
    return count;
}

// Looks for an exact match and stops at the first one. Blended shades at the edges of smoothed
// letters do not count; a single pixel of the pure colour is enough.
bool holdsColour(const QImage& image, const QColor& colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (QColor(image.pixel(x, y)) == colour)
                return true;
    return false;
}

} // namespace

class TestFindWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<lv::Application> m_app;
    // Lives from init() to cleanup(), so every test starts with the same four records whatever the
    // one before inserted or moved.
    std::unique_ptr<Bank> m_bank;
    lvfixture::MainWindow m_form;
    // Null until open() runs. Tests that build their window in another way leave it null, and
    // cells() must not be called in them.
    std::unique_ptr<TBulfrm> m_find;

    // The main window first, then the find window that refers to it.
    TBulfrm* open()
    {
        m_form.open(lvfixture::MainWindow::Wait::Exposed);
        m_find = std::make_unique<TBulfrm>();
        // The pointer is borrowed: m_find keeps ownership and cleanup() deletes the window.
        return m_find.get();
    }

    // Nothing of the program shows the window; the tests do, to look at it.
    TBulfrm* openShown()
    {
        TBulfrm* w = open();
        w->show();
        w->activateWindow();
        // A window that does not become active gives a warning and not a failure, so tests that
        // need no focus can still pass. Those that do need it wait for it themselves with the QTRY
        // macros.
        if (!QTest::qWaitForWindowActive(w))
            qWarning("find window not active");
        return w;
    }

    // Grabs the viewport alone, so the title row and the indicator column are not in the image and
    // row 0 begins at its top. The grab paints at once, without waiting for the event loop.
    QImage cells() const { return m_find->DBGrid1->viewport()->grab().toImage(); }

private Q_SLOTS:
    void initTestCase()
    {
        // One application object serves the whole run; only the creation list test takes it away
        // for a while and puts a new one back.
        m_app = std::make_unique<lv::Application>();
        m_app->setTitle(QStringLiteral("My Lorvessa"));
    }
    void init()
    {
        m_bank = std::make_unique<Bank>();
        QString sql;
        // Builds one INSERT per address, each ended by a semicolon, and runs them together in a
        // single exec() call.
        for (const QString& url : addresses)
            sql += QStringLiteral("INSERT INTO URL VALUES ('%1');").arg(url);
        m_bank->exec(QStringLiteral("URL.DB"), sql);
    }
    void cleanup()
    {
        // The order matters: the find window refers to the main window's data source, so it goes
        // before the main window, and the bank goes after both, once no window works on its table.
        m_find.reset();
        m_form.reset();
        // Cleared so that a later test cannot find a pointer to a main window that is already
        // gone.
        Form3 = nullptr;
        m_bank.reset();
    }

    void windowSettings()
    {
        TBulfrm* w = open();
        QCOMPARE(w->objectName(), QStringLiteral("Bulfrm"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Bul"));
        // open() shows the main window but not this one, so the find window must still be hidden
        // here.
        QVERIFY(!w->isVisible());
        QVERIFY(w->isWindow());
        // Size, minimum and maximum are all 217 by 217, which together keep the user from resizing
        // the window.
        QCOMPARE(w->size(), QSize(217, 217));
        QCOMPARE(w->minimumSize(), QSize(217, 217));
        QCOMPARE(w->maximumSize(), QSize(217, 217));
        QCOMPARE(w->pos(), QPoint(521, 144));
        const Qt::WindowFlags flags = w->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(w->backgroundRole(), QPalette::Button);
        QCOMPARE(w->font().family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(w->font().pixelSize(), 11);
    }

    void controls()
    {
        TBulfrm* w = open();
        QCOMPARE(w->DBGrid1->geometry(), QRect(8, 26, 201, 183));
        QCOMPARE(w->DBGrid1->font().family(), QStringLiteral("Verdana"));
        QCOMPARE(w->DBGrid1->font().pixelSize(), 11);
        QCOMPARE(w->DBGrid1->titleFont().family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(w->DBGrid1->titleFont().pixelSize(), 11);
        QCOMPARE(w->DBGrid1->columns().size(), 1);
        QCOMPARE(w->DBGrid1->columns().first().fieldName, QStringLiteral("URL"));
        QCOMPARE(w->DBGrid1->horizontalHeader()->sectionSize(0), 167);
        QCOMPARE(w->DBGrid1->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("URL"));
        // isVisibleTo() is used because the window itself is hidden: isVisible() would be false
        // for its children, while this asks whether they would appear once the window is shown.
        QVERIFY(w->DBGrid1->horizontalHeader()->isVisibleTo(w));
        QVERIFY(w->DBGrid1->verticalHeader()->isVisibleTo(w));
        QVERIFY(w->DBGrid1->confirmDelete());

        QCOMPARE(w->Edit1->geometry(), QRect(8, 4, 202, 21));
        QVERIFY(w->Edit1->text().isEmpty());
        QCOMPARE(w->Edit1->font().family(), QStringLiteral("Verdana"));
        QCOMPARE(w->Edit1->font().pixelSize(), 11);
        QCOMPARE(w->Edit1->palette().color(QPalette::Base), QColor(0, 0, 64));
        QCOMPARE(w->Edit1->palette().color(QPalette::Text), QColor(223, 223, 255));
    }

    void theEditBoxIsNavyWithLavenderText()
    {
        TBulfrm* w = openShown();
        w->Edit1->setText(QStringLiteral("İlk"));
        const QImage image = w->Edit1->grab().toImage();
        // Taken at half height, 6 pixels from the right edge, where the three letters do not
        // reach, so the plain background is read.
        QCOMPARE(QColor(image.pixel(image.width() - 6, image.height() / 2)), QColor(0, 0, 64));
        // The text is smoothed into the navy, so its lightest pixel comes near the lavender.
        const QImage inside = image.copy(image.rect().adjusted(3, 3, -3, -3));
        // The search starts from the background colour, so if no text were painted the result
        // would stay navy and the check on red would fail: 0 is 223 away from 223. The 3 pixels
        // cut off on each side keep the frame out.
        QColor lightest(0, 0, 64);
        for (int y = 0; y < inside.height(); ++y)
            for (int x = 0; x < inside.width(); ++x)
                if (QColor(inside.pixel(x, y)).lightness() > lightest.lightness())
                    lightest = QColor(inside.pixel(x, y));
        // Smoothing may leave even the lightest pixel short of the full colour, hence the
        // tolerance. The test that blue exceeds red keeps the tint in play: pure white, 255 in
        // each part, would pass the other limits but fails this one.
        QVERIFY2(qAbs(lightest.red() - 223) <= 40 && qAbs(lightest.green() - 223) <= 40 && lightest.blue() >= 215 &&
                     lightest.blue() > lightest.red(),
                 qPrintable(lightest.name()));
    }

    void tabOrderGridThenEdit()
    {
        TBulfrm* w = openShown();
        w->DBGrid1->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), w->DBGrid1);
        // The grid takes Tab for its cells; Ctrl+Tab leaves it.
        QTest::keyClick(w->DBGrid1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->DBGrid1);
        // From the grid Ctrl+Tab goes to the edit box, and from there a plain Tab comes back, so
        // the two controls form a closed ring.
        QTest::keyClick(w->DBGrid1, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), w->Edit1);
        QTest::keyClick(w->Edit1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->DBGrid1);
    }

    void gridShowsTheMainWindowsWebAddressTable()
    {
        TBulfrm* w = open();
        // The grid shares the main window's own table object and not a copy, which is why moving
        // either one below moves the other.
        QCOMPARE(w->DBGrid1->dataSource(), Form3->DataSource2);
        QCOMPARE(w->DBGrid1->dataSet(), Form3->Table1);
        QCOMPARE(w->DBGrid1->model()->rowCount(), addresses.size());
        for (int row = 0; row < addresses.size(); ++row)
            QCOMPARE(w->DBGrid1->model()->index(row, 0).data().toString(), addresses.at(row));
        // It follows the table's current record both ways.
        Form3->Table1->setRecNo(3);
        // Record numbers count from 1 and grid rows from 0: record 3 is row 2, and choosing row 1
        // makes record 2 current, whose address is at index 1 of the list.
        QCOMPARE(w->DBGrid1->currentIndex().row(), 2);
        w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(1, 0));
        QCOMPARE(Form3->Table1->recNo(), 2);
        QCOMPARE(Form3->Table1->fieldByName(QStringLiteral("URL"))->asString(), addresses.at(1));
    }

    void withoutTheMainWindowTheGridStaysEmpty()
    {
        // The constructor is made to run with no main window, so the grid gets no data source. The
        // window is local and m_find stays null, which leaves cleanup() nothing to free.
        Form3 = nullptr;
        TBulfrm w;
        QCOMPARE(w.DBGrid1->dataSource(), nullptr);
        QCOMPARE(w.DBGrid1->model()->rowCount(), 0);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Forces a paint with no data source behind the grid, so the drawing code runs through
        // that case too.
        w.grab();
    }

    void stripingByTheRecordNumber_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("focused");
        // Four current records times two focus states give eight runs, so each row is looked at
        // both as the current one and as one of the others.
        for (int current : {1, 2, 3, 4})
            for (bool focused : {false, true})
                QTest::addRow("record %d is current%s", current, focused ? ", grid focused" : "") << current << focused;
    }
    void stripingByTheRecordNumber()
    {
        QFETCH(int, current);
        QFETCH(bool, focused);
        TBulfrm* w = openShown();
        lv::DBGrid* grid = w->DBGrid1;
        if (focused) {
            grid->setFocus();
            QTRY_VERIFY(grid->hasFocus());
        } else {
            // The focus is moved to the edit box on purpose, because after activation the grid
            // might hold it.
            w->Edit1->setFocus();
            QTRY_VERIFY(!grid->hasFocus());
        }
        Form3->Table1->setRecNo(current);
        const QColor window = grid->palette().color(QPalette::Base);
        const QColor text = grid->palette().color(QPalette::Text);
        const QImage image = cells();
        for (int row = 0; row < addresses.size(); ++row) {
            // Record row + 1: the first in the window colour, the second striped.
            const QColor expected = (row + 1) % 2 == 0 ? stripe : window;
            QCOMPARE(rowColour(grid, image, row), expected);
            // Rows other than the current one must have no pixel of the text colour along the top
            // edge, with or without focus.
            if (row + 1 != current)
                QCOMPARE(topEdgePixels(grid, image, row, text), 0);
        }
        // The current cell has its row's colour, never the highlight; the grid's
        // dotted focus rectangle marks it only while the grid has the focus.
        QVERIFY(rowColour(grid, image, current - 1) != grid->palette().color(QPalette::Highlight));
        // The focus rectangle is dotted and leaves gaps, so the number of pixels depends on the
        // cell's width and the pattern. More than 10 is enough to prove the line is there; without
        // focus the count must be exactly 0.
        const int dots = topEdgePixels(grid, image, current - 1, text);
        if (focused)
            QVERIFY2(dots > 10, qPrintable(QString::number(dots)));
        else
            QCOMPARE(dots, 0);
    }

    void theCellsTextIsDrawnInTheWindowTextColour()
    {
        TBulfrm* w = openShown();
        lv::DBGrid* grid = w->DBGrid1;
        const QImage image = cells();
        const QColor text = grid->palette().color(QPalette::Text);
        // Row 0 is plain and row 1 striped, so the text colour is checked on both backgrounds.
        for (int row : {0, 1}) {
            // One pixel is cut off on each side because the focus rectangle runs along the edge in
            // the same text colour and would otherwise pass for text.
            const QRect cell = grid->visualRect(grid->model()->index(row, 0)).adjusted(1, 1, -1, -1);
            QVERIFY(holdsColour(image.copy(cell), text));
        }
    }

    void aRowBeingInsertedIsPlain()
    {
        TBulfrm* w = openShown();
        lv::DBGrid* grid = w->DBGrid1;
        Form3->Table1->setRecNo(2);
        // The pending record has no number and recNo() is -1. The rows then hold record 1, the new
        // one, then 2, 3 and 4, so the stripes fall on rows 2 and 4. Colouring by row index would
        // stripe rows 1 and 3 instead.
        Form3->Table1->insert();
        QCOMPARE(Form3->Table1->recNo(), -1);
        const QColor window = grid->palette().color(QPalette::Base);
        const QImage image = cells();
        QCOMPARE(grid->model()->rowCount(), addresses.size() + 1);
        // The new row comes before the second record; the others keep their numbers' colours.
        QCOMPARE(rowColour(grid, image, 0), window);
        QCOMPARE(rowColour(grid, image, 1), window);
        QCOMPARE(rowColour(grid, image, 2), stripe);
        QCOMPARE(rowColour(grid, image, 3), window);
        QCOMPARE(rowColour(grid, image, 4), stripe);
        // Drops the pending record, so the table is back in browse state before the windows are
        // closed.
        Form3->Table1->cancel();
    }

    void titleRowAndIndicatorKeepTheGridsPainting()
    {
        TBulfrm* w = openShown();
        lv::DBGrid* grid = w->DBGrid1;
        QList<int> columns;
        connect(grid, &lv::DBGrid::drawColumnCell, this,
                [&](QPainter*, const QRect&, int column, lv::Field*, lv::GridDrawStates) { columns << column; });
        // The three grabs paint the cells, the title row and the indicator column in turn. With
        // one column and four records the signal must come exactly four times, so a call made for
        // either header would break the count.
        grid->viewport()->grab();
        grid->horizontalHeader()->viewport()->grab();
        grid->verticalHeader()->viewport()->grab();
        QCOMPARE(columns.size(), addresses.size());
        QVERIFY(!columns.contains(-1));
        QVERIFY(!holdsColour(grid->horizontalHeader()->grab().toImage(), stripe));
        QVERIFY(!holdsColour(grid->verticalHeader()->grab().toImage(), stripe));
    }

    void typingIntoTheEditChangesNothing()
    {
        TBulfrm* w = openShown();
        Form3->Table1->setRecNo(3);
        w->Edit1->setFocus();
        QTRY_VERIFY(w->Edit1->hasFocus());
        // The edit box already has the focus here, so no focus rectangle is in either image and a
        // difference could come only from the typing.
        const QImage before = cells();
        QTest::keyClicks(w->Edit1, QStringLiteral("debian"));
        // Return must not act as a search or open a message: the record, the grid and the table's
        // state are compared afterwards, and no modal window may be open.
        QTest::keyClick(w->Edit1, Qt::Key_Return);
        QCOMPARE(w->Edit1->text(), QStringLiteral("debian"));
        QCOMPARE(Form3->Table1->recNo(), 3);
        QCOMPARE(Form3->Table1->state(), lv::DataSetState::Browse);
        QCOMPARE(Form3->Table1->recordCount(), addresses.size());
        QCOMPARE(w->DBGrid1->currentIndex().row(), 2);
        QCOMPARE(cells(), before);
        QVERIFY(w->isVisible());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    void createdHiddenInItsPlaceOfTheCreationList()
    {
        QStringList names;
        for (const CreationEntry& entry : creationList())
            names << QString::fromLatin1(entry.name);
        // indexOf() gives -1 for a name not in the list and 0 for the first place, so a result
        // above 0 shows that the window is listed and comes after the main window.
        const qsizetype at = names.indexOf(QStringLiteral("Bulfrm"));
        QVERIFY(at > 0);
        QCOMPARE(names.first(), QStringLiteral("Form3"));
        for (const char* before : {"QRetiket", "QRListForm"})
            QVERIFY(names.indexOf(QString::fromLatin1(before)) < at);
        // This name may be absent, which gives -1; if it is listed, it has to come later than the
        // find window.
        const qsizetype after = names.indexOf(QStringLiteral("anifrm"));
        QVERIFY(after < 0 || after > at);

        // The shared application object is released first, so that the local one below is the only
        // one while the windows are created.
        m_app.reset();
        {
            lv::Application app;
            app.setTitle(QStringLiteral("My Lorvessa"));
            // Runs the entries in list order. The main window comes first, and the find window's
            // constructor depends on that to find its data source.
            for (const CreationEntry& entry : creationList())
                entry.create(app);
            QVERIFY(Bulfrm);
            QVERIFY(!Bulfrm->isVisible());
            QCOMPARE(app.mainForm(), Form3);
            const QList<QWidget*> owned = app.ownedWindows();
            QVERIFY(owned.indexOf(Bulfrm) > owned.indexOf(Form3));
            QCOMPARE(Bulfrm->DBGrid1->dataSource(), Form3->DataSource2);
            QCOMPARE(Bulfrm->DBGrid1->model()->rowCount(), addresses.size());

            // The exit frees the find window before the main window it refers to.
            QStringList freed;
            // The slots note the order in which the two objects are destroyed. The list they write
            // to is local, so destroyForms() has to run inside this scope.
            connect(Bulfrm, &QObject::destroyed, this, [&]() { freed << QStringLiteral("Bulfrm"); });
            connect(Form3, &QObject::destroyed, this, [&]() { freed << QStringLiteral("Form3"); });
            app.destroyForms();
            QCOMPARE(freed, QStringList({QStringLiteral("Bulfrm"), QStringLiteral("Form3")}));
            QCOMPARE(Bulfrm, nullptr);
            // Bulfrm is already null after destroyForms(), as just checked, but Form3 is cleared
            // by hand here.
            Form3 = nullptr;
        }
        // Puts a shared application object back, with the same title, for the tests that run after
        // this one.
        m_app = std::make_unique<lv::Application>();
        m_app->setTitle(QStringLiteral("My Lorvessa"));
    }

    void grabForTheRecord()
    {
        const QString dir = qEnvironmentVariable("LORVESSA_SCREENSHOT_DIR");
        // Skipped in ordinary runs; the picture is written only when the variable names a folder.
        if (dir.isEmpty())
            QSKIP("LORVESSA_SCREENSHOT_DIR not set");
        TBulfrm* w = openShown();
        w->DBGrid1->setFocus();
        Form3->Table1->setRecNo(2);
        w->Edit1->setText(QStringLiteral("örnek"));
        // Gives pending focus and paint events 200 milliseconds to settle before the picture is
        // taken.
        QTest::qWait(200);
        QVERIFY(w->grab().save(dir + QStringLiteral("/findwindow.png")));
    }
};

// QTEST_MAIN creates the QApplication before the test object, so the windows made in the slots
// have one to run under.
QTEST_MAIN(TestFindWindow)
#include "tst_findwindow.moc"
