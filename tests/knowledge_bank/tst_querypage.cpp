/*
 * Drives the search page of a main window through its real controls and checks what the user would
 * see and what ends up in the table files. For each test a fixture builds a new window over a
 * table of sample notes. A test fills the word box or the statement box, clicks a button, and then
 * compares the query's text, rows and state, the message shown and the colour of the note editor.
 * Message boxes and file dialogs block the click that opens them, so their answer must be set up
 * before the click. Values that must survive are read back from the table file, not from the
 * window.
 */
#include "BlockingFiles.h"
#include "MainWindowFixture.h"
#include "ModalAnswer.h"
#include "Painted.h"

#include "db/StatementGuard.h"
#include "dbui/DBEdit.h"
#include "dbui/DBNavigator.h"
#include "ui/Application.h"
#include "ui/CommonDialogs.h"
#include "ui/Panel.h"
#include "ui/RadioGroup.h"
#include "ui/SpeedButton.h"
#include "ui/StatementMemo.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QSplitter>
#include <QStandardPaths>
#include <QTabBar>

using lvtest::NoteRow;

namespace {

// A note body in RTF source form. Its visible text is "kalem defteri", but the bold codes split
// the first word into "ka\b lem", and "Arial" occurs just in the font table. That is how
// fieldSearch can tell a search in the stored source from one in the visible text: "Arial" is
// found, "kalem" is not.
const char* const notesRtf = "{\\rtf1\\ansi\\ansicpg1254{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs16 ka\\b lem\\b0  "
                             "defteri}";

// The rows are picked so that near misses stand side by side: category "Tarih" beside "Tarihler",
// "100% pure_x" beside "1000 pureAx" for the LIKE wildcards, three blanks inside "a   b", and
// quotes, a colon and a semicolon within topics. Many tests count or list these rows, so a changed
// row changes their expected results.
QList<NoteRow> sampleNotes()
{
    // The order matters: the first row is the one that tests edit as the current note and read
    // back as rowid 1.
    return {
        {QStringLiteral("Tarih"), QStringLiteral("Osmanlı tarihi"), QString::fromLatin1(notesRtf)},
        {QStringLiteral("Tarihler"), QStringLiteral("Tarama notları"), QStringLiteral("düz metin")},
        {QStringLiteral("Genel"), QStringLiteral("It's a: \"test\"; note"), QStringLiteral("x")},
        {QStringLiteral("Genel"), QStringLiteral("100% pure_x"), QStringLiteral("y")},
        {QStringLiteral("Genel"), QStringLiteral("1000 pureAx"), QStringLiteral("z")},
        {QStringLiteral("Genel"), QStringLiteral("a   b"), QStringLiteral("w")},
        {QStringLiteral("Saat"), QStringLiteral("saat:dakika"), QStringLiteral("v")},
    };
}

// The topics in table order, which is what the page must show whenever the unfiltered statement is
// open.
QStringList allTopics()
{
    QStringList out;
    for (const NoteRow& n : sampleNotes())
        out << n.question;
    return out;
}

// The three messages that tests compare word for word: a field search without a word, a statement
// that ran but found no rows, and a free statement that failed or gave no usable result.
const QString warningNoWord = QStringLiteral("Lütfen Aradığınız Sözcüğü Giriniz !");
const QString notFound = QStringLiteral("Aradığınız Kayıt Bulunamadı !");
const QString badStatement = QStringLiteral("SQL Cümleniz Hatalı !");

// Answers the next file dialog with `path` (or cancels it when empty).
std::shared_ptr<lvtest::SeenDialog> chooseFile(const QString& path)
{
    // Shared between the returned pointer and the handler, because the handler fills it later,
    // while the caller is inside the click that opens the dialog.
    auto seen = std::make_shared<lvtest::SeenDialog>();
    // Call this before the click: the dialog runs its own event loop, and the click does not
    // return until the handler has closed it.
    lvtest::whenModal(
        [path](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            // Some other modal window came up. It is closed so that the test fails on its checks
            // and does not hang.
            if (!dialog) {
                modal->close();
                return;
            }
            if (path.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->selectFile(path);
            // QFileDialog makes accept() protected. The call through QDialog compiles and, being
            // virtual, still runs the file dialog's own checks on the chosen name.
            static_cast<QDialog*>(dialog)->accept();
        },
        seen);
    return seen;
}

// Answers the next file dialog with `path` after running `before`, then
// presses OK on the dialog that follows it.
std::shared_ptr<lvtest::SeenDialog> chooseFileThenAnswer(const QString& path, std::function<void()> before)
{
    // Describes the second dialog, not the file dialog: callers read the error message from it.
    auto after = std::make_shared<lvtest::SeenDialog>();
    lvtest::whenModal([path, before, after](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        dialog->selectFile(path);
        // Runs while the file dialog is still open with the name already selected, so a file can
        // vanish between being chosen and being read.
        before();
        // The handler for the second dialog must be in place before the file dialog closes, since
        // the program goes on to read or write the file right after that and may open its message
        // at once.
        lvtest::whenModal(
            [](QWidget* next) {
                // Without an OK button the window is closed instead, so that the program does not
                // stay blocked.
                if (auto* b = lvtest::findButton(next, QStringLiteral("OK")))
                    b->click();
                else
                    next->close();
            },
            after);
        // done() ends the dialog directly and skips the checks of accept(), which would refuse a
        // file that no longer exists and would step into a folder instead of returning its name.
        // The tests need such names to reach the program.
        static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
    });
    return after;
}

// Writes the bytes unchanged, with no text mode that could turn line ends. It has to return void,
// because QVERIFY leaves the function with a bare return.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that cannot be opened gives an empty array, the same as an empty file. Callers compare
// with non-empty content, so a missing file still fails the test.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

// A slot named like another with _data added supplies the rows for it. Tests can drop the table,
// change its rows or close the window, so none may rely on what an earlier one left behind.
class TestQueryPage : public QObject
{
    Q_OBJECT

    std::unique_ptr<lv::Application> m_app;
    // Declared after the application object, so that it is also destroyed before it: the window
    // must not outlive the application.
    std::unique_ptr<lvtest::MainWindowFixture> m_fx;

    // Usable between open() and cleanup(). Tests that reset the fixture's form must not call it
    // afterwards.
    TForm3* f() const { return m_fx->f(); }

    // Builds a window over the given notes and table. init() calls it with the defaults; a test
    // that needs another table, such as one with a CHECK rule, calls it again and gets a new
    // window in place of the first.
    void open(const QList<NoteRow>& notes = sampleNotes(),
              const QString& table = QStringLiteral("CREATE TABLE notbook (Category VARCHAR(30), Question "
                                                    "VARCHAR(100), Answer TEXT)"))
    {
        // The old window and its folder go first, so that two fixtures never exist at the same
        // time.
        m_fx.reset();
        m_fx = std::make_unique<lvtest::MainWindowFixture>(notes, QList<lvtest::WordPair>{}, table);
        // The file dialogs browse the test's own folder, not the home folder.
        f()->OpenDialog1->setInitialDir(m_fx->folder.path());
        f()->savedialog1->setInitialDir(m_fx->folder.path());
    }

    // Clicks the button and answers the message it is expected to show.
    std::shared_ptr<lvtest::SeenDialog> clickAnswering(QAbstractButton* button)
    {
        // Set up before the click, because click() comes back only after the message has been
        // closed. When it returns, the result can be checked without waiting.
        auto seen = lvtest::pressOnModal(QStringLiteral("OK"));
        button->click();
        return seen;
    }

    // Clicks the button where no message may come.
    bool clickSilently(QAbstractButton* button)
    {
        // The handler is still set up, with a short limit, so that an unexpected message is
        // answered and reported instead of blocking the test.
        auto seen = lvtest::pressOnModal(QStringLiteral("OK"), 300);
        button->click();
        // Waits longer than the 300 given to the handler, so that a message arriving a little late
        // is still noticed and the handler does not run on into the next step.
        QTest::qWait(400);
        return !seen->seen;
    }

    // Fills in the inputs without starting the search; the caller clicks SpeedButton1. Item 0
    // compares the whole category, item 1 looks inside the topic and item 2 inside the stored note
    // body.
    void search(int item, const QString& word)
    {
        f()->RadioGroup1->setItemIndex(item);
        f()->Edit2->setText(word);
    }

    // Replaces the text of the box without running it; SpeedButton10 runs it.
    void setStatement(const QString& text) { f()->Memo3->setText(text); }

    // The colour that the note editor paints where it shows no text.
    QColor paintedEditorColour() const
    {
        // Takes a pixel six from the right and bottom edges, which the short sample notes do not
        // reach. This checks the painted result, while editorColor() gives the value that the form
        // reports.
        const QImage image = lvtest::grabbed(f()->DBRichEdit1->viewport());
        return QColor(image.pixel(image.width() - 6, image.height() - 6));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The file dialogs keep their state in the settings; the test keeps its own.
        QStandardPaths::setTestModeEnabled(true);
        m_app = std::make_unique<lv::Application>();
        // The error display is expected to carry this title, which tells an engine or file error
        // apart from the page's own "Warning" and "Information" messages.
        m_app->setTitle(QStringLiteral("My Lorvessa"));
    }

    // Runs before each test function and, where there is a data table, before each of its rows. So
    // every row starts with the sample notes, the unfiltered statement and the plain editor
    // colour.
    void init() { open(); }
    void cleanup() { m_fx.reset(); }
    void cleanupTestCase() { m_app.reset(); }

    void controlsInTheirPlaces()
    {
        QCOMPARE(f()->PageControl2->tabText(1), QStringLiteral("&Sorgu") + QString(19, QLatin1Char(' ')));
        struct Place
        {
            QWidget* control;
            QRect rect;
        };
        const Place places[] = {
            {f()->Label18, QRect(8, -2, 36, 13)},        {f()->Edit2, QRect(8, 11, 180, 21)},
            {f()->RadioGroup1, QRect(8, 32, 180, 67)},   {f()->SpeedButton1, QRect(8, 100, 180, 23)},
            {f()->Panel7, QRect(8, 125, 180, 30)},       {f()->Label19, QRect(8, 157, 60, 13)},
            {f()->Memo3, QRect(8, 170, 179, 44)},        {f()->SpeedButton10, QRect(8, 216, 89, 23)},
            {f()->SpeedButton6, QRect(96, 216, 92, 23)},
        };
        // The layout is described for a page 204 wide. The controls in the list other than labels
        // keep their left edge and become wider by the difference: on a page 210 wide this is 6,
        // and Edit2 is expected to be 186 wide.
        const int grown = f()->TabSheet7->width() - 204;
        for (const Place& p : places) {
            QCOMPARE(p.control->parentWidget(), f()->TabSheet7);
            if (auto* label = qobject_cast<QLabel*>(p.control)) {
                // A label is as large as its caption needs, at least its layout size.
                QCOMPARE(label->pos(), p.rect.topLeft());
                QVERIFY(label->width() >= p.rect.width());
                QVERIFY(label->width() >= label->sizeHint().width());
                continue;
            }
            QCOMPARE(p.control->geometry(), p.rect.adjusted(0, 0, grown, 0));
        }
        // The three flat buttons at their places in the panel's client area.
        const QPoint client = f()->Panel7->contentsRect().topLeft();
        QCOMPARE(f()->SpeedButton11->geometry(), QRect(client + QPoint(2, 2), QSize(23, 22)));
        QCOMPARE(f()->SpeedButton12->geometry(), QRect(client + QPoint(26, 2), QSize(23, 22)));
        QCOMPARE(f()->SpeedButton13->geometry(), QRect(client + QPoint(50, 2), QSize(23, 22)));
        QCOMPARE(f()->Panel7->bevelInner(), lv::Panel::bvRaised);
        QCOMPARE(f()->Panel7->bevelOuter(), lv::Panel::bvRaised);
        QCOMPARE(f()->Panel7->borderStyle(), lv::Panel::bsSingle);
    }

    // Checks the state of a new window before anything is clicked. Other tests build on it, above
    // all on the single line feed in the statement box and on the opening statement.
    void captionsHintsAndStart()
    {
        QCOMPARE(f()->Label18->text(), QStringLiteral("Sözcük"));
        QCOMPARE(f()->Label19->text(), QStringLiteral("SQL Cümlesi"));
        QCOMPARE(f()->RadioGroup1->title(), QStringLiteral("Arama Alanı"));
        QCOMPARE(f()->RadioGroup1->items(),
                 (QStringList{QStringLiteral("Kategori"), QStringLiteral("Konu"), QStringLiteral("Metin")}));
        QCOMPARE(f()->RadioGroup1->itemIndex(), 0);
        QCOMPARE(f()->SpeedButton1->text(), QStringLiteral("&Bul") + QString(7, QLatin1Char(' ')));
        QCOMPARE(f()->SpeedButton10->text(), QStringLiteral("&Sorgula"));
        QCOMPARE(f()->SpeedButton6->text(), QStringLiteral("&Tüm Veri"));
        // Qt takes the shortcut from the letter after the ampersand in the caption, so a new
        // caption also changes the key. accessKeysRunTheButtons presses two of these keys.
        QCOMPARE(f()->SpeedButton1->shortcut(), QKeySequence(Qt::ALT | Qt::Key_B));
        QCOMPARE(f()->SpeedButton10->shortcut(), QKeySequence(Qt::ALT | Qt::Key_S));
        QCOMPARE(f()->SpeedButton6->shortcut(), QKeySequence(Qt::ALT | Qt::Key_T));
        for (auto* b : {f()->SpeedButton1, f()->SpeedButton10, f()->SpeedButton6})
            QVERIFY(b->toolTip().isEmpty());
        QCOMPARE(f()->SpeedButton11->toolTip(), QStringLiteral("SQL Cümlesi Yükle"));
        QCOMPARE(f()->SpeedButton12->toolTip(), QStringLiteral("SQL Cümlesi Kaydet"));
        QCOMPARE(f()->SpeedButton13->toolTip(), QStringLiteral("Temizle"));
        for (auto* b : {f()->SpeedButton11, f()->SpeedButton12, f()->SpeedButton13})
            QVERIFY(b->isFlat());
        for (auto* b : {f()->SpeedButton1, f()->SpeedButton10, f()->SpeedButton6})
            QVERIFY2(!b->isFlat(), qPrintable(b->objectName()));
        QCOMPARE(f()->SpeedButton1->numGlyphs(), 1);
        for (auto* b :
             {f()->SpeedButton10, f()->SpeedButton11, f()->SpeedButton12, f()->SpeedButton13, f()->SpeedButton6})
            QCOMPARE(b->numGlyphs(), 2);
        QCOMPARE(f()->SpeedButton6->iconSize(), QSize(18, 18));

        QVERIFY(f()->Edit2->text().isEmpty());
        QCOMPARE(f()->Edit2->maxLength(), 32767);
        // The box starts with one line feed, which counts as one line and not as none. That makes
        // the first click on SpeedButton10 run a statement; see startingBoxRunsSixEmptyLines and,
        // for the truly empty box, clearedBoxDoesNothing.
        QCOMPARE(f()->Memo3->text(), QStringLiteral("\n"));
        QCOMPARE(f()->Memo3->lineCount(), 1);
        // This limit does not cut a loaded file: longFileLoadedWhole loads more than 200
        // characters and expects all of them.
        QCOMPARE(f()->Memo3->maxLength(), 200);
        QCOMPARE(f()->Memo3->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(f()->Memo3->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(m_fx->statement(), QStringLiteral("select * from notbook"));
        QCOMPARE(f()->editorColor(), m_fx->windowColor());
    }

    void sidePagesPaintTheWindowsFont()
    {
        // The window's font, as the text of every control beside the note
        // paints it: its letters are as wide as that font draws them.
        const QFont windowFont = f()->font();
        QCOMPARE(windowFont.family(), QStringLiteral("MS Sans Serif"));
        const QString word = QStringLiteral("Sözcük");
        f()->Edit2->setText(word);
        f()->Memo3->setText(word);
        f()->Edit1->setText(word);
        // One piece of text to measure: the page that must be in front, the control to grab, the
        // caption expected in it and the part of the grab to look at.
        struct Painted
        {
            QWidget* page;
            QWidget* control;
            QString text;
            QRect area; // where the text lies in the control's grab; empty: all of it
        };
        QRadioButton* kategori = f()->RadioGroup1->button(0);
        // The areas leave out whatever else would count as ink: the frames of the edits, the round
        // mark of the radio button, the button icons and, for the group box, everything from just
        // above its first radio button downwards.
        const QList<Painted> controls = {
            {f()->TabSheet7, f()->Label18, word, {}},
            {f()->TabSheet7, f()->Label19, QStringLiteral("SQL Cümlesi"), {}},
            {f()->TabSheet7, f()->Edit2, word, f()->Edit2->rect().adjusted(3, 3, -3, -3)},
            {f()->TabSheet7, f()->Memo3->viewport(), word, {}},
            {f()->TabSheet7, kategori, QStringLiteral("Kategori"), kategori->rect().adjusted(18, 0, 0, 0)},
            {f()->TabSheet7, f()->RadioGroup1, QStringLiteral("Arama Alanı"),
             QRect(0, 0, f()->RadioGroup1->width(), kategori->y() - 2)},
            {f()->TabSheet7, f()->SpeedButton10, QStringLiteral("Sorgula"),
             f()->SpeedButton10->rect().adjusted(f()->SpeedButton10->iconSize().width() + 6, 2, -2, -2)},
            {f()->TabSheet7, f()->SpeedButton6, QStringLiteral("Tüm Veri"),
             f()->SpeedButton6->rect().adjusted(f()->SpeedButton6->iconSize().width() + 6, 2, -2, -2)},
            {f()->TabSheet6, f()->Edit1, word, f()->Edit1->rect().adjusted(3, 3, -3, -3)},
            {f()->TabSheet6, f()->PageControl2->tabBar(), QStringLiteral("Liste"),
             f()->PageControl2->tabBar()->tabRect(0).adjusted(2, 2, -2, -4)},
        };
        for (const Painted& c : controls) {
            // A control on a hidden page may not be laid out yet, so its page is brought to the
            // front and the pending events are handled before the grab.
            f()->PageControl2->setCurrentWidget(c.page);
            QApplication::processEvents();
            const QRect ink = lvtest::inkBox(lvtest::grabbed(c.control), c.area);
            const QRect expected = lvtest::textInk(c.text, windowFont);
            // Compares the width of the ink, which differs between fonts, and allows one pixel of
            // difference for rounding.
            QVERIFY2(qAbs(ink.width() - expected.width()) <= 1,
                     qPrintable(QStringLiteral("%1: %2 wide, the window's font %3")
                                    .arg(c.control->objectName())
                                    .arg(ink.width())
                                    .arg(expected.width())));
        }

        // "Sözcük" lies at the page's top edge: the page shows all of its ink, dots included.
        f()->PageControl2->setCurrentWidget(f()->TabSheet7);
        QApplication::processEvents();
        const QImage page = lvtest::grabbed(f()->TabSheet7);
        const QRect label = f()->Label18->geometry();
        // Label18 sits at y -2 and Edit2 starts at y 11, so the visible strip for the word runs
        // from row 0 to row 10 of the page. The dots of the "ö" and "ü" are the first thing that
        // would be lost at the top.
        const QRect area(label.left(), 0, label.width(), f()->Edit2->y());
        QCOMPARE(lvtest::inkBox(page, area).height(), lvtest::textInk(word, windowFont).height());
        const QPalette colours = f()->Label18->palette();
        const QImage whole =
            lvtest::textImage(word, windowFont, colours.color(QPalette::Window), colours.color(QPalette::WindowText));
        // The same word is drawn alone in the label's own colours. Equal counts show that no pixel
        // is cut off by the page edge or covered by the edit below, which the height alone could
        // miss.
        QCOMPARE(lvtest::inkCount(page, area), lvtest::inkCount(whole));
    }

    // The page control's tabs are buttons: each framed in the palette's dark
    // colour, the current one pressed (the palette's mid colour), the other
    // raised (the button colour); they follow the current page.
    void sidePageTabsAreDrawnAsButtons()
    {
        QTabBar* tabs = f()->PageControl2->tabBar();
        const QPalette colours = tabs->palette();
        // Each page is brought to the front once, so that both tabs are seen pressed as well as
        // raised.
        for (QWidget* page : {static_cast<QWidget*>(f()->TabSheet7), static_cast<QWidget*>(f()->TabSheet6)}) {
            f()->PageControl2->setCurrentWidget(page);
            QApplication::processEvents();
            const QImage painted = lvtest::grabbed(tabs);
            for (int i = 0; i < tabs->count(); ++i) {
                const QRect tab = tabs->tabRect(i);
                // The blanks after the caption leave the tab's right part bare.
                const QPoint ground(tab.right() - 6, tab.center().y());
                const QPoint frame(tab.left(), tab.center().y());
                const QColor expected = i == f()->PageControl2->currentIndex() ? colours.color(QPalette::Mid)
                                                                               : colours.color(QPalette::Button);
                QCOMPARE(painted.pixelColor(ground).rgb(), expected.rgb());
                QCOMPARE(painted.pixelColor(frame).rgb(), colours.color(QPalette::Dark).rgb());
            }
            // If the two colours were equal, the comparisons above could not tell a pressed tab
            // from a raised one.
            QVERIFY(colours.color(QPalette::Mid) != colours.color(QPalette::Button));
        }
    }

    void tabOrderOnThePage()
    {
        // Keyboard focus goes to a control only in the active window, so the test waits for that
        // before it sends keys.
        f()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f()));
        f()->Edit2->setFocus();
        QTRY_VERIFY(f()->Edit2->hasFocus());
        QTest::keyClick(f()->Edit2, Qt::Key_Tab);
        // Tab enters the radio group at its first button, the one chosen at the start. The next
        // Tab leaves the whole group and goes straight to the statement box, past the search
        // button and the panel's buttons.
        QTRY_COMPARE(QApplication::focusWidget(), f()->RadioGroup1->button(0));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), f()->Memo3);
    }

