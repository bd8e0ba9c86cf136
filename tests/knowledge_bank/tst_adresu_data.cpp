/*
 * Runs the notes window, TForm3, against a bank of tables built for one test at a time, and checks
 * both what the window shows and what ends up stored. A test first shapes the bank with its notes,
 * passwords, configuration and removed tables, and then opens the window, because the creation of
 * the window already reads all of these. Actions go in through keys, clicks and the window's own
 * components, and results are read from the datasets, from painted pixels or from the bank by SQL.
 * A message box blocks the call that shows it, so its answer has to be armed before the action
 * that brings it up.
 */
#include "BankFixture.h"
#include "MainWindow.h"
#include "ModalAnswer.h"
#include "Painted.h"

#include "knowledge_bank/AdresU.h"

#include "db/DataSource.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/Table.h"
#include "dbui/DBEdit.h"
#include "dbui/DBGrid.h"
#include "dbui/DBNavigator.h"
#include "os/Exception.h"
#include "ui/Application.h"
#include "ui/ComboBox.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

using namespace lvtest;

namespace {

// Answers the password prompt: types `password` and presses "OK", or presses
// "Cancel" when `password` is empty. Each answer arms the next one, so a
// prompt that comes back is answered with the next password.
void answerPasswordPrompts(const QStringList& passwords, std::shared_ptr<QStringList> log)
{
    // The end of the chain. With no passwords left nothing is armed, so a prompt beyond those
    // expected gets no answer from here.
    if (passwords.isEmpty())
        return;
    // The list and the shared log are captured by value, because the answer runs after this
    // function has returned.
    whenModal(
        [passwords, log](QWidget* dialog) {
            // The prompt can come while the window is still being constructed, before a test holds
            // any pointer to it. So the window is looked up by object name among the top-level
            // widgets, and its open datasets are listed in the fixed order of the names below.
            QStringList open;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("Form3"))
                    for (const char* name : {"Query1", "tbIng", "Table1", "tburltext"})
                        if (auto* set = w->findChild<lv::DataSet*>(QString::fromLatin1(name)); set && set->active())
                            open << QString::fromLatin1(name);
            // Logged before the dialog is answered, since the state wanted is the one at the
            // moment of asking. With the notes query alone open the line reads "Enter password
            // open:Query1".
            log->append(dialog->windowTitle() + QStringLiteral(" open:") + open.join(QLatin1Char(',')));
            const QString password = passwords.first();
            // An empty entry in the list means Cancel, which differs from an empty list: that one
            // arms nothing at all.
            if (password.isEmpty()) {
                findButton(dialog, QStringLiteral("Cancel"))->click();
            } else {
                dialog->findChild<QLineEdit*>()->setText(password);
                findButton(dialog, QStringLiteral("OK"))->click();
            }
            // Armed once this dialog has gone: the next prompt may be another dialog at the same address.
            answerPasswordPrompts(passwords.mid(1), log);
        },
        {}, 10000);
}

// The colour painted in the middle of the right part of a row's cell.
QColor rowColour(lv::DBGrid* grid, const QImage& image, int row)
{
    // `image` has to be a grab of the grid's viewport, because visualRect() answers in viewport
    // coordinates.
    const QRect cell = grid->visualRect(grid->model()->index(row, 0));
    // The column can be wider than the viewport, and its right edge then lies outside the image.
    // With a cell from 0 to 519 and a viewport 300 wide, 515 and 296 are compared and 296 is
    // taken. Staying near the right edge keeps the sample away from the text at the start of the
    // cell.
    const int x = qMin(cell.right() - 4, grid->viewport()->width() - 4);
    return QColor(image.pixel(x, cell.center().y()));
}

} // namespace

// The slots share the application object, while the bank and the window belong to one test or one
// data row. Slots whose names end in _data supply the rows for the slot of the same name without
// the suffix.
class TestAdresUData : public QObject
{
    Q_OBJECT

    // Handlers' failures reach the application's default error display.
    std::unique_ptr<lv::Application> m_app;
    // Replaced by init() before each test, so changes such as removed tables, triggers or deleted
    // notes do not carry over to the next one.
    std::unique_ptr<Bank> m_bank;
    lvfixture::MainWindow m_form;

    // Waits until the window is exposed, so that tests which grab pixels or measure cells find it
    // laid out.
    TForm3* open() { return m_form.open(lvfixture::MainWindow::Wait::Exposed); }

    // Puts the limit of 3000 ms in one place. The result tells whether the action made the event
    // loop end.
    static bool endsTheLoop(const std::function<void()>& action) { return lvtest::endsTheLoop(action, 3000); }

    // The window over the notes "Konu 001" to "Konu <count>" alone.
    TForm3* openNumberedNotes(int count)
    {
        QStringList many;
        // Padded to three digits, so 7 gives "Konu 007". The equal length keeps one topic from
        // being the beginning of another: without it "Konu 15" would also begin "Konu 150".
        for (int i = 1; i <= count; ++i)
            many << QStringLiteral("Konu %1").arg(i, 3, 10, QLatin1Char('0'));
        // The bank's own notes go first, so that a note's number is also its record number: "Konu
        // 150" is record 150 and grid row 149.
        m_bank->exec(QStringLiteral("notbook.DB"), QStringLiteral("DELETE FROM notbook"));
        m_bank->addNotes(many);
        return open();
    }

