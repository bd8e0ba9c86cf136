/*
 * Clicks the note form's command buttons with simulated mouse events and compares what is left
 * behind: the dataset state, the editor's text and selection, the clipboard and the stored body.
 * Each case builds its own NoteWindow from a list of note bodies, while the clipboard and the
 * printer are shared by the whole process, so a case that depends on them sets them up first. An
 * edit reaches the stored row at post(), after which storedText() decodes the row for comparison.
 * Where a click brings up a modal dialog, its answer is registered before the click, since the
 * dialog holds up the code that opened it.
 */
#include "NoteWindow.h"

#include "rtf/RtfFormat.h"
#include "ui/CommonDialogs.h"
#include "ui/SpeedButton.h"

#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

using lvtest::NoteWindow;
using namespace lv;

namespace {

// Finds the button by object name, not by caption. A missing name ends the whole test program
// through qFatal, so callers may use the returned pointer without a check.
SpeedButton* button(TForm3* form, const QString& name)
{
    auto* b = form->findChild<SpeedButton*>(name);
    if (!b)
        qFatal("no button %s", qPrintable(name));
    return b;
}

// Sends press and release through the widget, so that the button's focus policy takes part as it
// does for a user. The undo tests rely on this: the click must leave the focus where it was.
void click(TForm3* form, const QString& name)
{
    QTest::mouseClick(button(form, name), Qt::LeftButton);
}

// Counts page objects in the raw PDF. The character after "/Page" must not be "s": "/Type /Page"
// followed by a line break counts, while the page tree's "/Type /Pages" does not. This needs page
// objects that are written uncompressed. An unreadable file gives -1, which is below any page
// count a test asks for.
int pdfPageCount(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // Latin-1 maps every byte to one character, so the binary streams in the PDF cannot upset the
    // conversion.
    const QString pdf = QString::fromLatin1(f.readAll());
    return int(pdf.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

// The text of a stored body, as the note editor shows it.
QString storedText(const QString& stored)
{
    // A reader of its own, apart from the window's editor, shows what was really stored. Decoding
    // also lets a plain body and a rich text body be compared in the same way.
    DBRichEdit reader;
    reader.loadFromBytes(DBRichEdit::bytesOfStoredValue(stored));
    return reader.plainText();
}

// Object names of the buttons as findChild() needs them. The tooltips compared in
// buttonsAndHints() tie each name to its command.
const QString cutButton = QStringLiteral("SpeedButton25");
const QString copyButton = QStringLiteral("SpeedButton26");
const QString pasteButton = QStringLiteral("SpeedButton27");
const QString undoButton = QStringLiteral("SpeedButton28");
const QString clearButton = QStringLiteral("SpeedButton79");
const QString selectAllButton = QStringLiteral("SpeedButton97");
const QString printButton = QStringLiteral("SpeedButton90");

} // namespace

// A slot ending in _data fills the table for the slot named before the suffix, which then runs
// once per row. The column names must match the names given to QFETCH.
class TestNoteCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void buttonsAndHints();
    void commandsOnAnEmptyResultStartANote_data();
    void commandsOnAnEmptyResultStartANote();
    void editStateKeptWhenAlreadyEditing_data();
    void editStateKeptWhenAlreadyEditing();
    void pasteWithoutTextOnTheClipboard();
    void pasteTakesTheInsertionPointsFormat();
    void cutInABrowsingNote();
    void copyInABrowsingNote();
    void undoInTheNoteEditor();
    void undoInTheStagingEditor();
    void undoWithTheFocusInTheTopicEdit();
    void selectAllThenMoveDropsTheEdit();
    void clearStoresAnEmptyBody();
    void editStateFailures_data();
    void editStateFailures();
    void editorBoundToNoField();
    void cutOnAReadOnlyResult();
    void print_data();
    void print();
};

// The focus policy matters as much as the hints: undo acts on the editor that has the focus, so a
// button that took it on a click would lose the command's target.
void TestNoteCommands::buttonsAndHints()
{
    NoteWindow w({QStringLiteral("not")});
    const QList<QPair<QString, QString>> hints = {
        {cutButton, QStringLiteral("Kes")},        {copyButton, QStringLiteral("Kopyala")},
        {pasteButton, QStringLiteral("Yapıştır")}, {undoButton, QStringLiteral("Geri Al")},
        {clearButton, QStringLiteral("Temizle")},  {selectAllButton, QStringLiteral("Tümünü Seç!")},
        {printButton, QStringLiteral("Yazdır")},
    };
    for (const auto& [name, hint] : hints) {
        SpeedButton* b = button(w.form.get(), name);
        QCOMPARE(b->toolTip(), hint);
        QCOMPARE(b->focusPolicy(), Qt::NoFocus);
    }
}

// Expected text per command when there is no row at all. Paste alone brings text; the other
// commands still start a note but leave it empty.
void TestNoteCommands::commandsOnAnEmptyResultStartANote_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("text");
    QTest::newRow("paste") << pasteButton << QStringLiteral("yeni");
    QTest::newRow("clear") << clearButton << QString();
    QTest::newRow("select all") << selectAllButton << QString();
    QTest::newRow("cut") << cutButton << QString();
}

