/*
 * Drives a grid over a stored notes table with keys, clicks and direct calls, and checks that the
 * grid's current cell, the query's record and state, and the table's rows stay in step. Each test
 * builds a Setup, whose model tester watches the signals of the grid's model throughout. Record
 * numbers start at 1 and display rows at 0; a row being inserted has record number -1 but does
 * take a display row, so later rows shift down by one until it is posted or cancelled. Tests of
 * painting hook the cell drawing signal, and those that raise a dialog arrange its answer
 * beforehand.
 */
#include "DbuiFixture.h"
#include "ModalAnswer.h"

#include "dbui/DBGrid.h"
#include "dbui/DataSetModel.h"

#include "db/Field.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

using namespace lvtest;

namespace {

// The number is padded to two digits, so 3 gives "Topic 03" and 12 gives "Topic 12"; zero rows
// give an empty list and so an empty table.
QStringList topics(int n)
{
    QStringList out;
    for (int i = 1; i <= n; ++i)
        out << QStringLiteral("Topic %1").arg(i, 2, 10, QLatin1Char('0'));
    return out;
}

// Types as a user does: each key goes to the widget that has the focus (the
// cell editor once the first key opened it).
void typeText(QWidget* start, const QString& text)
{
    for (QChar ch : text) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : start;
        // keyClick() takes a plain char, so the text must stay within Latin-1; toLatin1() gives 0
        // for other characters.
        QTest::keyClick(target, ch.toLatin1());
    }
}

} // namespace

class TestDBGrid : public QObject
{
    Q_OBJECT

private:
    struct Setup
    {
        // The grid gets its source, its column and the model tester before the query opens, so the
        // arrival of the rows is tested too. The focus is set last, once the window is active,
        // because typeText() and the key tests depend on it.
        explicit Setup(int rows = 3, bool live = true) : notes(topics(rows), live)
        {
            window.resize(400, 300);
            grid = new lv::DBGrid(&window);
            grid->setObjectName(QStringLiteral("DBGrid2"));
            grid->setGeometry(0, 0, 300, 240);
            other = new QLineEdit(&window);
            other->setGeometry(0, 250, 200, 24);
            grid->setDataSource(notes.source.get());
            grid->addColumn(QStringLiteral("Question"), QStringLiteral("Konular"), 220);
            // In QtTest mode a broken model rule, such as a row count that does not match the
            // announced inserts, fails the running test by itself.
            tester = std::make_unique<QAbstractItemModelTester>(grid->dataSetModel(),
                                                                QAbstractItemModelTester::FailureReportingMode::QtTest);
            notes.query->open();
            window.show();
            // Without a window manager the window takes the focus only when activated.
            window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&window));
            grid->setFocus();
        }
        lv::Query& q() { return *notes.query; }
        QString topic() { return q().fieldByName(QStringLiteral("Question"))->asString(); }
        // visualRect() answers in viewport coordinates, so clicks at this point must go to
        // grid->viewport(). The row is a display row and counts a row being inserted.
        QPoint cellCentre(int row) { return grid->visualRect(grid->model()->index(row, 0)).center(); }
        // Destruction runs from the last member to the first: the tester goes while its model
        // still exists, then the window with the grid, and the query and source last.
        NotesQuery notes;
        QWidget window;
        lv::DBGrid* grid = nullptr;
        QLineEdit* other = nullptr;
        std::unique_ptr<QAbstractItemModelTester> tester;
    };