    // Read from the query and not from a bound control, so it tells which record is current even
    // if a control failed to follow.
    QString topic() { return m_form->Query1->fieldByName(QStringLiteral("Question"))->asString(); }

private Q_SLOTS:
    void initTestCase()
    {
        // Created once for the whole run, after QTEST_MAIN has made the Qt application object.
        m_app = std::make_unique<lv::Application>();
        m_app->setTitle(QStringLiteral("My Lorvessa"));
    }
    void init() { m_bank = std::make_unique<Bank>(); }
    // Runs after each test, also after one that failed. The window goes before the bank because
    // its datasets are still open on the bank's tables.
    void cleanup()
    {
        m_form.reset();
        m_bank.reset();
    }

    void dataComponentsWithTheirSettings()
    {
        TForm3* f = open();
        QCOMPARE(f->Query1->sql().text(), QStringLiteral("select * from notbook"));
        QCOMPARE(f->Qetiket->sql().text(), QStringLiteral("select * from address"));
        QVERIFY(f->Query1->requestLive());
        QVERIFY(f->Qetiket->requestLive());
        QCOMPARE(f->tbIng->tableName(), QStringLiteral("English.DB"));
        QCOMPARE(f->Table1->tableName(), QStringLiteral("URL.DB"));
        QCOMPARE(f->tburltext->tableName(), QStringLiteral("Urltext.db"));
        QCOMPARE(f->tbtemp->tableName(), QStringLiteral("Temp.DB"));
        // The list type is written out because the pointers are of two classes, queries and
        // tables, and have to be seen through their common base.
        for (lv::DataSet* set :
             std::initializer_list<lv::DataSet*>{f->Query1, f->Qetiket, f->tbIng, f->Table1, f->tburltext, f->tbtemp}) {
            QCOMPARE(set->databaseName(), QStringLiteral("Tolvane"));
            QCOMPARE(set->parent(), f);
        }
        QVERIFY(f->Query1->active());
        QVERIFY(f->tbIng->active());
        QVERIFY(f->Table1->active());
        QVERIFY(f->tburltext->active());
        // The address query and the temporary table stay closed after creation.
        // tablesThatNothingOpensMayBeMissing() relies on the same fact.
        QVERIFY(!f->Qetiket->active());
        QVERIFY(!f->tbtemp->active());
        QVERIFY(f->Query1->canModify());
        QCOMPARE(f->DataSource1->dataSet(), f->Query1);
        QCOMPARE(f->DataSource2->dataSet(), f->Table1);
        QCOMPARE(f->DataSource3->dataSet(), nullptr);
        QCOMPARE(f->DataSource4->dataSet(), f->tburltext);
        QCOMPARE(f->dsetiket->dataSet(), f->Qetiket);
        // Components must carry their names as object names, since lookups by name, such as the
        // one in the password helper, depend on it.
        QCOMPARE(f->findChild<lv::DataSource*>(QStringLiteral("DataSource2")), f->DataSource2);
        QCOMPARE(f->findChild<lv::Query*>(QStringLiteral("Qetiket")), f->Qetiket);
    }