void TestNoteCommands::commandsOnAnEmptyResultStartANote()
{
    QFETCH(QString, command);
    QFETCH(QString, text);
    NoteWindow w({});
    TForm3* f = w.form.get();
    QCOMPARE(f->Query1->recordCount(), 0);
    // Set for all the rows, not just for paste, so that a command that wrongly inserted the
    // clipboard would show "yeni" in the editor.
    NoteWindow::setClipboardText(QStringLiteral("yeni"));
    click(f, command);
    QCOMPARE(f->Query1->state(), DataSetState::Insert);
    QCOMPARE(w.editor->plainText(), text);
    QVERIFY(!QApplication::activeModalWidget());
}

// The test types X at position 0 before the command. In edit state "not" becomes "Xnot", and a
// paste behind the X gives "Xyeninot". In insert state the editor starts empty, so the same steps
// give "X" and "Xyeni".
void TestNoteCommands::editStateKeptWhenAlreadyEditing_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("insert");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("selected");
    QTest::newRow("paste, edit") << pasteButton << false << QStringLiteral("Xyeninot") << QString();
    QTest::newRow("paste, insert") << pasteButton << true << QStringLiteral("Xyeni") << QString();
    QTest::newRow("select all, edit") << selectAllButton << false << QStringLiteral("Xnot") << QStringLiteral("Xnot");
    QTest::newRow("select all, insert") << selectAllButton << true << QStringLiteral("X") << QStringLiteral("X");
    QTest::newRow("clear, edit") << clearButton << false << QString() << QString();
}

void TestNoteCommands::editStateKeptWhenAlreadyEditing()
{
    QFETCH(QString, command);
    QFETCH(bool, insert);
    QFETCH(QString, text);
    QFETCH(QString, selected);
    NoteWindow w({QStringLiteral("not")});
    TForm3* f = w.form.get();
    if (insert)
        f->Query1->insert();
    else
        f->Query1->edit();
    // Remembered before the command, because a dataset that is already in Edit or Insert must stay
    // in just that state.
    const DataSetState state = f->Query1->state();
    QVERIFY(NoteWindow::focus(w.editor));
    w.editor->setSelStart(0);
    // The typed X is the pending change. If the command entered the edit state afresh and reloaded
    // the note, the X would be gone from the expected text.
    QTest::keyClicks(w.editor, QStringLiteral("X"));
    NoteWindow::setClipboardText(QStringLiteral("yeni"));
    click(f, command);
    QCOMPARE(f->Query1->state(), state);
    QCOMPARE(w.editor->plainText(), text);
    QCOMPARE(w.editor->selText(), selected);
    f->Query1->post();
    // The window starts with one note, so the inserted one is stored as number 2, while an edit
    // changes number 1.
    QCOMPARE(storedText(w.stored(insert ? 2 : 1)), text);
}