    void controlsFollowThePageWidth()
    {
        const int before = f()->TabSheet7->width();
        const int editWidth = f()->Edit2->width();
        const int labelWidth = f()->Label18->width();
        // Moving the splitter gives the page more room. The test first makes sure that the page
        // really grew, as the widths below would prove nothing otherwise.
        f()->Splitter1->setSizes({300, 330});
        QTRY_VERIFY(f()->TabSheet7->width() > before);
        const int grown = f()->TabSheet7->width() - before;
        QCOMPARE(f()->Edit2->width(), editWidth + grown);
        QCOMPARE(f()->Memo3->width(), 179 + f()->TabSheet7->width() - 204);
        // In the layout both buttons end at x 188 (96 + 92 and 8 + 180), and they must still end
        // together after the resize.
        QCOMPARE(f()->SpeedButton6->geometry().right(), f()->SpeedButton1->geometry().right());
        QCOMPARE(f()->Label18->width(), labelWidth);
        QCOMPARE(f()->Edit2->y(), 11);
    }

    void emptyWordWarnsAndChangesNothing()
    {
        // Leaves the first note, because a query that was opened again would be back on it. The
        // unchanged current topic then shows that the warning came before anything was run.
        f()->Query1->next();
        const QString current = m_fx->currentTopic();
        search(1, QString());
        auto seen = clickAnswering(f()->SpeedButton1);
        QVERIFY(seen->seen);
        QCOMPARE(seen->objectName, QStringLiteral("MessageDlg"));
        QCOMPARE(seen->title, QStringLiteral("Warning"));
        QCOMPARE(seen->text, warningNoWord);
        QCOMPARE(seen->buttons, QStringList{QStringLiteral("OK")});
        QCOMPARE(m_fx->statement(), QStringLiteral("select * from notbook"));
        QCOMPARE(m_fx->currentTopic(), current);
        QCOMPARE(m_fx->topics(), allTopics());
        QCOMPARE(f()->editorColor(), m_fx->windowColor());
    }