    void boundControlsShowTheFirstNote()
    {
        TForm3* f = open();
        QCOMPARE(f->DBEdit2->dataSource(), f->DataSource1);
        QCOMPARE(f->DBEdit2->dataField(), QStringLiteral("Category"));
        QCOMPARE(f->DBEdit6->dataField(), QStringLiteral("Question"));
        QCOMPARE(f->DBEdit2->text(), QStringLiteral("Genel"));
        QCOMPARE(f->DBEdit6->text(), QStringLiteral("Alpha"));
        QCOMPARE(f->DBNavigator1->dataSource(), f->DataSource1);
        QCOMPARE(f->DBGrid2->dataSource(), f->DataSource1);
        QCOMPARE(f->DBGrid2->columns().size(), 1);
        // The grid has a single column although the query selects all fields, so the model must
        // follow the grid's columns and not the fields of the dataset.
        QCOMPARE(f->DBGrid2->model()->columnCount(), 1);
        QCOMPARE(f->DBGrid2->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Konular"));
        QCOMPARE(f->DBGrid2->horizontalHeader()->sectionSize(0), 520);
        // Wider than the page: the list scrolls sideways.
        QVERIFY(f->DBGrid2->horizontalScrollBar()->isVisible());
        QVERIFY(f->DBGrid2->horizontalScrollBar()->maximum() > 0);
        QCOMPARE(f->DBGrid2->model()->rowCount(), 3);
        QCOMPARE(f->DBGrid2->currentIndex().row(), 0);
        QCOMPARE(f->DBGrid2->titleFont().family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(f->DBGrid2->font().family(), QStringLiteral("Verdana"));
        QVERIFY(f->Edit1->text().isEmpty());
        // Closed: the bound controls are empty and inactive.
        f->Query1->close();
        QCOMPARE(f->DBEdit6->text(), QString());
        QVERIFY(!f->DBEdit6->isEnabled());
        QCOMPARE(f->DBGrid2->model()->rowCount(), 0);
        QVERIFY(!f->DBNavigator1->button(lv::DBNavigator::Next)->isEnabled());
    }

    // The last three rows pin down the order of opening: notbook, English.DB, URL.DB, Urltext.db.
    // Each of them removes the later table first, so the order of removal cannot be what decides
    // the reported name.
    void aMissingTableEndsTheCreation_data()
    {
        QTest::addColumn<QStringList>("missing");
        QTest::addColumn<QString>("named");
        QTest::newRow("notes table") << QStringList{QStringLiteral("notbook.DB")} << QStringLiteral("notbook");
        QTest::newRow("Urltext.db") << QStringList{QStringLiteral("Urltext.db")} << QStringLiteral("Urltext");
        QTest::newRow("URL.DB") << QStringList{QStringLiteral("URL.DB")} << QStringLiteral("URL.DB");
        QTest::newRow("word table") << QStringList{QStringLiteral("English.DB")} << QStringLiteral("English");
        // With two missing, the one that opens first is the one reported.
        QTest::newRow("notes before word table")
            << QStringList{QStringLiteral("English.DB"), QStringLiteral("notbook.DB")} << QStringLiteral("notbook");
        QTest::newRow("word table before URL.DB")
            << QStringList{QStringLiteral("URL.DB"), QStringLiteral("English.DB")} << QStringLiteral("English");
        QTest::newRow("URL.DB before Urltext.db")
            << QStringList{QStringLiteral("Urltext.db"), QStringLiteral("URL.DB")} << QStringLiteral("URL.DB");
    }
    void aMissingTableEndsTheCreation()
    {
        QFETCH(QStringList, missing);
        QFETCH(QString, named);
        // The tables have to be gone before the window is constructed, because the constructor is
        // what opens them.
        for (const QString& t : missing)
            m_bank->remove(t);
        QString message;
        try {
            // Constructed directly and not through open(), so that the exception leaves the
            // constructor straight into this try block.
            TForm3 f;
            QFAIL("the window was created");
        } catch (const lv::EDBEngineError& e) {
            message = e.message();
        }
        // Compared without regard to case and as a part of the message, since the rows give the
        // names in differing forms, some with the extension and some without.
        QVERIFY2(message.contains(named, Qt::CaseInsensitive), qPrintable(message));
    }

    // These are the tables behind tbtemp and Qetiket, the two datasets that creation leaves
    // closed.
    void tablesThatNothingOpensMayBeMissing_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("Temp.DB") << QStringLiteral("Temp.DB");
        QTest::newRow("address.DB") << QStringLiteral("address.DB");
    }
    void tablesThatNothingOpensMayBeMissing()
    {
        QFETCH(QString, table);
        m_bank->remove(table);
        TForm3* f = open();
        QVERIFY(f->Query1->active());
        QVERIFY(f->tburltext->active());
        // The box stays at 0 entries when the handler stops early, as
        // aFailedCreationHandlerStepSkipsTheRest() shows, so the count serves as a mark that the
        // last steps were reached.
        QCOMPARE(f->ComboBox2->count(), 11); // the creation handler ran to its end
    }

    // The table is protected with 4821 in each row. A wrong configured password costs one prompt,
    // just like a missing one, and each wrong typed password costs one more.
    void protectedWordTable_data()
    {
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<int>("prompts");
        QTest::newRow("configured password") << QStringLiteral("4821") << QStringList{} << 0;
        QTest::newRow("no configured password") << QString() << QStringList{QStringLiteral("4821")} << 1;
        QTest::newRow("wrong configured password")
            << QStringLiteral("1111") << QStringList{QStringLiteral("4821")} << 1;
        QTest::newRow("wrong then right typed")
            << QString() << QStringList{QStringLiteral("0000"), QStringLiteral("4821")} << 2;
    }
    void protectedWordTable()
    {
        QFETCH(QString, configured);
        QFETCH(QStringList, typed);
        QFETCH(int, prompts);
        // The protection, the configuration and the answers all have to be in place before open(),
        // because the prompts come up inside that call.
        m_bank->protectWordTable(QStringLiteral("4821"));
        m_bank->writeConfig(configured);
        auto log = std::make_shared<QStringList>();
        answerPasswordPrompts(typed, log);
        TForm3* f = open();
        // For the row with a configured password this is the proof that nothing was asked: no
        // answer was armed and the log stays empty.
        QCOMPARE(log->size(), prompts);
        // The prompt comes while the notes are open and the word table is the next to open.
        for (const QString& line : *log)
            QCOMPARE(line, QStringLiteral("Enter password open:Query1"));
        QVERIFY(f->tbIng->active());
        QVERIFY(f->tburltext->active());
        QCOMPARE(f->tbIng->fieldByName(QStringLiteral("Tur"))->asString(), QStringLiteral("kitap"));
        // The creation handler's reopening asked nothing more and ran to its end.
        QCOMPARE(f->ComboBox2->count(), 11);
    }

    // Cancelling has the same outcome as a missing table: the constructor throws EDBEngineError
    // and no window remains.
    void cancelOnThePasswordPromptEndsTheCreation()
    {
        m_bank->protectWordTable(QStringLiteral("4821"));
        auto log = std::make_shared<QStringList>();
        // One entry that is empty, so the single prompt is answered with Cancel.
        answerPasswordPrompts({QString()}, log);
        bool failed = false;
        try {
            TForm3 f;
        } catch (const lv::EDBEngineError&) {
            failed = true;
        }
        QVERIFY(failed);
        // Exactly one prompt: after Cancel the password must not be asked for again.
        QCOMPARE(log->size(), 1);
    }

    void aFailedCreationHandlerStepSkipsTheRest()
    {
        // The password setting cannot be used: the file can be read by others.
        m_bank->writeConfig(QStringLiteral("4821"), 0644);
        // Armed before open(), since the error box appears during creation and would otherwise
        // wait for an answer.
        auto seen = pressOnModal(QStringLiteral("OK"));
        TForm3* f = open();
        QVERIFY(seen->seen);
        QVERIFY2(seen->text.contains(QStringLiteral("other users can read it")), qPrintable(seen->text));
        // Both boxes still show their own names as text, the state they have before the handler
        // fills them.
        QCOMPARE(f->ComboBox1->text(), QStringLiteral("ComboBox1"));
        QCOMPARE(f->ComboBox2->text(), QStringLiteral("ComboBox2"));
        QCOMPARE(f->ComboBox2->count(), 0);
        // A failure in the handler is reported but does not undo the window, unlike a table that
        // cannot be opened during construction.
        QVERIFY(f->isVisible());
        QVERIFY(f->Query1->active());
        QVERIFY(!f->tbIng->active()); // closed by step 2 before the failure
    }

    void theClockWaitsForTheWindowToStand()
    {
        // The creation handler's error box stays up longer than the clock's period.
        m_bank->writeConfig(QStringLiteral("4821"), 0644);
        whenModal([](QWidget* box) {
            // The box is the timer's context object, so the click is dropped if the box goes away
            // before the 1600 ms are over.
            QTimer::singleShot(1600, box, [box]() { findButton(box, QStringLiteral("OK"))->click(); });
        });
        TForm3* f = open();
        // Checked directly after open(), while the panel must still be blank: no tick may have
        // been handled behind the error box.
        QCOMPARE(f->StatusBar2->panelText(1), QString());
        // The text could be empty while something is still painted, so the pixels are checked too.
        // The area is drawn in by one pixel on each side to leave out the panel's edge, and an
        // empty QRect means that no ink was found.
        QCOMPARE(lvtest::inkBox(lvtest::grabbed(f->StatusBar2->panel(1)),
                                f->StatusBar2->panel(1)->contentsRect().adjusted(1, 1, -1, -1)),
                 QRect());
        // The clock is only held back, not stopped: once the window stands the panel must fill by
        // itself.
        QTRY_VERIFY_WITH_TIMEOUT(!f->StatusBar2->panelText(1).isEmpty(), 3000);
    }

    void closeCommandsPostAPendingNote_data()
    {
        QTest::addColumn<int>("command");
        QTest::newRow("menu Çık") << 0;
        QTest::newRow("tool button Çık") << 1;
        QTest::newRow("close box") << 2;
    }
    void closeCommandsPostAPendingNote()
    {
        QFETCH(int, command);
        TForm3* f = open();
        f->DBEdit6->setFocus();
        // Moves the cursor to the end without selecting, so that the typed text is appended and
        // "Alpha" becomes "Alpha yeni" instead of being replaced.
        f->DBEdit6->end(false);
        QTest::keyClicks(f->DBEdit6, QStringLiteral(" yeni"));
        // Makes sure that the note is really pending, as otherwise the check at the end would not
        // show that closing posted it.
        QCOMPARE(f->Query1->state(), lv::DataSetState::Edit);
        const bool ended = endsTheLoop([f, command]() {
            if (command == 0)
                f->k1->trigger();
            else if (command == 1)
                QTest::mouseClick(f->ToolButton1, Qt::LeftButton);
            else
                f->close();
        });
        QVERIFY(ended);
        QVERIFY(!f->isVisible());
        // Read from the bank and not from the window's query, so the value is known to have been
        // stored.
        QCOMPARE(m_bank->text(QStringLiteral("select Question from notbook where rowid = 1")),
                 QStringLiteral("Alpha yeni"));
    }

    // The counterpart of posting on close: a new note in which nothing was typed is dropped, so
    // the count stays at the 3 notes of the bank.
    void closingCancelsAnUntouchedNewNote()
    {
        TForm3* f = open();
        f->DBNavigator1->btnClick(lv::DBNavigator::Insert);
        QCOMPARE(f->Query1->state(), lv::DataSetState::Insert);
        QVERIFY(endsTheLoop([f]() { f->close(); }));
        QCOMPARE(m_bank->text(QStringLiteral("select count(*) from notbook")), QStringLiteral("3"));
    }

    void aNoteThatCannotBePostedKeepsTheWindowOpen()
    {
        TForm3* f = open();
        // Installed after the window is open. The trigger refuses an update that leaves the topic
        // null or empty, because coalesce() turns null into '', and its text is expected in the
        // error box.
        m_bank->exec(QStringLiteral("notbook.DB"),
                     QStringLiteral("CREATE TRIGGER noempty BEFORE UPDATE ON notbook WHEN coalesce(NEW.Question, '') "
                                    "= '' BEGIN SELECT RAISE(ABORT, 'a note needs a topic'); END;"));
        f->DBEdit6->setFocus();
        f->DBEdit6->selectAll();
        QTest::keyClick(f->DBEdit6, Qt::Key_Delete);
        auto seen = pressOnModal(QStringLiteral("OK"));
        // Called directly and not through endsTheLoop(), since here the window has to refuse to
        // close.
        f->close();
        QTRY_VERIFY(seen->seen);
        QVERIFY2(seen->text.contains(QStringLiteral("a note needs a topic")), qPrintable(seen->text));
        QVERIFY(f->isVisible());
        // The edit stays pending, so the user can correct the note and nothing that was typed is
        // lost.
        QCOMPARE(f->Query1->state(), lv::DataSetState::Edit);
    }

    void theProgramGoesOnWhenTheNoteCannotBePosted()
    {
        // The window as the start-up makes it: the application's main window.
        TForm3* f = m_app->createForm(Form3);
        QVERIFY(QTest::qWaitForWindowExposed(f));
        m_bank->exec(QStringLiteral("notbook.DB"),
                     QStringLiteral("CREATE TRIGGER noempty BEFORE UPDATE ON notbook WHEN coalesce(NEW.Question, '') "
                                    "= '' BEGIN SELECT RAISE(ABORT, 'a note needs a topic'); END;"));
        f->DBEdit6->setFocus();
        f->DBEdit6->selectAll();
        QTest::keyClick(f->DBEdit6, Qt::Key_Delete);
        auto seen = pressOnModal(QStringLiteral("OK"));
        bool stillRunning = false;
        // Queued now, but it runs once run() below is handling events. The references captured
        // here stay valid because run() returns before this function does.
        QTimer::singleShot(0, f, [&]() {
            f->k1->trigger();
            // Taken right after the refused close, before the second attempt, because by the time
            // run() returns the program has ended in either case.
            stillRunning = !m_app->terminated() && f->isVisible();
            // With a topic again the note posts and the program ends.
            f->DBEdit6->setFocus();
            // The deletion is still pending and the field is empty, so these keys make up the
            // whole topic.
            QTest::keyClicks(f->DBEdit6, QStringLiteral("Alpha 2"));
            QTest::mouseClick(f->ToolButton1, Qt::LeftButton);
        });
        QTimer guard;
        // Ends the loop after 5 seconds if the window does not, so that a failure shows in the
        // checks below instead of hanging the run.
        connect(&guard, &QTimer::timeout, m_app.get(), [&]() { m_app->terminate(); });
        guard.start(5000);
        m_app->run();
        QVERIFY(seen->seen);
        QVERIFY(stillRunning);
        QCOMPARE(m_bank->text(QStringLiteral("select Question from notbook where rowid = 1")),
                 QStringLiteral("Alpha 2"));
        // The window has to go before cleanup() drops the bank. The application outlives this
        // test, and the global pointer is cleared so that it does not point to a destroyed window.
        m_app->destroyForms();
        Form3 = nullptr;
    }

    void stripingByTheRecordNumber()
    {
        TForm3* f = open();
        const QColor window = f->DBGrid2->palette().color(QPalette::Base);
        const QColor stripe(210, 210, 255);
        // Even record numbers are striped: row 1 holds record 2 and is coloured, rows 0 and 2 hold
        // records 1 and 3 and are plain. Each note is made current in turn to show that the
        // current record does not alter the pattern.
        for (int current : {0, 1, 2}) {
            f->Query1->setRecNo(current + 1);
            const QImage image = f->DBGrid2->viewport()->grab().toImage();
            QCOMPARE(rowColour(f->DBGrid2, image, 0), window);
            QCOMPARE(rowColour(f->DBGrid2, image, 1), stripe);
            QCOMPARE(rowColour(f->DBGrid2, image, 2), window);
        }
        // A note being inserted before the second row: it is plain, the others keep their numbers' colours.
        f->Query1->setRecNo(2);
        // The new note takes row 1 and pushes record 2 to row 2 and record 3 to row 3. Colouring
        // by row instead of by record number would put the stripe on row 1.
        f->Query1->insert();
        const QImage image = f->DBGrid2->viewport()->grab().toImage();
        QCOMPARE(rowColour(f->DBGrid2, image, 0), window);
        QCOMPARE(rowColour(f->DBGrid2, image, 1), window);
        QCOMPARE(rowColour(f->DBGrid2, image, 2), stripe);
        QCOMPARE(rowColour(f->DBGrid2, image, 3), window);
    }

    // In the rows that find nothing the expected topic is "Alpha", because the window opens on the
    // first note and a search without a match does not move.
    void topicSearch_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("current");
        QTest::newRow("small letters find capitals") << QStringLiteral("be") << QStringLiteral("BETA gamma");
        QTest::newRow("the whole topic") << QStringLiteral("delta beta") << QStringLiteral("Delta beta");
        // "BETA gamma" contains the text, but not at its beginning.
        QTest::newRow("only the beginning counts") << QStringLiteral("gamma") << QStringLiteral("Alpha");
        QTest::newRow("no topic begins so") << QStringLiteral("zz") << QStringLiteral("Alpha");
        QTest::newRow("Turkish dotted capital") << QStringLiteral("istan") << QStringLiteral("İstanbul");
    }
    void topicSearch()
    {
        QFETCH(QString, typed);
        QFETCH(QString, current);
        // Done before the window opens, so that its query reads the replaced notes.
        m_bank->exec(QStringLiteral("notbook.DB"), QStringLiteral("DELETE FROM notbook"));
        m_bank->addNotes({QStringLiteral("Alpha"), QStringLiteral("BETA gamma"), QStringLiteral("Delta beta"),
                          QStringLiteral("İstanbul")});
        TForm3* f = open();
        f->Edit1->setFocus();
        // The keys arrive one at a time and the search follows each of them, so "be" is searched
        // as "b" and then as "be".
        QTest::keyClicks(f->Edit1, typed);
        QCOMPARE(topic(), current);
        // The field, the list and the query are compared separately, since each could fall behind
        // the others.
        QCOMPARE(f->DBEdit6->text(), current);
        QCOMPARE(f->DBGrid2->model()->index(f->DBGrid2->currentIndex().row(), 0).data().toString(), current);
        // The search must not take the focus from the box, or the next typed letter would go
        // elsewhere.
        QCOMPARE(QApplication::focusWidget(), f->Edit1);
    }