// With nothing to paste the dataset still goes to Edit, but the text stays as it is.
void TestNoteCommands::pasteWithoutTextOnTheClipboard()
{
    NoteWindow w({QStringLiteral("not")});
    TForm3* f = w.form.get();
    QGuiApplication::clipboard()->clear();
    click(f, pasteButton);
    QCOMPARE(f->Query1->state(), DataSetState::Edit);
    QCOMPARE(w.editor->plainText(), QStringLiteral("not"));
}

// Copies a bold word and pastes it into an italic note. Although the clipboard also holds the
// formatted version, the pasted letters must take the style found at the caret.
void TestNoteCommands::pasteTakesTheInsertionPointsFormat()
{
    NoteWindow w({QStringLiteral("{\\rtf1 {\\b kalin} duz}"), QStringLiteral("{\\rtf1 {\\i egik}}")});
    TForm3* f = w.form.get();
    w.select(0, 5);
    QCOMPARE(w.editor->selAttrStyle(), int(fsBold));
    click(f, copyButton);
    QCOMPARE(NoteWindow::clipboardText(), QStringLiteral("kalin"));
    QVERIFY(NoteWindow::clipboardHasRtf()); // the copy carries the formatting
    f->Query1->next();
    // Browsing: edit state reloads the note and the text goes where the load left the caret.
    click(f, pasteButton);
    QCOMPARE(f->Query1->state(), DataSetState::Edit);
    QCOMPARE(w.editor->plainText(), QStringLiteral("kalinegik"));
    // "kalin" has 5 letters and "egik" 4, so 9 positions. They are checked one by one, so that a
    // single letter that stayed bold is noticed.
    for (int i = 0; i < 9; ++i) {
        w.select(i, 1);
        QCOMPARE(w.editor->selAttrStyle(), int(fsItalic));
    }
}

// The selection must survive the change from Browse to Edit, or there would be nothing left to
// cut. In "bir kelime" start 3 and length 7 cover the blank and the word, which leaves "bir". The
// clipboard starts with another word, so the text found there afterwards must come from the cut.
void TestNoteCommands::cutInABrowsingNote()
{
    NoteWindow w({QStringLiteral("bir kelime")});
    TForm3* f = w.form.get();
    NoteWindow::setClipboardText(QStringLiteral("önceki"));
    w.select(3, 7);
    click(f, cutButton);
    QCOMPARE(f->Query1->state(), DataSetState::Edit);
    QCOMPARE(w.editor->plainText(), QStringLiteral("bir"));
    QCOMPARE(NoteWindow::clipboardText(), QStringLiteral(" kelime"));
    f->Query1->post();
    QCOMPARE(storedText(w.stored(1)), QStringLiteral("bir"));
}

// Copying reads the note without starting an edit: state, selection and stored body stay as they
// were. Start 4 and length 6 select "kelime".
void TestNoteCommands::copyInABrowsingNote()
{
    NoteWindow w({QStringLiteral("bir kelime")});
    TForm3* f = w.form.get();
    w.select(4, 6);
    click(f, copyButton);
    QCOMPARE(NoteWindow::clipboardText(), QStringLiteral("kelime"));
    QCOMPARE(f->Query1->state(), DataSetState::Browse);
    QCOMPARE(w.editor->plainText(), QStringLiteral("bir kelime"));
    QCOMPARE(w.editor->selStart(), 4);
    QCOMPARE(w.editor->selLength(), 6);
    QCOMPARE(w.stored(1), QStringLiteral("bir kelime"));
}

void TestNoteCommands::undoInTheNoteEditor()
{
    NoteWindow w({QStringLiteral("not")});
    TForm3* f = w.form.get();
    QVERIFY(NoteWindow::focus(w.editor));
    // Position 3 is the end of "not", so the typed letters give "notlar". One undo takes back all
    // three of them, and the dataset stays in Edit although the text is again the stored one.
    w.editor->setSelStart(3);
    QTest::keyClicks(w.editor, QStringLiteral("lar"));
    QCOMPARE(w.editor->plainText(), QStringLiteral("notlar"));
    click(f, undoButton);
    QCOMPARE(w.editor->plainText(), QStringLiteral("not"));
    QCOMPARE(f->Query1->state(), DataSetState::Edit);
    QVERIFY(w.editor->hasFocus());
}