private Q_SLOTS:
    void showsTheColumnAndFollowsTheDataSet()
    {
        Setup s;
        QAbstractItemModel* m = s.grid->model();
        QCOMPARE(m->rowCount(), 3);
        QCOMPARE(m->columnCount(), 1);
        QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Konular"));
        QCOMPARE(s.grid->horizontalHeader()->sectionSize(0), 220);
        QCOMPARE(m->index(1, 0).data().toString(), QStringLiteral("Topic 02"));
        QCOMPARE(s.grid->currentIndex().row(), 0);
        s.q().last();
        QCOMPARE(s.grid->currentIndex().row(), 2);
        s.q().close();
        QCOMPARE(m->rowCount(), 0);
        s.q().open();
        QCOMPARE(m->rowCount(), 3);
        // The column was defined on the grid, not by the result, so its width must survive the
        // close and reopen.
        QCOMPARE(s.grid->horizontalHeader()->sectionSize(0), 220);
    }

    // Every change of the rows keeps the model consistent (the tester checks each signal).
    void modelFollowsInsertsPostsCancelsAndDeletes()
    {
        Setup s;
        QAbstractItemModel* m = s.grid->model();
        s.q().next();
        // The new row takes the place of the current one: it sits at display row 1 and pushes
        // Topic 02 down to row 2 until the cancel. An append goes to the end instead, to row 3.
        s.q().insert();
        QCOMPARE(m->rowCount(), 4);
        QCOMPARE(s.grid->currentIndex().row(), 1);
        s.q().cancel();
        QCOMPARE(m->rowCount(), 3);
        QCOMPARE(m->index(1, 0).data().toString(), QStringLiteral("Topic 02"));
        s.q().append();
        QCOMPARE(m->rowCount(), 4);
        QCOMPARE(s.grid->currentIndex().row(), 3);
        // The model must show the field's value right away, before the post. The post then turns
        // the pending row into a stored one and the count stays 4.
        s.q().fieldByName(QStringLiteral("Question"))->setAsString(QStringLiteral("New"));
        QCOMPARE(m->index(3, 0).data().toString(), QStringLiteral("New"));
        s.q().post();
        QCOMPARE(m->rowCount(), 4);
        s.q().first();
        // Deleting the first row makes Topic 02 the first, and the refresh that follows must keep
        // the position on it instead of losing the current row.
        s.q().deleteRecord();
        QCOMPARE(m->rowCount(), 3);
        QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("Topic 02"));
        s.q().refresh();
        QCOMPARE(m->rowCount(), 3);
        QCOMPARE(s.q().recNo(), 1);
        QCOMPARE(s.grid->currentIndex().row(), 0);
        s.q().edit();
        s.q().fieldByName(QStringLiteral("Question"))->setAsString(QStringLiteral("Changed"));
        QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("Changed"));
        s.q().cancel();
        QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("Topic 02"));
    }

    void everyDataCellIsPaintedWithItsRowCurrent()
    {
        Setup s;
        s.q().next();
        s.q().insert(); // the new row sits at display row 1
        QList<QPair<int, QString>> seen;
        // The handler reads the query and not the model, so it gets the right values only if the
        // grid makes each row current while that row's cell is drawn.
        connect(s.grid, &lv::DBGrid::drawColumnCell, s.grid,
                [&](QPainter*, const QRect&, int column, lv::Field* field, lv::GridDrawStates) {
                    QCOMPARE(column, 0);
                    QVERIFY(field);
                    seen.append({s.q().recNo(), field->asString()});
                });
        // grab() paints the grid before it returns, so the list is complete when it is checked:
        // three stored rows and the inserted one make four.
        s.grid->grab();
        QCOMPARE(seen.size(), 4);
        // Sorting by record number makes the check independent of the paint order; the inserted
        // row, with -1, comes first.
        std::sort(seen.begin(), seen.end());
        QCOMPARE(seen.at(0), qMakePair(-1, QString()));
        QCOMPARE(seen.at(1), qMakePair(1, QStringLiteral("Topic 01")));
        QCOMPARE(seen.at(2), qMakePair(2, QStringLiteral("Topic 02")));
        QCOMPARE(seen.at(3), qMakePair(3, QStringLiteral("Topic 03")));
        // Outside the painting the current row is the row being inserted again.
        QCOMPARE(s.q().recNo(), -1);
    }

    void theHandlerPaintsOverTheDefaultDrawing()
    {
        Setup s(1);
        const QColor fill(210, 210, 255);
        connect(s.grid, &lv::DBGrid::drawColumnCell, s.grid,
                [&](QPainter* p, const QRect& rect, int column, lv::Field* field, lv::GridDrawStates state) {
                    p->fillRect(rect, fill);
                    p->setPen(Qt::black);
                    s.grid->defaultDrawColumnCell(p, rect, column, field, state);
                });
        s.other->setFocus(); // no focus rectangle
        // Grabbing the viewport instead of the whole grid leaves out the header, so image
        // positions match those from visualRect().
        const QImage image = s.grid->viewport()->grab().toImage();
        const QRect cell = s.grid->visualRect(s.grid->model()->index(0, 0));
        // This pixel near the lower right corner lies clear of the short text. It keeps the
        // handler's colour only if the default drawing adds the text without filling the
        // background again.
        QCOMPARE(QColor(image.pixel(cell.right() - 2, cell.bottom() - 1)), fill);
        // The text starts 2 pixels in from the left edge.
        int firstInk = -1;
        // Scans column by column from the left edge for the first dark pixel. The break ends just
        // the inner loop; the outer one stops because firstInk is no longer negative.
        for (int x = cell.left(); x < cell.left() + 12 && firstInk < 0; ++x)
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                if (QColor(image.pixel(x, y)).lightness() < 100) {
                    firstInk = x - cell.left();
                    break;
                }
        // The range up to 4 leaves room for the blank space a font puts before its first letter.
        QVERIFY2(firstInk >= 2 && firstInk <= 4, qPrintable(QString::number(firstInk)));
    }

    void theCurrentCellHasADottedFocusRectangleWhileFocused()
    {
        Setup s;
        connect(
            s.grid, &lv::DBGrid::drawColumnCell, s.grid,
            [](QPainter* p, const QRect& rect, int, lv::Field*, lv::GridDrawStates) { p->fillRect(rect, Qt::white); });
        // Counts dark pixels along the cell's top edge, over 36 pixels starting 4 in from the
        // left. The handler paints the cell plain white, so ink found there can come only from the
        // focus rectangle.
        auto edgeInk = [&](int row) {
            const QImage image = s.grid->viewport()->grab().toImage();
            const QRect cell = s.grid->visualRect(s.grid->model()->index(row, 0));
            int dark = 0;
            for (int x = cell.left() + 4; x < cell.left() + 40; ++x)
                if (QColor(image.pixel(x, cell.top())).lightness() < 128)
                    ++dark;
            return dark;
        };
        QVERIFY(s.grid->hasFocus());
        const int dots = edgeInk(0);
        // A dotted line darkens about 18 of the 36 pixels. A solid line would give 36 and a
        // missing one 0, and both fall outside the limits.
        QVERIFY2(dots > 8 && dots < 30, qPrintable(QString::number(dots))); // every other pixel
        QCOMPARE(edgeInk(1), 0);
        s.other->setFocus();
        QCOMPARE(edgeInk(0), 0);
    }

    void arrowsPagesAndClicksMoveTheCurrentRow()
    {
        // Thirty rows are more than the grid can show at once, so Page Down has a real page to
        // move by.
        Setup s(30);
        QTest::keyClick(s.grid, Qt::Key_Down);
        QCOMPARE(s.q().recNo(), 2);
        QTest::keyClick(s.grid, Qt::Key_Up);
        QCOMPARE(s.q().recNo(), 1);
        QTest::keyClick(s.grid, Qt::Key_Up);
        QCOMPARE(s.q().recNo(), 1);
        QTest::keyClick(s.grid, Qt::Key_PageDown);
        // The length of a page depends on the row height of the style and font, so it is measured
        // here and compared with the second Page Down instead of being fixed.
        const int paged = s.q().recNo();
        QVERIFY(paged > 5);
        QTest::keyClick(s.grid, Qt::Key_PageUp);
        QCOMPARE(s.q().recNo(), 1);
        QTest::keyClick(s.grid, Qt::Key_PageDown);
        QCOMPARE(s.q().recNo(), paged);
        QTest::keyClick(s.grid, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(s.q().recNo(), 30);
        QCOMPARE(s.grid->currentIndex().row(), 29);
        QTest::keyClick(s.grid, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(s.q().recNo(), 1);
        // Display row 3 is record 4. Ctrl+Home has just brought the grid back to the top, so the
        // row is in view for the click.
        QTest::mouseClick(s.grid->viewport(), Qt::LeftButton, {}, s.cellCentre(3));
        QCOMPARE(s.q().recNo(), 4);
        QCOMPARE(s.q().state(), lv::DataSetState::Browse);
        // A second click on the current note opens no editor and changes no state.
        QTest::mouseClick(s.grid->viewport(), Qt::LeftButton, {}, s.cellCentre(3));
        QVERIFY(!s.grid->cellEditor());
        QCOMPARE(s.q().state(), lv::DataSetState::Browse);
    }

    void tabMovesAlongTheCellsAndCtrlTabLeavesTheGrid()
    {
        Setup s;
        // The second column is added while the query is open and must show up in the model at
        // once.
        s.grid->addColumn(QStringLiteral("Category"), QStringLiteral("Kategori"), 80);
        QCOMPARE(s.grid->model()->columnCount(), 2);
        QCOMPARE(s.grid->currentIndex().column(), 0);
        QTest::keyClick(s.grid, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), s.grid);
        QCOMPARE(s.grid->currentIndex().column(), 1);
        QCOMPARE(s.q().recNo(), 1);
        // Past the row's last cell the move goes on to the next row's first.
        QTest::keyClick(s.grid, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), s.grid);
        QCOMPARE(s.q().recNo(), 2);
        QCOMPARE(s.grid->currentIndex().column(), 0);
        // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, so the test sends that
        // pair.
        QTest::keyClick(s.grid, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), s.grid);
        QCOMPARE(s.q().recNo(), 1);
        QCOMPARE(s.grid->currentIndex().column(), 1);
        QTest::keyClick(s.grid, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), s.other);
        QCOMPARE(s.q().recNo(), 1);
        s.grid->setFocus();
        // The window has just two widgets that take part in the tab order, so going backward from
        // the grid also ends at the line edit.
        QTest::keyClick(s.grid, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), s.other);
    }

    void tabOnTheLastRowStartsANewRowAndTabInACellMovesOn()
    {
        Setup s;
        // With a single column each Tab is a move of one row: two reach record 3, and the third,
        // past the last cell, starts the new row.
        QTest::keyClick(s.grid, Qt::Key_Tab);
        QTest::keyClick(s.grid, Qt::Key_Tab);
        QCOMPARE(s.q().recNo(), 3);
        QTest::keyClick(s.grid, Qt::Key_Tab);
        QCOMPARE(s.q().state(), lv::DataSetState::Insert);
        QCOMPARE(QApplication::focusWidget(), s.grid);
        // On the untouched new row Shift+Tab cancels it and goes back to the last row.
        QTest::keyClick(s.grid, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(s.q().state(), lv::DataSetState::Browse);
        QCOMPARE(s.q().recNo(), 3);
        // Typed into a cell, Tab keeps the text and moves to the next row.
        QTest::keyClick(s.grid, Qt::Key_Up);
        // Up has moved from record 3 to record 2, so the text typed below belongs to rowid 2.
        QTest::keyClick(s.grid, Qt::Key_F2);
        QVERIFY(s.grid->cellEditor());
        s.grid->cellEditor()->selectAll();
        QTest::keyClicks(s.grid->cellEditor(), QStringLiteral("Yeni"));
        // The key goes to the cell editor, not to the grid. It has to close the editor, pass on
        // the text, post the row and move to record 3, and leave the focus on the grid.
        QTest::keyClick(s.grid->cellEditor(), Qt::Key_Tab);
        QVERIFY(!s.grid->cellEditor());
        QCOMPARE(QApplication::focusWidget(), s.grid);
        QCOMPARE(s.q().recNo(), 3);
        QCOMPARE(s.notes.stored(QStringLiteral("select Question from notbook where rowid = 2")).toString(),
                 QStringLiteral("Yeni"));
    }

    void ownTabMoveGoesOnRowByRow()
    {
        Setup s(5);
        s.q().moveBy(2);
        QCOMPARE(s.q().recNo(), 3);
        // Calls the grid's own move directly, without key events, so that the steps are checked
        // apart from the key handling. True goes forward and false backward.
        s.grid->moveToNextCell(true);
        QCOMPARE(s.q().recNo(), 4);
        QCOMPARE(QApplication::focusWidget(), s.grid);
        s.q().last();
        // Past the last row a new row; on that untouched row nothing more.
        s.grid->moveToNextCell(true);
        QCOMPARE(s.q().state(), lv::DataSetState::Insert);
        // The pending row counts as the sixth. A further forward call must not add a seventh while
        // this one is untouched.
        QCOMPARE(s.grid->model()->rowCount(), 6);
        s.grid->moveToNextCell(true);
        QCOMPARE(s.q().state(), lv::DataSetState::Insert);
        QCOMPARE(s.grid->model()->rowCount(), 6);
        // Backward, the untouched new row goes away.
        s.grid->moveToNextCell(false);
        QCOMPARE(s.q().state(), lv::DataSetState::Browse);
        QCOMPARE(s.grid->model()->rowCount(), 5);
        QCOMPARE(s.q().recNo(), 5);
        s.grid->moveToNextCell(false);
        QCOMPARE(s.q().recNo(), 4);
        QCOMPARE(QApplication::focusWidget(), s.grid);
    }

    void ownTabMoveAlongTheCellsThenToTheNextRow()
    {
        Setup s;
        s.grid->addColumn(QStringLiteral("Category"), QStringLiteral("Kategori"), 80);
        s.grid->moveToNextCell(true);
        QCOMPARE(s.grid->currentIndex().column(), 1);
        QCOMPARE(s.q().recNo(), 1);
        s.grid->moveToNextCell(true);
        QCOMPARE(s.grid->currentIndex().column(), 0);
        QCOMPARE(s.q().recNo(), 2);
        s.grid->moveToNextCell(false);
        QCOMPARE(s.grid->currentIndex().column(), 1);
        QCOMPARE(s.q().recNo(), 1);
        // Before the first row there is nowhere to go.
        s.grid->moveToNextCell(false);
        // From column 1 the first of these calls reaches column 0. The second finds no earlier
        // cell and must leave both the column and the record alone.
        s.grid->moveToNextCell(false);
        QCOMPARE(s.grid->currentIndex().column(), 0);
        QCOMPARE(s.q().recNo(), 1);
    }

    void ownTabMoveOnAReadOnlyResultStopsAtTheLastRow()
    {
        Setup s(2, false);
        s.q().last();
        // The same call starts a new row on a live result; here the query cannot be modified, so
        // the position and the state stay as they are.
        s.grid->moveToNextCell(true);
        QCOMPARE(s.q().state(), lv::DataSetState::Browse);
        QCOMPARE(s.q().recNo(), 2);
    }

    void downOnTheLastRowStartsANewRow()
    {
        Setup s;
        s.q().last();
        QTest::keyClick(s.grid, Qt::Key_Down);
        QCOMPARE(s.q().state(), lv::DataSetState::Insert);
        QCOMPARE(s.grid->model()->rowCount(), 4);
        QCOMPARE(s.grid->currentIndex().row(), 3);
        // Down on the untouched new row does nothing more; Up takes it away.
        QTest::keyClick(s.grid, Qt::Key_Down);
        QCOMPARE(s.grid->model()->rowCount(), 4);
        // Cancelling the untouched row is the whole move: the current record becomes 3, the last
        // stored one, and not 2.
        QTest::keyClick(s.grid, Qt::Key_Up);
        QCOMPARE(s.q().state(), lv::DataSetState::Browse);
        QCOMPARE(s.grid->model()->rowCount(), 3);
        QCOMPARE(s.q().recNo(), 3);
    }

    void insertStartsARowAtTheCurrentPlaceAndAClickAwayCancelsIt()
    {
        Setup s;
        s.q().next();
        QTest::keyClick(s.grid, Qt::Key_Insert);
        QCOMPARE(s.q().state(), lv::DataSetState::Insert);
        QCOMPARE(s.grid->currentIndex().row(), 1);
        // While the new row holds display row 1, Topic 03 is at display row 3. The click removes
        // the new row and Topic 03 slides up to row 2, so the grid must settle on the record that
        // was clicked and not on its old row number.
        QTest::mouseClick(s.grid->viewport(), Qt::LeftButton, {}, s.cellCentre(3)); // "Topic 03"
        QCOMPARE(s.q().state(), lv::DataSetState::Browse);
        QCOMPARE(s.topic(), QStringLiteral("Topic 03"));
        QCOMPARE(s.grid->currentIndex().row(), 2);
    }

    void typingEditsTheCellAndAMovePostsIt()
    {
        Setup s;
        // The first letter reaches the grid, which opens the editor and puts the query into Edit;
        // the remaining letters go to the editor. The full text proves that the opening letter is
        // not lost.
        typeText(s.grid, QStringLiteral("Yeni konu"));
        QVERIFY(s.grid->cellEditor());
        QCOMPARE(s.grid->cellEditor()->text(), QStringLiteral("Yeni konu"));
        QCOMPARE(s.q().state(), lv::DataSetState::Edit);
        // Down inside the editor ends the cell edit and moves the record, and the move posts the
        // changed row.
        QTest::keyClick(s.grid->cellEditor(), Qt::Key_Down);
        QCOMPARE(s.q().state(), lv::DataSetState::Browse);
        QCOMPARE(s.q().recNo(), 2);
        QCOMPARE(s.notes.stored(QStringLiteral("select Question from notbook where rowid = 1")).toString(),
                 QStringLiteral("Yeni konu"));
    }

    void f2EditsAndTheTextGoesInBeforeAPost()
    {
        Setup s;
        QTest::keyClick(s.grid, Qt::Key_F2);
        QLineEdit* editor = s.grid->cellEditor();
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("Topic 01"));
        editor->end(false);
        QTest::keyClicks(editor, QStringLiteral("!"));
        // The post comes from the query while the editor is still open, so the grid must hand over
        // the editor's text first, or the added mark would be missing from the table.
        s.q().post();
        QCOMPARE(s.notes.stored(QStringLiteral("select Question from notbook where rowid = 1")).toString(),
                 QStringLiteral("Topic 01!"));
        QVERIFY(!s.grid->cellEditor());
    }

    void escapeTakesBackTheCellThenCancelsTheRow()
    {
        Setup s;
        s.q().last();
        QTest::keyClick(s.grid, Qt::Key_Down); // a new row
        typeText(s.grid, QStringLiteral("abc"));
        // The first Escape goes to the editor and drops only the typed text; the new row stays.
        // The second goes to the grid and cancels the row, so nothing reaches the table.
        QTest::keyClick(s.grid->cellEditor(), Qt::Key_Escape);
        QVERIFY(!s.grid->cellEditor());
        QCOMPARE(s.q().state(), lv::DataSetState::Insert);
        QTest::keyClick(s.grid, Qt::Key_Escape);
        QCOMPARE(s.q().state(), lv::DataSetState::Browse);
        QCOMPARE(s.grid->model()->rowCount(), 3);
        QCOMPARE(s.notes.stored(QStringLiteral("select count(*) from notbook")).toInt(), 3);
    }

    void leavingTheGridCancelsAnUntouchedNewRowOnly()
    {
        Setup s;
        QTest::keyClick(s.grid, Qt::Key_Insert);
        // Nothing was typed into the new row, so losing the focus cancels it and the model is back
        // at three rows.
        s.other->setFocus();
        QCOMPARE(s.q().state(), lv::DataSetState::Browse);
        QCOMPARE(s.grid->model()->rowCount(), 3);

        s.grid->setFocus();
        QTest::keyClick(s.grid, Qt::Key_Insert);
        typeText(s.grid, QStringLiteral("kept"));
        // This time the row has text. Leaving writes it into the field but neither posts nor
        // cancels, so the query stays in Insert.
        s.other->setFocus();
        QCOMPARE(s.q().state(), lv::DataSetState::Insert);
        QCOMPARE(s.topic(), QStringLiteral("kept"));
    }

    void ctrlDeleteAsksBeforeDeleting_data()
    {
        QTest::addColumn<QString>("answer");
        // The number of rows that remain out of three, both in the table and in the grid.
        QTest::addColumn<int>("left");
        QTest::newRow("OK") << QStringLiteral("OK") << 2;
        QTest::newRow("Cancel") << QStringLiteral("Cancel") << 3;
    }
    void ctrlDeleteAsksBeforeDeleting()
    {
        QFETCH(QString, answer);
        QFETCH(int, left);
        Setup s;
        // The answer is arranged before the key press, because the dialog is modal and holds up
        // keyClick() until a button is pressed.
        auto seen = lvtest::pressOnModal(answer);
        QTest::keyClick(s.grid, Qt::Key_Delete, Qt::ControlModifier);
        QVERIFY(seen->seen);
        QCOMPARE(seen->text, QStringLiteral("Delete record?"));
        QCOMPARE(seen->title, QStringLiteral("Confirm"));
        QVERIFY(seen->buttons.contains(QStringLiteral("OK")));
        QVERIFY(seen->buttons.contains(QStringLiteral("Cancel")));
        QCOMPARE(s.notes.stored(QStringLiteral("select count(*) from notbook")).toInt(), left);
        QCOMPARE(s.grid->model()->rowCount(), left);
    }

    void aReadOnlyResultOpensNoEditor()
    {
        Setup s(3, false);
        typeText(s.grid, QStringLiteral("x"));
        QTest::keyClick(s.grid, Qt::Key_F2);
        QTest::keyClick(s.grid, Qt::Key_Insert);
        QVERIFY(!s.grid->cellEditor());
        QCOMPARE(s.q().state(), lv::DataSetState::Browse);
        // Refusing edits must not block movement: the arrow still changes the record.
        QTest::keyClick(s.grid, Qt::Key_Down);
        QCOMPARE(s.q().recNo(), 2);
    }

    void typingInAnEmptyResultStartsTheFirstRow()
    {
        Setup s(0);
        QCOMPARE(s.grid->model()->rowCount(), 0);
        // There is no cell to open an editor in, so the first letter has to start a row before it
        // can edit it. The editor must still end up with all three letters.
        typeText(s.grid, QStringLiteral("ilk"));
        QCOMPARE(s.q().state(), lv::DataSetState::Insert);
        QVERIFY(s.grid->cellEditor());
        QCOMPARE(s.grid->cellEditor()->text(), QStringLiteral("ilk"));
        s.q().post();
        QCOMPARE(s.notes.stored(QStringLiteral("select Question from notbook")).toString(), QStringLiteral("ilk"));
    }

    void aFailedPostOnAMoveKeepsTheRowAndReportsIt()
    {
        Setup s;
        // The table refuses empty topics from now on.
        s.notes.folder.exec(
            QStringLiteral("notbook.DB"),
            QStringLiteral("CREATE TRIGGER noempty BEFORE UPDATE ON notbook WHEN "
                           "coalesce(NEW.Question, '') = '' BEGIN SELECT RAISE(ABORT, 'empty topic'); END;"));
        // The trigger covers updates alone, so the test changes a stored row; coalesce makes it
        // refuse a null topic as well as an empty one.
        QTest::keyClick(s.grid, Qt::Key_F2);
        s.grid->cellEditor()->clear();
        // The text was emptied by code and not by keys, so the flag is set by hand to make it
        // count as the user's change.
        s.grid->cellEditor()->setModified(true);
        auto seen = lvtest::pressOnModal(QStringLiteral("OK"));
        // The move needs a post, and the trigger aborts it. The message must carry the database's
        // own text, and the move is given up: the record, the grid row and the Edit state stay, so
        // the user can correct the topic.
        QTest::keyClick(s.grid->cellEditor(), Qt::Key_Down);
        QVERIFY(seen->seen);
        QVERIFY2(seen->text.contains(QStringLiteral("empty topic")), qPrintable(seen->text));
        QCOMPARE(s.q().state(), lv::DataSetState::Edit);
        QCOMPARE(s.q().recNo(), 1);
        QCOMPARE(s.grid->currentIndex().row(), 0);
    }

    void aDataSourceGivenAnotherDataSetIsFollowed()
    {
        Setup s;
        lv::Query other;
        other.setDatabaseName(QStringLiteral("Tolvane"));
        other.sql().add(QStringLiteral("select Question from notbook where rowid > 1"));
        other.open();
        s.notes.source->setDataSet(&other);
        // Rowids above 1 leave two of the three notes, so display row 0 now shows Topic 02. The
        // grid has to drop the old rows and take those of a query that was already open.
        QCOMPARE(s.grid->model()->rowCount(), 2);
        QCOMPARE(s.grid->model()->index(0, 0).data().toString(), QStringLiteral("Topic 02"));
        // The first query is put back before the end of the test, since the local query is
        // destroyed before s and the source would otherwise still refer to it.
        s.notes.source->setDataSet(s.notes.query.get());
        QCOMPARE(s.grid->model()->rowCount(), 3);
    }
};

QTEST_MAIN(TestDBGrid)
#include "tst_dbgrid.moc"