    void aTextNoTopicBeginsWithLeavesTheCurrentNote()
    {
        TForm3* f = open();
        // Starting on the last note tells staying apart from going back to the first, which the
        // "no topic begins so" row of topicSearch() cannot do because it starts on the first note.
        f->Query1->last();
        QTest::keyClicks(f->Edit1, QStringLiteral("Xyz"));
        QCOMPARE(topic(), QStringLiteral("Gamma"));
    }

    void emptyingTheBoxMakesTheFirstNoteCurrent()
    {
        TForm3* f = open();
        QTest::keyClicks(f->Edit1, QStringLiteral("ga"));
        QCOMPARE(topic(), QStringLiteral("Gamma"));
        // Leaves "g", which still matches "Gamma". The next Backspace empties the box, and an
        // empty text goes to the first note instead of leaving the current one.
        QTest::keyClick(f->Edit1, Qt::Key_Backspace);
        QCOMPARE(topic(), QStringLiteral("Gamma"));
        QTest::keyClick(f->Edit1, Qt::Key_Backspace);
        QCOMPARE(topic(), QStringLiteral("Alpha"));
    }

    void aPendingChangeIsPostedBeforeTheSearch()
    {
        TForm3* f = open();
        f->DBEdit2->setFocus();
        f->DBEdit2->selectAll();
        QTest::keyClicks(f->DBEdit2, QStringLiteral("Ozel"));
        QCOMPARE(f->Query1->state(), lv::DataSetState::Edit);
        f->Edit1->setFocus();
        // One letter is enough: the note is posted first, and then the search moves from "Alpha"
        // to "Beta".
        QTest::keyClicks(f->Edit1, QStringLiteral("b"));
        QCOMPARE(f->Query1->state(), lv::DataSetState::Browse);
        QCOMPARE(m_bank->text(QStringLiteral("select Category from notbook where rowid = 1")), QStringLiteral("Ozel"));
        QCOMPARE(topic(), QStringLiteral("Beta"));
    }