// Undo follows the focus: here it empties the staging editor, while the note and the dataset,
// which took no part in the typing, stay untouched.
void TestNoteCommands::undoInTheStagingEditor()
{
    NoteWindow w({QStringLiteral("not")});
    TForm3* f = w.form.get();
    // Tab from the topic edit reaches the hidden staging editor.
    QVERIFY(NoteWindow::focus(f->DBEdit6));
    QTest::keyClick(f->DBEdit6, Qt::Key_Tab);
    // The focus may arrive only after events have been processed, and keys sent before that would
    // go to the wrong widget.
    QVERIFY(QTest::qWaitFor([&]() { return f->RichEdit1->hasFocus(); }, 5000));
    QTest::keyClicks(f->RichEdit1, QStringLiteral("gizli"));
    QCOMPARE(f->RichEdit1->plainText(), QStringLiteral("gizli"));
    click(f, undoButton);
    QCOMPARE(f->RichEdit1->plainText(), QString());
    QCOMPARE(w.editor->plainText(), QStringLiteral("not"));
    QCOMPARE(f->Query1->state(), DataSetState::Browse);
}

// With the focus in a field that is neither of the two rich text editors, undo does nothing: both
// the typed topic and the earlier change in the note remain.
void TestNoteCommands::undoWithTheFocusInTheTopicEdit()
{
    NoteWindow w({QStringLiteral("not")});
    TForm3* f = w.form.get();
    QVERIFY(NoteWindow::focus(w.editor));
    w.editor->setSelStart(3);
    QTest::keyClicks(w.editor, QStringLiteral("lar"));
    QVERIFY(NoteWindow::focus(f->DBEdit6));
    // Puts the caret at the end with nothing selected, so that the exclamation mark is appended to
    // "Konu 1" and does not replace it.
    f->DBEdit6->end(false);
    QTest::keyClicks(f->DBEdit6, QStringLiteral("!"));
    click(f, undoButton);
    QCOMPARE(f->DBEdit6->text(), QStringLiteral("Konu 1!"));
    QCOMPARE(w.editor->plainText(), QStringLiteral("notlar"));
    QCOMPARE(f->Query1->state(), DataSetState::Edit);
    QVERIFY(!QApplication::activeModalWidget());
}

// Select all puts the dataset into Edit but modifies nothing, so moving to the next row ends the
// edit without a write.
void TestNoteCommands::selectAllThenMoveDropsTheEdit()
{
    NoteWindow w({QStringLiteral("birinci not"), QStringLiteral("ikinci not")});
    TForm3* f = w.form.get();
    QVERIFY(NoteWindow::focus(f->DBEdit6));
    click(f, selectAllButton);
    QCOMPARE(f->Query1->state(), DataSetState::Edit);
    QCOMPARE(w.editor->selText(), QStringLiteral("birinci not"));
    QVERIFY(f->DBEdit6->hasFocus()); // the selection shows while the focus stays
    QVERIFY(!w.editor->hideSelection());
    f->Query1->next();
    QCOMPARE(f->Query1->state(), DataSetState::Browse);
    // Nothing was written: the plain body was not rewritten as rich text.
    QCOMPARE(w.stored(1), QStringLiteral("birinci not"));
}

// Clearing differs from cutting in that the clipboard keeps its content. The stored body is not an
// empty string afterwards but a rich text document without text, which is why it is decoded before
// the comparison.
void TestNoteCommands::clearStoresAnEmptyBody()
{
    NoteWindow w({QStringLiteral("{\\rtf1 {\\b silinecek} not}")});
    TForm3* f = w.form.get();
    NoteWindow::setClipboardText(QStringLiteral("pano"));
    click(f, clearButton);
    QCOMPARE(f->Query1->state(), DataSetState::Edit);
    QCOMPARE(w.editor->plainText(), QString());
    // This mark has to be set, since it makes the post store the emptied body.
    QVERIFY(w.editor->modifiedMark());
    f->Query1->post();
    QVERIFY(w.stored(1).startsWith(QStringLiteral("{\\rtf")));
    QCOMPARE(storedText(w.stored(1)), QString());
    QCOMPARE(NoteWindow::clipboardText(), QStringLiteral("pano"));
}