    // Each row gives the field to search, the word and the topics expected in table order; an
    // empty list means that the "not found" message must come.
    void fieldSearch_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QStringList>("found");
        const QString tarih = QStringLiteral("Osmanlı tarihi");
        const QString tarama = QStringLiteral("Tarama notları");
        const QString quoted = QStringLiteral("It's a: \"test\"; note");
        // "Tarihler" also contains the word, so a search by part would give two rows here.
        QTest::newRow("category equals, not contains") << 0 << QStringLiteral("Tarih") << QStringList{tarih};
        QTest::newRow("category part finds nothing") << 0 << QStringLiteral("Tari") << QStringList{};
        // Finds "tarihi" as well as "Tarama": LIKE in SQLite ignores the case of ASCII letters.
        QTest::newRow("topic contains") << 1 << QStringLiteral("tar") << QStringList{tarih, tarama};
        QTest::newRow("blanks only") << 1 << QStringLiteral("   ") << QStringList{QStringLiteral("a   b")};
        QTest::newRow("apostrophe") << 1 << QStringLiteral("It's") << QStringList{quoted};
        QTest::newRow("quotes colon semicolon") << 1 << QStringLiteral("a: \"test\";") << QStringList{quoted};
        // The word looks like a parameter name. As a bound value it is plain text and just finds
        // the topic that contains it.
        QTest::newRow("colon and a name")
            << 1 << QStringLiteral(":dakika") << QStringList{QStringLiteral("saat:dakika")};
        QTest::newRow("category with quote and semicolon") << 0 << QStringLiteral("Gen'el;") << QStringList{};
        // The pattern becomes '%100%%', so the typed sign matches any text and "1000 pureAx" is
        // found too.
        QTest::newRow("percent is a wildcard")
            << 1 << QStringLiteral("100%") << QStringList{QStringLiteral("100% pure_x"), QStringLiteral("1000 pureAx")};
        // The typed underscore stands for any one character, here the "A" of "pureAx".
        QTest::newRow("underscore is a wildcard")
            << 1 << QStringLiteral("pure_x")
            << QStringList{QStringLiteral("100% pure_x"), QStringLiteral("1000 pureAx")};
        QTest::newRow("body source: font name") << 2 << QStringLiteral("Arial") << QStringList{tarih};
        QTest::newRow("body source: word broken by codes") << 2 << QStringLiteral("kalem") << QStringList{};
        QTest::newRow("body source: plain word") << 2 << QStringLiteral("defteri") << QStringList{tarih};
    }

    void fieldSearch()
    {
        QFETCH(int, item);
        QFETCH(QString, word);
        QFETCH(QStringList, found);
        search(item, word);
        // An expected message gets a long limit, as a slow machine must not fail the test. Where
        // none is expected, the limit is short and the wait below covers it.
        auto seen = lvtest::pressOnModal(QStringLiteral("OK"), found.isEmpty() ? 10000 : 300);
        f()->SpeedButton1->click();
        if (found.isEmpty()) {
            QVERIFY(seen->seen);
            QCOMPARE(seen->title, QStringLiteral("Information"));
            QCOMPARE(seen->text, notFound);
            // A search without hits leaves the query open on an empty result. On a new window the
            // editor also keeps its plain colour, because a miss does not set the tint.
            QVERIFY(f()->Query1->active());
            QCOMPARE(f()->editorColor(), m_fx->windowColor());
        } else {
            QTest::qWait(400);
            QVERIFY(!seen->seen);
            QCOMPARE(m_fx->currentTopic(), found.first());
            QCOMPARE(f()->editorColor(), TForm3::foundRowsColor());
        }
        QCOMPARE(m_fx->topics(), found);
        // The word is never part of the statement's text.
        const QStringList statements = {QStringLiteral("select * from notbook where Category = :word"),
                                        QStringLiteral("select * from notbook where Question like '%' || :word || '%'"),
                                        QStringLiteral("select * from notbook where Answer like '%' || :word || '%'")};
        // The item number is also the index into the list, so the order of the statements must
        // follow the order of the radio buttons.
        QCOMPARE(m_fx->statement(), statements.at(item));
    }

    // Follows the colour through one sequence: a hit tints the editor, a miss leaves the colour as
    // it was, and the command for all notes sets it back. Each step depends on the one before it.
    void coloursAfterHitMissAndAllNotes()
    {
        QCOMPARE(TForm3::foundRowsColor(), QColor(0xE8, 0xE8, 0xFF));
        QCOMPARE(paintedEditorColour(), m_fx->windowColor());
        search(1, QStringLiteral("tar"));
        QVERIFY(clickSilently(f()->SpeedButton1));
        QCOMPARE(f()->editorColor(), TForm3::foundRowsColor());
        QCOMPARE(paintedEditorColour(), QColor(232, 232, 255));

        // A second search looks at all notes again, not at the first result.
        search(1, QStringLiteral("pure"));
        QVERIFY(clickSilently(f()->SpeedButton1));
        QCOMPARE(m_fx->topics().size(), 2);

        search(1, QStringLiteral("yok böyle"));
        auto seen = clickAnswering(f()->SpeedButton1);
        QCOMPARE(seen->text, notFound);
        QVERIFY(m_fx->topics().isEmpty());
        // Still tinted from the earlier hit. The same miss on a new window leaves the plain
        // colour, as fieldSearch checks.
        QCOMPARE(f()->editorColor(), TForm3::foundRowsColor());
        QCOMPARE(paintedEditorColour(), QColor(232, 232, 255));

        QVERIFY(clickSilently(f()->SpeedButton6));
        QCOMPARE(m_fx->statement(), QStringLiteral("select * from notbook"));
        QCOMPARE(m_fx->topics(), allTopics());
        QCOMPARE(m_fx->currentTopic(), allTopics().first());
        QCOMPARE(f()->editorColor(), m_fx->windowColor());
        QCOMPARE(paintedEditorColour(), m_fx->windowColor());
    }

    void freeStatementPaintsTheFoundRowsColour()
    {
        setStatement(QStringLiteral("select * from notbook"));
        QVERIFY(clickSilently(f()->SpeedButton10));
        QCOMPARE(paintedEditorColour(), QColor(232, 232, 255));
    }

    // The query starts on the last note, so record 1 afterwards shows that the command opens the
    // notes again even when the statement is already the unfiltered one.
    void allNotesBeforeAnySearch()
    {
        f()->Query1->last();
        QVERIFY(clickSilently(f()->SpeedButton6));
        QCOMPARE(f()->Query1->recNo(), 1);
        QCOMPARE(f()->editorColor(), m_fx->windowColor());
    }

    void pendingNoteSettledFirst_data()
    {
        QTest::addColumn<int>("command"); // 0 field search, 1 free statement, 2 all notes
        QTest::addColumn<bool>("throughEditor");
        QTest::newRow("field search, topic edit") << 0 << false;
        QTest::newRow("free statement, topic edit") << 1 << false;
        QTest::newRow("all notes, topic edit") << 2 << false;
        QTest::newRow("field search, note editor") << 0 << true;
    }

    // A note that is still being edited must be stored before any of the three commands replaces
    // the query. The edit is made either in the topic field or in the rich text editor, which
    // holds its text until the note is posted.
    void pendingNoteSettledFirst()
    {
        QFETCH(int, command);
        QFETCH(bool, throughEditor);
        if (throughEditor) {
            // Puts the note into edit mode as typing would. The text then goes in through the
            // document, so no window focus is needed.
            QVERIFY(f()->DBRichEdit1->beginEdit());
            QTextCursor cursor(f()->DBRichEdit1->document());
            cursor.movePosition(QTextCursor::End);
            cursor.insertText(QStringLiteral(" eklendi"));
        } else {
            f()->Query1->edit();
            f()->Query1->fieldByName(QStringLiteral("Question"))->setAsString(QStringLiteral("Değişti"));
        }
        QAbstractButton* button = f()->SpeedButton6;
        if (command == 0) {
            search(0, QStringLiteral("Tarih"));
            button = f()->SpeedButton1;
        } else if (command == 1) {
            setStatement(QStringLiteral("select * from notbook"));
            button = f()->SpeedButton10;
        }
        QVERIFY(clickSilently(button));
        QVERIFY(f()->Query1->active());
        QCOMPARE(f()->Query1->state(), lv::DataSetState::Browse);
        if (throughEditor) {
            // Reads the stored value from the table file, since the window could still show text
            // that was never written. The note body is RTF source, hence the search for the added
            // word and not a comparison of the whole text.
            const QString stored =
                m_fx->folder
                    .scalar(QStringLiteral("notbook.DB"), QStringLiteral("SELECT Answer FROM notbook WHERE rowid = 1"))
                    .toString();
            QVERIFY2(stored.contains(QStringLiteral("eklendi")), qPrintable(stored));
        } else {
            QCOMPARE(m_fx->folder.scalar(QStringLiteral("notbook.DB"),
                                         QStringLiteral("SELECT Question FROM notbook WHERE rowid = 1")),
                     QVariant(QStringLiteral("Değişti")));
        }
    }

    // A new note without any input must be dropped, not stored as an empty row: the file still
    // holds the seven sample notes after the search.
    void untouchedInsertIsCancelled()
    {
        f()->Query1->append();
        search(1, QStringLiteral("tar"));
        QVERIFY(clickSilently(f()->SpeedButton1));
        QCOMPARE(m_fx->folder.scalar(QStringLiteral("notbook.DB"), QStringLiteral("SELECT count(*) FROM notbook")),
                 QVariant(qint64(sampleNotes().size())));
    }

    void failedPostStopsTheCommand_data()
    {
        QTest::addColumn<int>("command");
        QTest::newRow("field search") << 0;
        QTest::newRow("free statement") << 1;
        QTest::newRow("all notes") << 2;
    }

    // The changed topic breaks the table's CHECK rule, so storing it fails. The command must stop
    // there and keep the note in edit mode, or the user's input would be lost.
    void failedPostStopsTheCommand()
    {
        QFETCH(int, command);
        // Opens a second window in place of the one from init(). The sample notes meet the rule,
        // so the table can be filled.
        open(sampleNotes(), QStringLiteral("CREATE TABLE notbook (Category VARCHAR(30), Question VARCHAR(100) "
                                           "CHECK (Question <> 'yasak'), Answer TEXT)"));
        f()->Query1->edit();
        f()->Query1->fieldByName(QStringLiteral("Question"))->setAsString(QStringLiteral("yasak"));
        QAbstractButton* button = command == 0   ? f()->SpeedButton1
                                  : command == 1 ? f()->SpeedButton10
                                                 : f()->SpeedButton6;
        // Both inputs are filled whichever button is under test, so that the failed post is the
        // one reason for a message.
        search(0, QStringLiteral("Tarih"));
        setStatement(QStringLiteral("select * from notbook"));
        auto seen = clickAnswering(button);
        QVERIFY(seen->seen);
        QCOMPARE(seen->objectName, QStringLiteral("ErrorDisplay"));
        QCOMPARE(seen->title, QStringLiteral("My Lorvessa"));
        // Nothing went on: the note is still being edited under the old statement.
        QVERIFY(f()->Query1->active());
        QCOMPARE(f()->Query1->state(), lv::DataSetState::Edit);
        QCOMPARE(m_fx->statement(), QStringLiteral("select * from notbook"));
        QCOMPARE(m_fx->currentTopic(), QStringLiteral("yasak"));
        QCOMPARE(f()->editorColor(), m_fx->windowColor());
    }

    void startingBoxRunsSixEmptyLines()
    {
        auto seen = clickAnswering(f()->SpeedButton10);
        QCOMPARE(seen->title, QStringLiteral("Warning"));
        QCOMPARE(seen->text, badStatement);
        // The statement always gets six lines from the box, and lines that the box does not have
        // become empty ones. With its single empty line the box therefore gives six empty lines,
        // which do not make a statement.
        QCOMPARE(f()->Query1->sql().lines(), QStringList(6, QString()));
        QVERIFY(!f()->Query1->active());
        QVERIFY(f()->DBRichEdit1->toPlainText().isEmpty());
        QVERIFY(f()->DBEdit6->text().isEmpty());
        QCOMPARE(f()->editorColor(), m_fx->windowColor());
        // The failure closed the query and emptied the note's controls. The command for all notes
        // must bring everything back without a restart.
        QVERIFY(clickSilently(f()->SpeedButton6));
        QCOMPARE(m_fx->topics(), allTopics());
    }

    // A box with no lines at all is ignored without a message, unlike the starting box with its
    // one empty line. Record 2 remains current, so the query was not opened again.
    void clearedBoxDoesNothing()
    {
        QVERIFY(clickSilently(f()->SpeedButton13));
        QVERIFY(f()->Memo3->text().isEmpty());
        QCOMPARE(f()->Memo3->lineCount(), 0);
        f()->Query1->next();
        QVERIFY(clickSilently(f()->SpeedButton10));
        QCOMPARE(m_fx->statement(), QStringLiteral("select * from notbook"));
        QCOMPARE(f()->Query1->recNo(), 2);
    }

    // openAfter tells a statement that failed from one that ran: the query is closed after a
    // failure but stays open on an empty result.
    void freeStatement_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message"); // empty: no message
        QTest::addColumn<bool>("openAfter");
        QTest::newRow("found rows") << QStringLiteral("select * from notbook\nwhere Category = 'Genel'") << QString()
                                    << true;
        QTest::newRow("empty result") << QStringLiteral("select * from notbook where Category = 'Yok'") << notFound
                                      << true;
        QTest::newRow("syntax error") << QStringLiteral("selec * from notbook") << badStatement << false;
        QTest::newRow("parameter outside quotes")
            << QStringLiteral("select * from notbook where Question = :dakika") << badStatement << false;
        QTest::newRow("parameter inside quotes")
            << QStringLiteral("select * from notbook where Question = 'saat:dakika'") << QString() << true;
        // freeStatement has just bound a value to this very name in a field search. If that value
        // were kept, the statement would find the "Genel" notes instead of failing.
        QTest::newRow("the field search's parameter gets no value")
            << QStringLiteral("select * from notbook where Category = :word") << badStatement << false;
        // The statement itself is valid and its result stays open, but the page warns because the
        // fields that show a note are missing.
        QTest::newRow("result without the note's fields")
            << QStringLiteral("select Question from notbook") << badStatement << true;
        QTest::newRow("missing table") << QStringLiteral("select * from yoktablo") << badStatement << false;
    }

    void freeStatement()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(bool, openAfter);
        // A field search first binds its word; the free statement must not reuse it.
        search(0, QStringLiteral("Genel"));
        QVERIFY(clickSilently(f()->SpeedButton1));
        // The field search has tinted the editor. The tint is removed first, so that the colour
        // checked below comes from the free statement alone.
        setEditorColorToWindow();
        setStatement(text);
        if (message.isEmpty()) {
            QVERIFY(clickSilently(f()->SpeedButton10));
            QCOMPARE(f()->editorColor(), TForm3::foundRowsColor());
        } else {
            auto seen = clickAnswering(f()->SpeedButton10);
            QCOMPARE(seen->text, message);
            QCOMPARE(seen->title, message == notFound ? QStringLiteral("Information") : QStringLiteral("Warning"));
            // An empty result is treated like a failure here: the editor is tinted just when rows
            // were found.
            QCOMPARE(f()->editorColor(), m_fx->windowColor());
        }
        QCOMPARE(f()->Query1->active(), openAfter);
        // Short statements are filled up to six lines as well; see startingBoxRunsSixEmptyLines.
        QCOMPARE(f()->Query1->sql().count(), 6);
    }

    // A statement without a result set is carried out and still ends in the warning. The next
    // listing lacks the four "Genel" notes, so the warning does not mean that nothing was changed.
    void deleteTakesEffectAndWarns()
    {
        setStatement(QStringLiteral("delete from notbook where Category = 'Genel'"));
        auto seen = clickAnswering(f()->SpeedButton10);
        QCOMPARE(seen->text, badStatement);
        QVERIFY(!f()->Query1->active());
        QVERIFY(clickSilently(f()->SpeedButton6));
        QCOMPARE(m_fx->topics(), (QStringList{QStringLiteral("Osmanlı tarihi"), QStringLiteral("Tarama notları"),
                                              QStringLiteral("saat:dakika")}));
    }

    // A statement that would open a transaction is refused, so the topic posted after it
    // is in the file at once, and still there after the program ends.
    void transactionStatementLosesNoLaterPost()
    {
        setStatement(QStringLiteral("begin"));
        auto seen = clickAnswering(f()->SpeedButton10);
        QCOMPARE(seen->text, badStatement);
        QVERIFY(clickSilently(f()->SpeedButton6));
        // The topic goes in by keyboard through the bound edit and is posted with the navigator,
        // the way a user would do it.
        f()->DBEdit6->setFocus();
        f()->DBEdit6->selectAll();
        QTest::keyClicks(f()->DBEdit6, QStringLiteral("Yeni konu"));
        f()->DBNavigator1->btnClick(lv::DBNavigator::Post);
        QCOMPARE(f()->Query1->state(), lv::DataSetState::Browse);
        QVERIFY(!f()->DBNavigator1->button(lv::DBNavigator::Post)->isEnabled());
        const QString stored = QStringLiteral("SELECT Question FROM notbook WHERE rowid = 1");
        QCOMPARE(m_fx->folder.scalar(QStringLiteral("notbook.DB"), stored), QVariant(QStringLiteral("Yeni konu")));
        // SQLite keeps a rollback journal while a transaction is writing. No such file after the
        // post means that the change has been committed.
        QVERIFY(!QFile::exists(m_fx->folder.file(QStringLiteral("notbook.DB-journal"))));
        m_fx->form.reset(); // the end of the program closes the tables
        QCOMPARE(m_fx->folder.scalar(QStringLiteral("notbook.DB"), stored), QVariant(QStringLiteral("Yeni konu")));
    }

    // A table of the user's with a column called rowid: its values show, and the row
    // posted is the row shown.
    void freeStatementOverAColumnNamedRowid()
    {
        setStatement(QStringLiteral("create table kendi (rowid VARCHAR(10), Category VARCHAR(30), Question "
                                    "VARCHAR(100), Answer TEXT)"));
        // The table is created in a file of its own, kendi.DB, which is where the last check reads
        // it.
        QCOMPARE(clickAnswering(f()->SpeedButton10)->text, badStatement); // no result set, but the table is there
        setStatement(QStringLiteral("insert into kendi values ('k1', 'Genel', 'Birinci', 'x')"));
        QCOMPARE(clickAnswering(f()->SpeedButton10)->text, badStatement);
        setStatement(QStringLiteral("select * from kendi"));
        QVERIFY(clickSilently(f()->SpeedButton10));
        QCOMPARE(f()->Query1->fieldByName(QStringLiteral("rowid"))->asString(), QStringLiteral("k1"));
        f()->DBEdit6->setFocus();
        f()->DBEdit6->selectAll();
        QTest::keyClicks(f()->DBEdit6, QStringLiteral("Ikinci"));
        f()->DBNavigator1->btnClick(lv::DBNavigator::Post);
        QCOMPARE(f()->Query1->state(), lv::DataSetState::Browse);
        // With a column of that name, "rowid" in SQLite means the user's column and not the hidden
        // row number. The value "k1:Ikinci" shows that the post changed the topic of the right row
        // and left the column alone.
        QCOMPARE(m_fx->folder.scalar(QStringLiteral("kendi.DB"),
                                     QStringLiteral("SELECT \"rowid\" || ':' || Question FROM kendi")),
                 QVariant(QStringLiteral("k1:Ikinci")));
    }

    void statementsBehindTheTablesAreRefused_data()
    {
        // Run one after the other; relative file names land in the program's working folder.
        QTest::addColumn<QStringList>("statements");
        // The second statement could work only if the first had been let through, so both must end
        // in the warning.
        QTest::newRow("attach, then a table in the attached file")
            << QStringList{QStringLiteral("attach 'e.db' as e"), QStringLiteral("create table e.t(x)")};
        QTest::newRow("detach") << QStringList{QStringLiteral("detach notbook")};
        QTest::newRow("vacuum into") << QStringList{QStringLiteral("vacuum English into 'p.db'")};
        // The second statement would damage the stored table definition if the first one had any
        // effect.
        QTest::newRow("writable schema, then the schema written")
            << QStringList{QStringLiteral("pragma writable_schema=1"),
                           QStringLiteral("update notbook.sqlite_master set sql = 'CREATE TABLE notbook (x'")};
        QTest::newRow("savepoint") << QStringList{QStringLiteral("savepoint s")};
    }

    void statementsBehindTheTablesAreRefused()
    {
        QFETCH(QStringList, statements);
        QTemporaryDir outside;
        const QString working = QDir::currentPath();
        // An empty folder becomes the working folder, so that any file created under a relative
        // name shows up in the listing below.
        QDir::setCurrent(outside.path());
        for (const QString& text : statements) {
            setStatement(text);
            auto seen = clickAnswering(f()->SpeedButton10);
            QCOMPARE(seen->text, badStatement);
            QVERIFY(!f()->Query1->active());
        }
        // Goes back to the old folder before the checks that follow and before the temporary
        // folder is deleted.
        QDir::setCurrent(working);
        QCOMPARE(QDir(outside.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        // The notes are still reachable, and what is posted stays, after a restart too.
        QVERIFY(clickSilently(f()->SpeedButton6));
        QCOMPARE(m_fx->topics(), allTopics());
        f()->Query1->edit();
        f()->Query1->fieldByName(QStringLiteral("Question"))->setAsString(QStringLiteral("Sonra"));
        f()->Query1->post();
        // Closing the form stands for the end of the program. The file is then checked as a whole
        // and for the posted topic.
        m_fx->form.reset();
        QCOMPARE(m_fx->folder.scalar(QStringLiteral("notbook.DB"), QStringLiteral("pragma integrity_check")),
                 QVariant(QStringLiteral("ok")));
        QCOMPARE(m_fx->folder.scalar(QStringLiteral("notbook.DB"),
                                     QStringLiteral("SELECT Question FROM notbook WHERE rowid = 1")),
                 QVariant(QStringLiteral("Sonra")));
    }

    // A statement without end stops at the memory budget and says so; the notes query
    // is closed as after any failed statement.
    void endlessStatementStopsWithAClearMessage()
    {
        // 16 << 20 is 16,777,216 bytes, which the message must give as "16 MB".
        lv::StatementGuard::setMemoryBudget(16 << 20);
        setStatement(QStringLiteral("with recursive c(x) as (select 1 union all select x + 1 from c)\n"
                                    "select x as Category, x as Question, x as Answer from c"));
        auto seen = clickAnswering(f()->SpeedButton10);
        // Set back before the checks, because a failed check leaves the function at once and the
        // budget is not tied to this window: later tests would run under it.
        lv::StatementGuard::setMemoryBudget(0);
        QCOMPARE(seen->title, QStringLiteral("Warning"));
        QVERIFY2(seen->text.startsWith(QStringLiteral("The statement was stopped")), qPrintable(seen->text));
        QVERIFY(seen->text.contains(QStringLiteral("16 MB")));
        QVERIFY(!f()->Query1->active());
        QCOMPARE(f()->editorColor(), m_fx->windowColor());
        QVERIFY(clickSilently(f()->SpeedButton6));
        QCOMPARE(m_fx->topics(), allTopics());
    }

    void engineFailuresOfSearchAndAllNotes()
    {
        QCOMPARE(paintedEditorColour(), m_fx->windowColor());
        // Starts with a hit, so that the editor is tinted. The checks below can then show that a
        // failing command leaves the colour as it was.
        search(1, QStringLiteral("tar"));
        QVERIFY(clickSilently(f()->SpeedButton1));
        QCOMPARE(f()->editorColor(), TForm3::foundRowsColor());
        QCOMPARE(paintedEditorColour(), QColor(232, 232, 255));
        // A statement that drops the notes table runs, then warns.
        setStatement(QStringLiteral("drop table notbook"));
        auto seen = clickAnswering(f()->SpeedButton10);
        QCOMPARE(seen->text, badStatement);

        // The field search catches nothing: the engine's own text shows.
        search(0, QStringLiteral("Tarih"));
        seen = clickAnswering(f()->SpeedButton1);
        QCOMPARE(seen->objectName, QStringLiteral("ErrorDisplay"));
        QCOMPARE(seen->title, QStringLiteral("My Lorvessa"));
        QVERIFY(!f()->Query1->active());
        // The new statement is put in place before the query is opened, so it stays there after
        // the failure although the query is closed.
        QCOMPARE(m_fx->statement(), QStringLiteral("select * from notbook where Category = :word"));
        QCOMPARE(f()->editorColor(), TForm3::foundRowsColor());

        seen = clickAnswering(f()->SpeedButton6);
        QCOMPARE(seen->objectName, QStringLiteral("ErrorDisplay"));
        QVERIFY(!f()->Query1->active());
        QCOMPARE(m_fx->statement(), QStringLiteral("select * from notbook"));
        // The command for all notes resets the colour just when its query opens. Here the table is
        // gone, so the tint stays.
        QCOMPARE(f()->editorColor(), TForm3::foundRowsColor());
    }

    void accessKeysRunTheButtons()
    {
        f()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f()));
        f()->Query1->last();
        // Without this the test could not tell a working key from one that does nothing, because
        // record 1 is the expected end state.
        QVERIFY(f()->Query1->recNo() > 1);
        QTest::keyClick(f(), Qt::Key_T, Qt::AltModifier);
        QTRY_COMPARE(f()->Query1->recNo(), 1);

        search(1, QString());
        // Set up before the key is sent, since the key may open the message at once, just as a
        // click does.
        auto seen = lvtest::pressOnModal(QStringLiteral("OK"));
        QTest::keyClick(f(), Qt::Key_B, Qt::AltModifier);
        QTRY_VERIFY(seen->seen);
        QCOMPARE(seen->text, warningNoWord);
    }

    void sevenDisplayLinesRunCutToSix()
    {
        // One line of text that the box wraps onto seven display lines, the
        // seventh holding only the last word: the statement runs without it.
        QString comment;
        const QString last = QStringLiteral("'%tarih%'");
        // Adds one letter at a time until the box wraps onto a seventh line. The filler is inside
        // an SQL comment, so it does not matter where the box breaks it. The limit of 400 ends the
        // loop if the box never gets that far.
        do {
            comment += QLatin1Char('x');
            setStatement(QStringLiteral("select * from notbook where /* ") + comment +
                         QStringLiteral(" */ Category = 'Tarih' and Question like ") + last);
        } while (f()->Memo3->lineCount() < 7 && comment.size() < 400);
        QCOMPARE(f()->Memo3->lineCount(), 7);
        QCOMPARE(f()->Memo3->line(6), last);
        QVERIFY(!f()->Memo3->text().contains(QLatin1Char('\n')));
        // Cut after six lines, the statement ends in "Question like" with nothing to compare with,
        // and so it fails.
        auto seen = clickAnswering(f()->SpeedButton10);
        QCOMPARE(seen->text, badStatement);
        QStringList six;
        for (int i = 0; i < 6; ++i)
            six << f()->Memo3->line(i);
        // What runs is made of the lines as displayed, not of the text, which has no line feed at
        // all. The width of the box therefore decides how much of a long statement is run.
        QCOMPARE(f()->Query1->sql().lines(), six);

        // With these sizes the box breaks the same text into at most six lines, so nothing is cut
        // and the search finds its one note.
        f()->Splitter1->setSizes({200, 430});
        QTRY_VERIFY(f()->Memo3->lineCount() <= 6);
        QVERIFY(clickSilently(f()->SpeedButton10));
        QCOMPARE(m_fx->topics(), QStringList{QStringLiteral("Osmanlı tarihi")});
        QCOMPARE(f()->editorColor(), TForm3::foundRowsColor());
    }

    // Loading turns code page 1254 into text with plain line feeds, and saving turns it back but
    // writes each line end as CR LF. A file loaded with LF ends is therefore not saved byte for
    // byte.
    void statementFileLoadedAndSaved()
    {
        const QString in = m_fx->folder.file(QStringLiteral("in.sql"));
        // "select * from notbook" / "where Category = 'Ğüşiöç'" in code page 1254, LF ends, a final LF.
        writeBytes(in, QByteArray("select * from notbook\nwhere Category = '\xD0\xFC\xFEi\xF6\xE7'\n"));
        auto seen = chooseFile(in);
        f()->SpeedButton11->click();
        QVERIFY(seen->seen);
        QCOMPARE(seen->objectName, QStringLiteral("OpenDialog1"));
        QCOMPARE(f()->Memo3->text(), QStringLiteral("select * from notbook\nwhere Category = 'Ğüşiöç'\n"));

        const QString out = m_fx->folder.file(QStringLiteral("out.sql"));
        seen = chooseFile(out);
        f()->SpeedButton12->click();
        QVERIFY(seen->seen);
        QCOMPARE(seen->objectName, QStringLiteral("savedialog1"));
        QCOMPARE(readBytes(out), QByteArray("select * from notbook\r\nwhere Category = '\xD0\xFC\xFEi\xF6\xE7'\r\n"));

        // Without a line feed at the end of the text, none is added to the file.
        setStatement(QStringLiteral("select *\nfrom notbook"));
        const QString second = m_fx->folder.file(QStringLiteral("second.sql"));
        seen = chooseFile(second);
        f()->SpeedButton12->click();
        QCOMPARE(readBytes(second), QByteArray("select *\r\nfrom notbook"));
    }

    void longFileLoadedWhole()
    {
        const QString in = m_fx->folder.file(QStringLiteral("long.sql"));
        // 28 characters, 30 times 10 and 5 more make 333, well above the 200 that the box gives as
        // its maximum length.
        const QByteArray text = "select * from notbook where " + QByteArray("1 = 1 and ").repeated(30) + "1 = 1";
        QVERIFY(text.size() > 200);
        writeBytes(in, text);
        chooseFile(in);
        f()->SpeedButton11->click();
        QCOMPARE(f()->Memo3->text(), QString::fromLatin1(text));
        QVERIFY(f()->Memo3->length() > 200);
    }

    void cancelledDialogsChangeNothing()
    {
        setStatement(QStringLiteral("select 1"));
        auto seen = chooseFile(QString());
        f()->SpeedButton11->click();
        QVERIFY(seen->seen);
        QCOMPARE(f()->Memo3->text(), QStringLiteral("select 1"));
        // The list of files before the cancelled save; an equal list afterwards shows that not
        // even an empty file was created.
        const QStringList before = QDir(m_fx->folder.path()).entryList(QDir::Files);
        seen = chooseFile(QString());
        f()->SpeedButton12->click();
        QVERIFY(seen->seen);
        QCOMPARE(QDir(m_fx->folder.path()).entryList(QDir::Files), before);
    }

    // Four failures, each with its own message. The statement box must keep "select 1" through the
    // three failed loads, so the file has to be read and checked before the text is replaced.
    void fileFailuresReachTheErrorDisplay()
    {
        setStatement(QStringLiteral("select 1"));
        const QString gone = m_fx->folder.file(QStringLiteral("gone.sql"));
        writeBytes(gone, "x");
        // The dialog takes an existing file, which is gone before it is read.
        auto shown = chooseFileThenAnswer(gone, [gone]() { QFile::remove(gone); });
        f()->SpeedButton11->click();
        QTRY_VERIFY(shown->seen);
        QCOMPARE(shown->objectName, QStringLiteral("ErrorDisplay"));
        QCOMPARE(shown->text, QStringLiteral("Cannot open file %1.").arg(gone));
        QCOMPARE(f()->Memo3->text(), QStringLiteral("select 1"));

        // A FIFO would hold the whole program until something writes into it.
        {
            const QString fifo = m_fx->folder.file(QStringLiteral("pipe.sql"));
            // Opening a FIFO for reading normally waits for a writer. The watcher lets the test
            // check that the program refused the file without such a wait.
            lvtest::WatchedFifo watched(fifo);
            QVERIFY(watched.made());
            shown = chooseFileThenAnswer(fifo, []() {});
            f()->SpeedButton11->click();
            QTRY_VERIFY(shown->seen);
            QCOMPARE(shown->objectName, QStringLiteral("ErrorDisplay"));
            QCOMPARE(shown->text, QStringLiteral("Cannot open file %1.").arg(fifo));
            QVERIFY(!watched.readerWaited());
            QCOMPARE(f()->Memo3->text(), QStringLiteral("select 1"));
        }

        // More than the box can hold at all.
        const QString huge = m_fx->folder.file(QStringLiteral("huge.sql"));
        // One byte more than the capacity, the smallest size that must be refused.
        writeBytes(huge, QByteArray(lv::StatementMemo::Capacity + 1, 'x'));
        shown = chooseFileThenAnswer(huge, []() {});
        f()->SpeedButton11->click();
        QTRY_VERIFY(shown->seen);
        QCOMPARE(shown->objectName, QStringLiteral("ErrorDisplay"));
        QCOMPARE(shown->text, QStringLiteral("Text exceeds memo capacity."));
        QCOMPARE(f()->Memo3->text(), QStringLiteral("select 1"));

        // A folder stands where the file would go: no one can replace it by a file.
        const QString target = m_fx->folder.file(QStringLiteral("taken.sql"));
        // The path names a folder, so the save cannot put its file there. The folder must still be
        // one afterwards.
        QVERIFY(QDir().mkdir(target));
        shown = chooseFileThenAnswer(target, []() {});
        f()->SpeedButton12->click();
        QTRY_VERIFY(shown->seen);
        QCOMPARE(shown->objectName, QStringLiteral("ErrorDisplay"));
        QCOMPARE(shown->text, QStringLiteral("Cannot create file %1.").arg(target));
        QVERIFY(QFileInfo(target).isDir());
        // No temporary file is left beside it.
        QCOMPARE(QDir(m_fx->folder.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("taken")),
                 QStringList());
    }

private:
    // Uses the command for all notes, so it also replaces the current statement and its rows, not
    // just the colour. Call it before the step under test, not after it.
    void setEditorColorToWindow()
    {
        QVERIFY(clickSilently(f()->SpeedButton6));
        QCOMPARE(f()->editorColor(), m_fx->windowColor());
    }
};

// Supplies main() with a QApplication and runs the private slots. The include after it is needed
// because a class with Q_OBJECT in a source file has its generated code compiled along with that
// file.
QTEST_MAIN(TestQueryPage)
#include "tst_querypage.moc"