    void aFailedPostStopsTheSearch()
    {
        TForm3* f = open();
        m_bank->exec(QStringLiteral("notbook.DB"),
                     QStringLiteral("CREATE TRIGGER noempty BEFORE UPDATE ON notbook WHEN coalesce(NEW.Question, '') "
                                    "= '' BEGIN SELECT RAISE(ABORT, 'a note needs a topic'); END;"));
        f->DBEdit6->setFocus();
        f->DBEdit6->selectAll();
        QTest::keyClick(f->DBEdit6, Qt::Key_Delete);
        // The focus moves before the answer is armed, so the box that is waited for has to come
        // from the typed letter and not from leaving the field.
        f->Edit1->setFocus();
        auto seen = pressOnModal(QStringLiteral("OK"));
        QTest::keyClicks(f->Edit1, QStringLiteral("g"));
        QVERIFY(seen->seen);
        QVERIFY2(seen->text.contains(QStringLiteral("a note needs a topic")), qPrintable(seen->text));
        QCOMPARE(f->Query1->state(), lv::DataSetState::Edit);
        // "g" would lead to "Gamma", record 3. Record 1 shows that the failed post stopped the
        // search before it moved.
        QCOMPARE(f->Query1->recNo(), 1);
    }

    void searchingAClosedQueryIsReported()
    {
        TForm3* f = open();
        f->Query1->close();
        auto seen = pressOnModal(QStringLiteral("OK"));
        // The error is raised inside the handler of the key, so it reaches the user as a message
        // box and not the test as an exception.
        QTest::keyClicks(f->Edit1, QStringLiteral("a"));
        QVERIFY(seen->seen);
        QCOMPARE(seen->text, QStringLiteral("Query1: Cannot perform this operation on a closed dataset."));
    }