// Pairs each of three commands with both failures, which makes six rows. Cut is absent because it
// stays silent on a read-only result, see cutOnAReadOnlyResult().
void TestNoteCommands::editStateFailures_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("message");
    const QString closed = QStringLiteral("Query1: Cannot perform this operation on a closed dataset.");
    const QString readOnly = QStringLiteral("Query1: Cannot modify a read-only dataset.");
    for (const auto& [name, command] :
         {std::pair{"paste", pasteButton}, std::pair{"clear", clearButton}, std::pair{"select all", selectAllButton}}) {
        QTest::addRow("%s, closed", name) << command << true << closed;
        QTest::addRow("%s, read-only", name) << command << false << readOnly;
    }
}

void TestNoteCommands::editStateFailures()
{
    QFETCH(QString, command);
    QFETCH(bool, closed);
    QFETCH(QString, message);
    NoteWindow w({QStringLiteral("bir kelime")});
    TForm3* f = w.form.get();
    if (closed)
        f->Query1->close();
    else
        w.runStatement(QStringLiteral("select distinct * from notbook"));
    // Closing the query empties the editor, so the closed rows compare with an empty text and the
    // read-only rows with the note.
    const QString text = closed ? QString() : QStringLiteral("bir kelime");
    QCOMPARE(w.editor->plainText(), text);
    if (!closed)
        w.select(4, 3);
    NoteWindow::setClipboardText(QStringLiteral("pano"));
    auto seen = lvtest::pressOnModal(QStringLiteral("OK"));
    click(f, command);
    // The message may appear only once the click has returned, so the event loop is run until it
    // has been seen.
    QVERIFY(QTest::qWaitFor([&]() { return seen->seen; }, 5000));
    QCOMPARE(seen->text, message);
    QCOMPARE(seen->title, QStringLiteral("My Lorvessa"));
    QCOMPARE(w.editor->plainText(), text);
    // The three selected characters are still selected: the command failed before it touched the
    // editor.
    QCOMPARE(w.editor->selLength(), closed ? 0 : 3);
    QCOMPARE(NoteWindow::clipboardText(), QStringLiteral("pano"));
    if (!closed)
        QCOMPARE(f->Query1->state(), DataSetState::Browse);
}

// The statement leaves out the column that the editor shows, yet the result can be modified.
// Paste, clear and select all therefore reach the edit state without an error, but have no field
// to change.
void TestNoteCommands::editorBoundToNoField()
{
    NoteWindow w({QStringLiteral("bir kelime")});
    TForm3* f = w.form.get();
    w.runStatement(QStringLiteral("select Category, Question from notbook"));
    QVERIFY(f->Query1->canModify());
    QCOMPARE(w.editor->plainText(), QString());
    NoteWindow::setClipboardText(QStringLiteral("pano"));
    // A cut changes nothing and shows nothing.
    click(f, cutButton);
    QCOMPARE(f->Query1->state(), DataSetState::Browse);
    for (const QString& command : {pasteButton, clearButton, selectAllButton}) {
        click(f, command);
        QCOMPARE(f->Query1->state(), DataSetState::Edit);
        QCOMPARE(w.editor->plainText(), QString());
        // Back to Browse, so that the next command has to enter the edit state by itself.
        f->Query1->cancel();
    }
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(NoteWindow::clipboardText(), QStringLiteral("pano"));
}