    void aFoundNoteIsBroughtNearTheMiddle()
    {
        // Enough notes that record 150 lies far from both ends of the list, where it could not be
        // scrolled to the middle.
        TForm3* f = openNumberedNotes(200);
        QTest::keyClicks(f->Edit1, QStringLiteral("konu 150"));
        QCOMPARE(f->Query1->recNo(), 150);
        // Grid rows count from 0, so record 150 is row 149.
        const QRect cell = f->DBGrid2->visualRect(f->DBGrid2->model()->index(149, 0));
        const int middle = f->DBGrid2->viewport()->height() / 2;
        // The list scrolls by whole rows.
        QVERIFY2(qAbs(cell.center().y() - middle) <= 2 * cell.height(),
                 qPrintable(QStringLiteral("%1 vs %2").arg(cell.center().y()).arg(middle)));
    }

    void aFoundNoteKeepsTheStartOfTheTopicsInView()
    {
        TForm3* f = openNumberedNotes(60);
        // Grabbed before the search, as the reference for a list that is not scrolled sideways.
        const QImage titleBefore = f->DBGrid2->horizontalHeader()->grab().toImage();
        QTest::keyClicks(f->Edit1, QStringLiteral("konu 040"));
        QCOMPARE(f->Query1->recNo(), 40);
        // The column is wider than the list: the title "Konular" and the start
        // of every topic stay where they were painted before the search.
        QCOMPARE(f->DBGrid2->horizontalHeader()->grab().toImage(), titleBefore);
        const QImage rows = f->DBGrid2->viewport()->grab().toImage();
        const QRect cell = f->DBGrid2->visualRect(f->DBGrid2->model()->index(39, 0));
        // The row has to lie wholly inside the grabbed image, since the loop below reads pixels
        // between its top and bottom.
        QVERIFY(cell.top() >= 0 && cell.bottom() < rows.height());
        int firstInk = -1;
        // Goes column by column from the left, and the outer condition ends the search after the
        // first hit. A pixel counts as ink when its lightness is below 100. The stripe colour
        // behind an even record such as 40 has (255 + 210) / 2 = 232, so it does not count.
        for (int x = 0; x < rows.width() && firstInk < 0; ++x)
            for (int y = cell.top() + 1; y < cell.bottom(); ++y)
                if (QColor(rows.pixel(x, y)).lightness() < 100) {
                    firstInk = x;
                    break;
                }
        // Ink within the first 7 pixels means that the topic is seen from its first letter. If the
        // list had scrolled sideways, the start of the text would be cut off.
        QVERIFY2(firstInk >= 0 && firstInk <= 6, qPrintable(QString::number(firstInk)));
    }