// A cut that cannot edit leaves note and clipboard alone and shows no message, unlike the commands
// in editStateFailures().
void TestNoteCommands::cutOnAReadOnlyResult()
{
    NoteWindow w({QStringLiteral("bir kelime")});
    TForm3* f = w.form.get();
    w.runStatement(QStringLiteral("select distinct * from notbook"));
    NoteWindow::setClipboardText(QStringLiteral("pano"));
    w.select(0, 3);
    click(f, cutButton);
    QCOMPARE(f->Query1->state(), DataSetState::Browse);
    QCOMPARE(w.editor->plainText(), QStringLiteral("bir kelime"));
    QCOMPARE(NoteWindow::clipboardText(), QStringLiteral("pano"));
    QVERIFY(!QApplication::activeModalWidget());
}

// The page limits are wide because the layout depends on fonts and paper: 400 lines on 4 pages are
// 100 a page, on 40 pages 10 a page. An empty note still prints one page.
void TestNoteCommands::print_data()
{
    QTest::addColumn<QString>("answer");       // to "Print to text?"
    QTest::addColumn<QString>("dialogAnswer"); // to the print dialog; empty: it must not show
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("minPages"); // 0: nothing printed
    QTest::addColumn<int>("maxPages");
    QTest::newRow("no") << QStringLiteral("No") << QString() << 3 << 0 << 0;
    QTest::newRow("print dialog cancelled") << QStringLiteral("Yes") << QStringLiteral("Cancel") << 3 << 0 << 0;
    QTest::newRow("empty note") << QStringLiteral("Yes") << QStringLiteral("Print") << 0 << 1 << 1;
    QTest::newRow("long note") << QStringLiteral("Yes") << QStringLiteral("Print") << 400 << 4 << 40;
}

void TestNoteCommands::print()
{
    QFETCH(QString, answer);
    QFETCH(QString, dialogAnswer);
    QFETCH(int, lines);
    QFETCH(int, minPages);
    QFETCH(int, maxPages);
    // With 0 lines the list stays empty and join() gives an empty body, which is the "empty note"
    // row.
    QStringList body;
    for (int i = 0; i < lines; ++i)
        body << QStringLiteral("Satır %1: bilgi bankasının uzun bir notu").arg(i + 1);
    NoteWindow w({body.join(QStringLiteral("\r\n"))});
    TForm3* f = w.form.get();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("not.pdf"));
    // The printer object is shared with the form's code, so directing it to a PDF file here
    // decides where the button prints. The document name is preset so that its reset by the print
    // can be seen.
    QPrinter* printer = lv::printer();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdf);
    printer->setDocName(QStringLiteral("önceki"));

    auto confirm = std::make_shared<lvtest::SeenDialog>();
    auto printDialog = std::make_shared<lvtest::SeenDialog>();
    // The two dialogs come one after the other. The handler for the print dialog is registered
    // from within the first one, before the click that closes the confirmation and lets the print
    // dialog open. Without a dialogAnswer no second handler exists, and its record must stay
    // unseen.
    lvtest::whenModal(
        [=](QWidget* box) {
            if (!dialogAnswer.isEmpty())
                lvtest::whenModal(
                    [dialogAnswer](QWidget* d) {
                        if (auto* b = lvtest::findButton(d, dialogAnswer))
                            b->click();
                    },
                    printDialog, 60000, box);
            if (auto* b = lvtest::findButton(box, answer))
                b->click();
        },
        confirm);
    click(f, printButton);
    QVERIFY(confirm->seen);
    QCOMPARE(confirm->title, QStringLiteral("Confirm"));
    QCOMPARE(confirm->text, QStringLiteral("Print to text?"));
    QCOMPARE(confirm->buttons.size(), 2);
    QCOMPARE(printDialog->seen, !dialogAnswer.isEmpty());
    // When nothing is to be printed, not even an empty file may be left.
    if (minPages == 0) {
        QVERIFY(!QFile::exists(pdf));
        return;
    }
    const int pages = pdfPageCount(pdf);
    QVERIFY2(pages >= minPages && pages <= maxPages, qPrintable(QString::number(pages)));
    QCOMPARE(printer->docName(), QString());
    QCOMPARE(f->Query1->state(), DataSetState::Browse);
}

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestNoteCommands)
#include "tst_notecommands.moc"