    void tabInTheTopicListMovesFromNoteToNote()
    {
        // Five notes in all, which leaves two after "Gamma" to step through before the end of the
        // list is reached.
        m_bank->addNotes({QStringLiteral("Delta"), QStringLiteral("Epsilon")});
        TForm3* f = open();
        f->activateWindow();
        // focusWidget() gives a widget of the active window, so the focus checks below need the
        // window to be active.
        QVERIFY(QTest::qWaitForWindowActive(f));
        f->PageControl2->setCurrentWidget(f->TabSheet6);
        f->DBGrid2->setFocus();
        QTest::keyClick(f->DBGrid2, Qt::Key_Down);
        QTest::keyClick(f->DBGrid2, Qt::Key_Down);
        QCOMPARE(topic(), QStringLiteral("Gamma"));
        QTest::keyClick(f->DBGrid2, Qt::Key_Tab);
        QCOMPARE(topic(), QStringLiteral("Delta"));
        QCOMPARE(QApplication::focusWidget(), f->DBGrid2);
        // The first of these goes from "Delta" to "Epsilon", the last note, and the second starts
        // the new one.
        QTest::keyClick(f->DBGrid2, Qt::Key_Tab);
        QTest::keyClick(f->DBGrid2, Qt::Key_Tab);
        // On the last note a new one.
        QCOMPARE(f->Query1->state(), lv::DataSetState::Insert);
        QCOMPARE(QApplication::focusWidget(), f->DBGrid2);
        // Going back from the untouched new note cancels it, and "Epsilon" becomes current again.
        QTest::keyClick(f->DBGrid2, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(f->Query1->state(), lv::DataSetState::Browse);
        QCOMPARE(topic(), QStringLiteral("Epsilon"));
        QTest::keyClick(f->DBGrid2, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(topic(), QStringLiteral("Delta"));
        QCOMPARE(QApplication::focusWidget(), f->DBGrid2);
        // Ctrl+Tab leaves the list for the next control of the tab order.
        QTest::keyClick(f->DBGrid2, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), f->Edit1);
        // Tab widgets commonly use Ctrl+Tab to turn the page, and here the page has to stay.
        QCOMPARE(f->PageControl2->currentWidget(), f->TabSheet6);
        QCOMPARE(topic(), QStringLiteral("Delta"));
    }

    void navigatorButtonsOnTheNotes()
    {
        TForm3* f = open();
        QTest::mouseClick(f->DBNavigator1->button(lv::DBNavigator::Next), Qt::LeftButton);
        QCOMPARE(f->DBEdit6->text(), QStringLiteral("Beta"));
        QCOMPARE(f->DBGrid2->currentIndex().row(), 1);
        QTest::mouseClick(f->DBNavigator1->button(lv::DBNavigator::Last), Qt::LeftButton);
        QCOMPARE(f->DBEdit6->text(), QStringLiteral("Gamma"));
        QVERIFY(!f->DBNavigator1->button(lv::DBNavigator::Next)->isEnabled());
        // Refused once and accepted once, so that the question is shown to decide the matter. Each
        // answer serves one box, hence the second one is armed anew.
        auto cancel = pressOnModal(QStringLiteral("Cancel"));
        QTest::mouseClick(f->DBNavigator1->button(lv::DBNavigator::Delete), Qt::LeftButton);
        QVERIFY(cancel->seen);
        QCOMPARE(cancel->text, QStringLiteral("Delete record?"));
        QCOMPARE(f->Query1->recordCount(), 3);
        auto ok = pressOnModal(QStringLiteral("OK"));
        QTest::mouseClick(f->DBNavigator1->button(lv::DBNavigator::Delete), Qt::LeftButton);
        QVERIFY(ok->seen);
        QCOMPARE(f->Query1->recordCount(), 2);
        // The counts run from 3 to 2 after the accepted deletion and back to 3 after the post,
        // both in the query and in the stored table.
        QCOMPARE(m_bank->text(QStringLiteral("select count(*) from notbook")), QStringLiteral("2"));
        QTest::mouseClick(f->DBNavigator1->button(lv::DBNavigator::Insert), Qt::LeftButton);
        QCOMPARE(f->DBEdit6->text(), QString());
        QTest::keyClicks(f->DBEdit6, QStringLiteral("Yeni not"));
        QTest::mouseClick(f->DBNavigator1->button(lv::DBNavigator::Post), Qt::LeftButton);
        QCOMPARE(m_bank->text(QStringLiteral("select count(*) from notbook")), QStringLiteral("3"));
        QCOMPARE(f->DBGrid2->model()->rowCount(), 3);
    }

    void gridKeysOnTheNotes()
    {
        TForm3* f = open();
        // Watches the grid's model for as long as the test runs and reports inconsistent row
        // signals as test failures, which matters here because rows are inserted, dropped and
        // deleted.
        QAbstractItemModelTester tester(f->DBGrid2->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        f->DBGrid2->setFocus();
        QTest::keyClick(f->DBGrid2, Qt::Key_Down);
        QCOMPARE(f->DBEdit6->text(), QStringLiteral("Beta"));
        QTest::keyClick(f->DBGrid2, Qt::Key_Insert);
        QCOMPARE(f->Query1->state(), lv::DataSetState::Insert);
        // The new note has a row of its own before it is posted, so 3 notes give 4 rows.
        QCOMPARE(f->DBGrid2->model()->rowCount(), 4);
        // The untouched new note goes when the focus moves to the search box.
        f->Edit1->setFocus();
        QCOMPARE(f->Query1->state(), lv::DataSetState::Browse);
        QCOMPARE(f->DBGrid2->model()->rowCount(), 3);
        f->DBGrid2->setFocus();
        QTest::keyClick(f->DBGrid2, Qt::Key_F2);
        QVERIFY(f->DBGrid2->cellEditor());
        f->DBGrid2->cellEditor()->setText(QStringLiteral("Beta 2"));
        // QLineEdit::setText() clears the modified flag that typing would set, so it is set by
        // hand to make the text count as a change by the user.
        f->DBGrid2->cellEditor()->setModified(true);
        // Sent to the editor and not to the grid: leaving the row this way has to post the text
        // and then move up to "Alpha".
        QTest::keyClick(f->DBGrid2->cellEditor(), Qt::Key_Up);
        QCOMPARE(m_bank->text(QStringLiteral("select Question from notbook where rowid = 2")),
                 QStringLiteral("Beta 2"));
        QCOMPARE(f->DBEdit6->text(), QStringLiteral("Alpha"));
        auto seen = pressOnModal(QStringLiteral("OK"));
        // Deletes the current note, "Alpha", after the question is answered, and the following
        // note becomes current.
        QTest::keyClick(f->DBGrid2, Qt::Key_Delete, Qt::ControlModifier);
        QVERIFY(seen->seen);
        QCOMPARE(f->DBEdit6->text(), QStringLiteral("Beta 2"));
    }
};

// Supplies main() with a QApplication. The include after it brings in the generated meta-object
// code, which is needed because the class with Q_OBJECT is defined in a source file and not in a
// header.
QTEST_MAIN(TestAdresUData)
#include "tst_adresu_data.moc"
