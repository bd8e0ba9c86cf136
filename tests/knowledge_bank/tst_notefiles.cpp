/*
 * Loads files into notes and saves notes to files through the form's two buttons, and checks the
 * refusals, cancelled dialogs and errors on the way. In both directions the content passes through
 * the hidden staging editor RichEdit1 and the clipboard, so the tests look at these stations as
 * well as at the note editor, the stored row and the file. The dialog's answer has to be queued
 * with chooseFile() or a similar handler before the click that opens it. Written content is judged
 * by reading it back into a fresh editor, not by comparing bytes.
 */
#include "NoteWindow.h"
#include "OfficeReader.h"

#include "rtf/RtfFormat.h"
#include "ui/CommonDialogs.h"
#include "ui/SpeedButton.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>

using lvtest::NoteWindow;
using namespace lv;

namespace {

// loadRefused is shown when a file is to be loaded into a note that already has content, pageEmpty
// when a save finds the note editor empty.
const QString loadButton = QStringLiteral("SpeedButton23");
const QString saveButton = QStringLiteral("SpeedButton24");
const QString loadRefused = QStringLiteral("Lütfen Önce Yeni bir Kayıt Açınız !");
const QString pageEmpty = QStringLiteral("Sayfa Boş !");

void click(TForm3* form, const QString& name)
{
    QTest::mouseClick(form->findChild<SpeedButton*>(name), Qt::LeftButton);
}

// Types the name into the dialog's name field as the user does (selectFile
// leaves a focused field alone).
void typeFileName(QFileDialog* dialog, const QString& fileName)
{
    // The object name is that of the line edit in Qt's own widget dialog. Where that field is not
    // found, selectFile() has to do.
    if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        edit->setText(fileName);
    else
        dialog->selectFile(fileName);
}

// Answers the next file dialog with a file name (empty: Cancel) and, when
// given, a file type.
std::shared_ptr<lvtest::SeenDialog> chooseFile(const QString& fileName, const QString& nameFilter = {})
{
    // Only registers the handler and returns at once, so it must be called before the click. The
    // record is shared: the handler fills it when the dialog shows, and the caller reads it after
    // the click.
    auto seen = std::make_shared<lvtest::SeenDialog>();
    lvtest::whenModal(
        [fileName, nameFilter](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            // Some other modal window, such as a message box, is closed, so that the click can
            // return and the test fails on its checks instead of hanging.
            if (!dialog) {
                modal->close();
                return;
            }
            if (fileName.isEmpty()) {
                dialog->reject();
                return;
            }
            // The type of the file's extension, so that the file shows in the
            // list and the name is taken as it is (also on a real X server).
            QString type = nameFilter;
            // An explicit nameFilter wins, because the loop fills only an empty type. Otherwise
            // the first filter naming the extension is taken: for "not.rtf" that is the first one
            // with "*.rtf". A name without extension and without a filter keeps the dialog's
            // current type.
            const QString suffix = QFileInfo(fileName).suffix();
            for (const QString& filter : dialog->nameFilters())
                if (type.isEmpty() && !suffix.isEmpty() && filter.contains(QStringLiteral("*.") + suffix))
                    type = filter;
            if (!type.isEmpty())
                dialog->selectNameFilter(type);
            // The name comes after the type, because in a save dialog a change of type can rewrite
            // the extension of the name already entered.
            typeFileName(dialog, fileName);
            // accept() is protected in QFileDialog, so it is called by name through the
            // meta-object.
            QMetaObject::invokeMethod(dialog, "accept");
        },
        seen);
    return seen;
}

// A file that cannot be opened gives an empty array, which then fails the caller's check for the
// rich text header.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// The file is closed when f goes out of scope, so its bytes are on disk before the form opens it.
// A failed check leaves just this helper: the test is marked as failed, but the caller runs on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// An editor holding what a file or a stored body holds.
std::unique_ptr<RichEdit> readBack(const QByteArray& bytes)
{
    // A new editor knows nothing of the window, so what it shows comes from the bytes alone. The
    // caller owns it and must keep it alive while using the raw pointer from get().
    auto edit = std::make_unique<RichEdit>();
    edit->loadFromBytes(bytes);
    return edit;
}

// Reads the attributes through the selection and so moves the caret. Tests that check where a load
// or save left the caret must do so before calling this.
CharAttributes attributesAt(RichEdit* edit, int start, int length)
{
    edit->setSelStart(start);
    edit->setSelLength(length);
    return edit->selAttributes();
}

// Alignment belongs to the paragraph, so any position within it will do. This, too, moves the
// caret.
int alignmentAt(RichEdit* edit, int position)
{
    edit->setSelStart(position);
    return edit->paraAlignment();
}

// Three paragraphs: a red 14-point title in Liberation Serif, centred; a bold
// word; a right-aligned last line.
const QByteArray formattedRtf = "{\\rtf1\\ansi\\ansicpg1254\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset162 Verdana;}"
                                "{\\f1\\froman\\fcharset162 Liberation Serif;}}"
                                "{\\colortbl ;\\red255\\green0\\blue0;}"
                                "\\pard\\qc\\f1\\fs28\\cf1 Ba\\'fel\\'fdk\\par"
                                "\\pard\\f0\\fs16\\cf0 bir {\\b kal\\'fdn} s\\'f6zc\\'fck\\par"
                                "\\pard\\qr sa\\'f0da\\par}";

// Positions count both characters of a CR LF. "Başlık" takes 0 to 5 and the break 6 and 7, so
// "bir" starts at 8, "kalın" at 12 and the last line at 26. The final \par of the source adds no
// fourth paragraph.
void checkFormattedNote(RichEdit* edit)
{
    QCOMPARE(edit->plainText(), QStringLiteral(u"Başlık\r\nbir kalın sözcük\r\nsağda"));
    const CharAttributes title = attributesAt(edit, 0, 6);
    QCOMPARE(title.name, QStringLiteral("Liberation Serif"));
    // \fs counts half points: \fs28 gives 14 here, and \fs16 gives the 8 checked further down.
    QCOMPARE(title.size, 14);
    QCOMPARE(title.color, QColor(255, 0, 0));
    QCOMPARE(attributesAt(edit, 12, 5).style, int(fsBold));
    QCOMPARE(attributesAt(edit, 8, 3).style, 0);
    QCOMPARE(attributesAt(edit, 8, 3).name, QStringLiteral("Verdana"));
    QCOMPARE(attributesAt(edit, 8, 3).size, 8);
    QCOMPARE(alignmentAt(edit, 0), int(taCenter));
    // The second paragraph starts with \pard, which ends the centring of the title.
    QCOMPARE(alignmentAt(edit, 10), int(taLeftJustify));
    QCOMPARE(alignmentAt(edit, 26), int(taRightJustify));
}

} // namespace

// The usual order in a test is to build the window, write a file if one is needed, queue the
// dialog's answer, click, and compare. Where the stored body matters, a post comes before it is
// read.
class TestNoteFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void buttonsAndStagingEditor();
    void loadIntoANoteThatIsNotEmpty_data();
    void loadIntoANoteThatIsNotEmpty();
    void loadARichTextFile();
    void loadASingleCentredParagraph();
    void loadATextFile_data();
    void loadATextFile();
    void loadAnHtmlFile();
    void loadedTurkishTextReadsInOtherPrograms();
    void loadAnEmptyFile();
    void loadWithoutRows();
    void loadIntoAnEmptyBody();
    void loadIntoANewNoteFromTheNavigator();
    void loadCancelled();
    void loadAMissingFile();
    void loadWithTheEditorBoundToNoField_data();
    void loadWithTheEditorBoundToNoField();
    void loadIntoAReadOnlyResult();
    void saveAnEmptyNote_data();
    void saveAnEmptyNote();
    void saveALoneParagraphBreak();
    void saveTwiceWithAChangeBetween();
    void saveUnderATextName();
    void saveCancelled();
    void saveReplacesAFileWhole();
    void saveWhereNoFileCanBeCreated();
    void savedNoteLoadsBack();
};

// QTest calls this before each test and each data row. Text left on the clipboard by an earlier
// one could otherwise pass for the result of a load or save.
void TestNoteFiles::init()
{
    QGuiApplication::clipboard()->clear();
}

void TestNoteFiles::buttonsAndStagingEditor()
{
    NoteWindow w({QStringLiteral("not")});
    TForm3* f = w.form.get();
    QCOMPARE(f->findChild<SpeedButton*>(loadButton)->toolTip(), QStringLiteral("Aç"));
    QCOMPARE(f->findChild<SpeedButton*>(saveButton)->toolTip(), QStringLiteral("Kaydet"));
    // The staging editor lies under the note editor, where it is never seen.
    QCOMPARE(f->RichEdit1->geometry(), w.editor->geometry());
    // Qt counts a widget as visible even when another one covers it. The staging editor has to be
    // visible and enabled to take the keyboard focus.
    QVERIFY(f->RichEdit1->isVisible());
    QVERIFY(f->RichEdit1->isEnabled());
    QVERIFY(!f->RichEdit1->isReadOnly());
    // Formatted notes pass through this editor, and in plain text mode it could not carry their
    // fonts and styles.
    QVERIFY(!f->RichEdit1->plainTextMode());
    QCOMPARE(f->RichEdit1->plainText(), QString());
    QCOMPARE(f->RichEdit1->defaultFont().family(), f->font().family());
    QCOMPARE(f->RichEdit1->defaultCharset(), int(rtf::DefaultCharset));
    // Asks which child lies on top at the centre of the note editor. The answer may be the editor
    // itself or a widget inside it, such as its viewport, but not the staging editor.
    const QWidget* top = f->TabSheet2->childAt(w.editor->mapTo(f->TabSheet2, w.editor->rect().center()));
    QVERIFY(top == w.editor || w.editor->isAncestorOf(top));
}

// A body of just CR LF looks blank but counts as content, so the load is refused for it as well.
void TestNoteFiles::loadIntoANoteThatIsNotEmpty_data()
{
    QTest::addColumn<QString>("body");
    QTest::newRow("text") << QStringLiteral("not");
    QTest::newRow("a lone paragraph break") << QStringLiteral("\r\n");
}

// The refusal comes before anything else happens: no file dialog opens, and the clipboard and the
// staging editor keep what they held.
void TestNoteFiles::loadIntoANoteThatIsNotEmpty()
{
    QFETCH(QString, body);
    NoteWindow w({body});
    TForm3* f = w.form.get();
    NoteWindow::setClipboardText(QStringLiteral("pano"));
    auto seen = lvtest::pressOnModal(QStringLiteral("OK"));
    click(f, loadButton);
    QVERIFY(seen->seen);
    QCOMPARE(seen->objectName, QStringLiteral("MessageBox"));
    QCOMPARE(seen->text, loadRefused);
    QCOMPARE(seen->title, QStringLiteral("My Lorvessa"));
    QVERIFY(!QApplication::activeModalWidget()); // no open dialog after it
    QCOMPARE(f->Query1->state(), DataSetState::Browse);
    QCOMPARE(NoteWindow::clipboardText(), QStringLiteral("pano"));
    QCOMPARE(f->RichEdit1->plainText(), QString());
}

void TestNoteFiles::loadARichTextFile()
{
    NoteWindow w({QString()});
    TForm3* f = w.form.get();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("not.rtf"));
    writeFile(file, formattedRtf);
    auto seen = chooseFile(file);
    click(f, loadButton);
    QVERIFY(seen->seen);
    QCOMPARE(seen->objectName, QStringLiteral("OpenDialog1"));
    QCOMPARE(f->Query1->state(), DataSetState::Edit);
    // The same check is run on both editors, which shows that fonts, colour and alignment survive
    // the way from the staging editor through the clipboard into the note.
    checkFormattedNote(w.editor);
    checkFormattedNote(f->RichEdit1);
    // The clipboard took the file on its way into the note.
    QVERIFY(NoteWindow::clipboardHasRtf());
    // The clipboard's plain text separates paragraphs with LF, while the editors report CR LF.
    QCOMPARE(NoteWindow::clipboardText(), QStringLiteral(u"Başlık\nbir kalın sözcük\nsağda"));

    // The control's own flag is cleared; the binding's mark stays and the post stores the body.
    w.editor->setSelStart(0);
    QVERIFY(!w.editor->isModified());
    QVERIFY(w.editor->modifiedMark());
    f->Query1->post();
    checkFormattedNote(readBack(DBRichEdit::bytesOfStoredValue(w.stored(1))).get());
}

// A single paragraph is the delicate case for alignment, which belongs to the paragraph and not to
// its letters: it must arrive along with the text, and the closing \par must not leave an empty
// second paragraph.
void TestNoteFiles::loadASingleCentredParagraph()
{
    NoteWindow w({QString()});
    TForm3* f = w.form.get();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("orta.rtf"));
    writeFile(file, "{\\rtf1\\ansi{\\fonttbl{\\f0 Verdana;}}\\pard\\qc\\f0\\fs20 ortada\\par}");
    chooseFile(file);
    click(f, loadButton);
    // Caret at the start, nothing selected.
    QCOMPARE(w.editor->selStart(), 0);
    QCOMPARE(w.editor->selLength(), 0);
    QCOMPARE(w.editor->plainText(), QStringLiteral("ortada"));
    QCOMPARE(w.editor->paraAlignment(), int(taCenter));
    // \fs20 in half points makes 10. This check comes last because it selects the text and would
    // spoil the caret checks above.
    QCOMPARE(attributesAt(w.editor, 0, 6).size, 10);
}

// All three kinds of line end become CR LF. The bytes c7 fd f0 are not valid UTF-8 and are read as
// code page 1254; c3 87 c4 b1 c4 9f spell the same letters in UTF-8. A file is taken as rich text
// only when it starts with the RTF header, so one leading blank makes it plain text, braces and
// all.
void TestNoteFiles::loadATextFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("LF") << QByteArray("bir\nikinci\nson") << QStringLiteral("bir\r\nikinci\r\nson");
    QTest::newRow("CR LF") << QByteArray("bir\r\nikinci\r\nson") << QStringLiteral("bir\r\nikinci\r\nson");
    QTest::newRow("CR") << QByteArray("bir\rikinci\rson") << QStringLiteral("bir\r\nikinci\r\nson");
    QTest::newRow("code page 1254") << QByteArray("\xc7\xfd\xf0") << QStringLiteral(u"Çığ");
    QTest::newRow("UTF-8") << QByteArray("\xc3\x87\xc4\xb1\xc4\x9f") << QStringLiteral(u"Çığ");
    QTest::newRow("looks like RTF further on") << QByteArray(" {\\rtf1 x}") << QStringLiteral(" {\\rtf1 x}");
}

void TestNoteFiles::loadATextFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    NoteWindow w({QString()});
    TForm3* f = w.form.get();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("not.txt"));
    writeFile(file, bytes);
    chooseFile(file);
    click(f, loadButton);
    QCOMPARE(w.editor->plainText(), text);
    // In the staging editor's font, not in the note editor's Verdana.
    for (int i = 0; i < w.editor->textLength(); ++i) {
        const CharAttributes a = attributesAt(w.editor, i, 1);
        if (w.editor->selText().startsWith(QLatin1Char('\r')))
            continue;
        QCOMPARE(a.name, f->font().family());
        QCOMPARE(a.size, 8);
    }
    QCOMPARE(f->Query1->state(), DataSetState::Edit);
}

// HTML is not interpreted: the tags arrive as text. "<html><body><b>" is 15 characters long, so
// "kalın" starts at 15, and it must not be bold.
void TestNoteFiles::loadAnHtmlFile()
{
    NoteWindow w({QString()});
    TForm3* f = w.form.get();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sayfa.htm"));
    writeFile(file, "<html><body><b>kal\xc4\xb1n</b> yaz\xc4\xb1</body></html>");
    // value(2) is the third filter, counted from 0. filterIndex() counts from 1 and so reports 3
    // below.
    chooseFile(file, f->OpenDialog1->nameFilters().value(2));
    click(f, loadButton);
    QCOMPARE(w.editor->plainText(), QStringLiteral(u"<html><body><b>kalın</b> yazı</body></html>"));
    QCOMPARE(attributesAt(w.editor, 15, 5).style, 0);
    QCOMPARE(f->OpenDialog1->filterIndex(), 3);
}

// A text file takes the staging editor's font of the default character set;
// the stored note, the clipboard and an exported file declare the set that
// their bytes are in, so that other programs read the Turkish letters.
void TestNoteFiles::loadedTurkishTextReadsInOtherPrograms()
{
    NoteWindow w({QString()});
    TForm3* f = w.form.get();
    QTemporaryDir dir;
    const QString text = QStringLiteral(u"Şişli'de ılık çöğüş\nİĞÜŞÖÇ ığ");
    const QString file = dir.filePath(QStringLiteral("not.txt"));
    writeFile(file, text.toUtf8());
    chooseFile(file);
    click(f, loadButton);
    // Taken before the save, because a save puts the note on the clipboard again and would replace
    // what the load left there.
    const QByteArray clipboard = QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("text/rtf"));
    f->Query1->post();
    const QByteArray stored = DBRichEdit::bytesOfStoredValue(w.stored(1));
    const QString exported = dir.filePath(QStringLiteral("disari.rtf"));
    chooseFile(exported);
    click(f, saveButton);
    const QList<std::pair<const char*, QByteArray>> written = {
        {"stored note", stored}, {"clipboard", clipboard}, {"exported file", readAll(exported)}};
    // Collects each declared character set. At least one must be present and all must be 162,
    // since a single font with another set could turn its letters into wrong ones elsewhere.
    const QRegularExpression charset(QStringLiteral("\\\\fcharset(\\d+)"));
    for (const auto& [what, rtf] : written) {
        QVERIFY2(rtf.startsWith("{\\rtf"), what);
        QStringList sets;
        for (auto it = charset.globalMatch(QString::fromLatin1(rtf)); it.hasNext();)
            sets << it.next().captured(1);
        QVERIFY2(!sets.isEmpty() && sets.count(QStringLiteral("162")) == sets.size(), what);
        // The source text has LF and the editor reports CR LF, so the expected text is converted
        // first.
        QCOMPARE(readBack(rtf)->plainText(), QString(text).replace(QLatin1Char('\n'), QLatin1String("\r\n")));
    }
    // The skip comes after the checks that need no other program, so those run even where
    // LibreOffice is missing.
    if (lvtest::officeProgram().isEmpty())
        QSKIP("LibreOffice (soffice) is not installed");
    for (const auto& [what, rtf] : written)
        QVERIFY2(lvtest::officeText(rtf) == text, what);
}

// With nothing in the file the clipboard ends up empty and the note is not put into edit state.
// The preset "önceki" would appear in the note if the old clipboard content were pasted.
void TestNoteFiles::loadAnEmptyFile()
{
    NoteWindow w({QString()});
    TForm3* f = w.form.get();
    NoteWindow::setClipboardText(QStringLiteral("önceki"));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bos.txt"));
    writeFile(file, QByteArray());
    chooseFile(file);
    click(f, loadButton);
    // What the clipboard held before is not taken for the file.
    QCOMPARE(w.editor->plainText(), QString());
    QCOMPARE(NoteWindow::clipboardText(), QString());
    QCOMPARE(f->Query1->state(), DataSetState::Browse);
}

// Without rows the editor is empty, so the load is allowed. It starts a new note, hence Insert and
// not Edit, and the post stores it as the first row.
void TestNoteFiles::loadWithoutRows()
{
    NoteWindow w({});
    TForm3* f = w.form.get();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("not.txt"));
    writeFile(file, "yeni not");
    chooseFile(file);
    click(f, loadButton);
    QCOMPARE(f->Query1->state(), DataSetState::Insert);
    QCOMPARE(w.editor->plainText(), QStringLiteral("yeni not"));
    f->Query1->post();
    QCOMPARE(w.storedCount(), 1);
    QCOMPARE(readBack(DBRichEdit::bytesOfStoredValue(w.stored(1)))->plainText(), QStringLiteral("yeni not"));
}

// A null body and an empty string must both count as empty. The first note has text and must come
// through unchanged.
void TestNoteFiles::loadIntoAnEmptyBody()
{
    NoteWindow w({QStringLiteral("birinci"), QString(), QStringLiteral("")});
    TForm3* f = w.form.get();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("not.txt"));
    writeFile(file, "dosyadan");
    for (int note : {2, 3}) {
        f->Query1->first();
        // Relative to the first row: note 2 is one step on, note 3 two.
        f->Query1->moveBy(note - 1);
        QCOMPARE(w.editor->plainText(), QString());
        chooseFile(file);
        click(f, loadButton);
        QCOMPARE(f->Query1->state(), DataSetState::Edit);
        QCOMPARE(w.editor->plainText(), QStringLiteral("dosyadan"));
        // A move posts it like typed text.
        f->Query1->first();
        QCOMPARE(readBack(DBRichEdit::bytesOfStoredValue(w.stored(note)))->plainText(), QStringLiteral("dosyadan"));
    }
    QCOMPARE(w.stored(1), QStringLiteral("birinci"));
}

// The dataset is already in Insert when the file arrives. It must stay there, so that the post
// adds a second row and leaves the existing note alone.
void TestNoteFiles::loadIntoANewNoteFromTheNavigator()
{
    NoteWindow w({QStringLiteral("birinci")});
    TForm3* f = w.form.get();
    f->Query1->insert();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("not.rtf"));
    writeFile(file, formattedRtf);
    chooseFile(file);
    click(f, loadButton);
    QCOMPARE(f->Query1->state(), DataSetState::Insert);
    checkFormattedNote(w.editor);
    f->Query1->post();
    QCOMPARE(w.storedCount(), 2);
    checkFormattedNote(readBack(DBRichEdit::bytesOfStoredValue(w.stored(2))).get());
}

// On a cancelled load nothing is touched, since the staging editor is filled only once a file has
// been chosen. The preset texts make an early clearing visible.
void TestNoteFiles::loadCancelled()
{
    NoteWindow w({QString()});
    TForm3* f = w.form.get();
    f->RichEdit1->setPlainText(QStringLiteral("sahne"));
    NoteWindow::setClipboardText(QStringLiteral("pano"));
    auto seen = chooseFile(QString());
    click(f, loadButton);
    QVERIFY(seen->seen);
    QCOMPARE(NoteWindow::clipboardText(), QStringLiteral("pano"));
    QCOMPARE(f->RichEdit1->plainText(), QStringLiteral("sahne"));
    QCOMPARE(w.editor->plainText(), QString());
    QCOMPARE(f->Query1->state(), DataSetState::Browse);
}

void TestNoteFiles::loadAMissingFile()
{
    NoteWindow w({QString()});
    TForm3* f = w.form.get();
    QTemporaryDir dir;
    // The open dialog takes a name that does not exist.
    const QString file = dir.filePath(QStringLiteral("yok.txt"));
    f->RichEdit1->setPlainText(QStringLiteral("sahne"));
    NoteWindow::setClipboardText(QStringLiteral("pano"));
    // chooseFile() is not enough here: a second dialog, the error display, follows the file
    // dialog, and its answer has to be queued from within the first handler.
    auto error = std::make_shared<lvtest::SeenDialog>();
    lvtest::whenModal([error, file](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        // The error display comes after the dialog has closed.
        lvtest::whenModal(
            [](QWidget* box) {
                if (auto* b = lvtest::findButton(box, QStringLiteral("OK")))
                    b->click();
            },
            error, 60000, modal);
        typeFileName(dialog, file);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    click(f, loadButton);
    // The error display may come up after the click has returned, so the test waits for it before
    // reading the record.
    QVERIFY(QTest::qWaitFor([&]() { return error->seen; }, 5000));
    QCOMPARE(error->objectName, QStringLiteral("ErrorDisplay"));
    QCOMPARE(error->text, QStringLiteral("Cannot open file %1.").arg(file));
    QCOMPARE(w.editor->plainText(), QString());
    // Opening the file fails before the staging editor, the clipboard or the dataset is changed.
    QCOMPARE(f->RichEdit1->plainText(), QStringLiteral("sahne"));
    QCOMPARE(NoteWindow::clipboardText(), QStringLiteral("pano"));
    QCOMPARE(f->Query1->state(), DataSetState::Browse);
}

// Two ways to leave the note editor without a field: no open dataset, and an open one whose
// columns lack the note's body.
void TestNoteFiles::loadWithTheEditorBoundToNoField_data()
{
    QTest::addColumn<bool>("closed");
    QTest::newRow("closed query") << true;
    QTest::newRow("result without Answer") << false;
}

// The load gets as far as it can: the file stands in the staging editor, fully selected, and on
// the clipboard. Only the last step, into the note editor, has no effect, and no message tells of
// it.
void TestNoteFiles::loadWithTheEditorBoundToNoField()
{
    QFETCH(bool, closed);
    NoteWindow w({QStringLiteral("birinci")});
    TForm3* f = w.form.get();
    if (closed)
        f->Query1->close();
    else
        w.runStatement(QStringLiteral("select Category, Question from notbook"));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("not.txt"));
    writeFile(file, "dosyadan");
    chooseFile(file);
    click(f, loadButton);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(w.editor->plainText(), QString());
    QCOMPARE(f->RichEdit1->plainText(), QStringLiteral("dosyadan"));
    QCOMPARE(f->RichEdit1->selText(), QStringLiteral("dosyadan"));
    QCOMPARE(NoteWindow::clipboardText(), QStringLiteral("dosyadan"));
    if (!closed)
        QCOMPARE(f->Query1->state(), DataSetState::Browse);
    // A save is refused: the note editor is empty.
    auto seen = lvtest::pressOnModal(QStringLiteral("OK"));
    click(f, saveButton);
    QCOMPARE(seen->text, pageEmpty);
}

// The file reaches the clipboard, but the note cannot be edited and stays empty. No error shows,
// unlike the paste button's on the same kind of result.
void TestNoteFiles::loadIntoAReadOnlyResult()
{
    NoteWindow w({QStringLiteral("")});
    TForm3* f = w.form.get();
    w.runStatement(QStringLiteral("select distinct * from notbook"));
    QVERIFY(!f->Query1->canModify());
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("not.txt"));
    writeFile(file, "dosyadan");
    chooseFile(file);
    click(f, loadButton);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(w.editor->plainText(), QString());
    QCOMPARE(f->Query1->state(), DataSetState::Browse);
    QCOMPARE(NoteWindow::clipboardText(), QStringLiteral("dosyadan"));
}

void TestNoteFiles::saveAnEmptyNote_data()
{
    QTest::addColumn<bool>("rows");
    QTest::newRow("empty body") << true;
    QTest::newRow("no rows") << false;
}

// A list with one null string gives a row with an empty body, an empty list gives no row. The save
// is refused in both cases before a file dialog opens and before the clipboard is touched.
void TestNoteFiles::saveAnEmptyNote()
{
    QFETCH(bool, rows);
    NoteWindow w(rows ? QStringList{QString()} : QStringList{});
    TForm3* f = w.form.get();
    NoteWindow::setClipboardText(QStringLiteral("pano"));
    auto seen = lvtest::pressOnModal(QStringLiteral("OK"));
    click(f, saveButton);
    QVERIFY(seen->seen);
    QCOMPARE(seen->objectName, QStringLiteral("MessageBox"));
    QCOMPARE(seen->text, pageEmpty);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(NoteWindow::clipboardText(), QStringLiteral("pano"));
    QCOMPARE(f->Query1->state(), DataSetState::Browse);
}

// Counterpart of the refused load: a lone break is content, so it can be saved, and it must come
// back as one break and not as an empty note.
void TestNoteFiles::saveALoneParagraphBreak()
{
    NoteWindow w({QStringLiteral("\r\n")});
    TForm3* f = w.form.get();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bos.rtf"));
    auto seen = chooseFile(file);
    click(f, saveButton);
    QVERIFY(seen->seen);
    QCOMPARE(seen->objectName, QStringLiteral("savedialog1"));
    const QByteArray bytes = readAll(file);
    QVERIFY(bytes.startsWith("{\\rtf"));
    QCOMPARE(readBack(bytes)->plainText(), QStringLiteral("\r\n"));
}

void TestNoteFiles::saveTwiceWithAChangeBetween()
{
    NoteWindow w({QStringLiteral("{\\rtf1 ilk {\\b hal}}")});
    TForm3* f = w.form.get();
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("bir.rtf"));
    const QString second = dir.filePath(QStringLiteral("iki.rtf"));
    chooseFile(first);
    click(f, saveButton);
    // Saving to a file is no edit: a note that was only being browsed is still in Browse.
    QCOMPARE(f->Query1->state(), DataSetState::Browse);
    QVERIFY(NoteWindow::focus(w.editor));
    // Position 3 is behind "ilk", so the typed " yeni" gives "ilk yeni hal". Its 5 characters push
    // the bold "hal" from 4 to 9, where the second file is checked.
    w.editor->setSelStart(3);
    QTest::keyClicks(w.editor, QStringLiteral(" yeni"));
    chooseFile(second);
    click(f, saveButton);
    QCOMPARE(f->Query1->state(), DataSetState::Edit);
    auto one = readBack(readAll(first));
    auto two = readBack(readAll(second));
    QCOMPARE(one->plainText(), QStringLiteral("ilk hal"));
    QCOMPARE(attributesAt(one.get(), 4, 3).style, int(fsBold));
    QCOMPARE(two->plainText(), QStringLiteral("ilk yeni hal"));
    QCOMPARE(attributesAt(two.get(), 9, 3).style, int(fsBold));
    QCOMPARE(attributesAt(two.get(), 0, 3).style, 0);
    // The typed change is stored at the post.
    w.editor->setSelStart(5);
    chooseFile(QString());
    click(f, saveButton); // caret back at the start; a cancelled dialog writes nothing
    QCOMPARE(w.editor->selStart(), 0);
    QCOMPARE(w.editor->selLength(), 0);
    f->Query1->post();
    QCOMPARE(readBack(DBRichEdit::bytesOfStoredValue(w.stored(1)))->plainText(), QStringLiteral("ilk yeni hal"));
}

void TestNoteFiles::saveUnderATextName()
{
    NoteWindow w({QStringLiteral("düz metin")});
    TForm3* f = w.form.get();
    QTemporaryDir dir;
    // The name has no extension, so chooseFile() could not derive a type from it. The first filter
    // is passed explicitly, which filterIndex() later reports as 1.
    chooseFile(dir.filePath(QStringLiteral("not")), f->savedialog1->nameFilters().value(0));
    click(f, saveButton);
    // The default extension is added; the content is rich text all the same.
    const QString file = dir.filePath(QStringLiteral("not.txt"));
    QCOMPARE(f->savedialog1->fileName(), file);
    QCOMPARE(f->savedialog1->filterIndex(), 1);
    const QByteArray bytes = readAll(file);
    QVERIFY(bytes.startsWith("{\\rtf"));
    QCOMPARE(readBack(bytes)->plainText(), QStringLiteral("düz metin"));
}

// Unlike a cancelled load, a cancelled save leaves traces: the note has been copied to the
// clipboard and the staging editor by the time the dialog closes. No file appears, and the pending
// change must still reach the row.
void TestNoteFiles::saveCancelled()
{
    NoteWindow w({QStringLiteral("{\\rtf1 {\\b kal\\'fdn} not}")});
    TForm3* f = w.form.get();
    // A change made while the focus is elsewhere: nothing writes it back before the save.
    f->Query1->edit();
    QVERIFY(NoteWindow::focus(f->DBEdit6));
    // "kalın" and the blank take 0 to 5, so 6 and 3 select "not". The button clicked next makes it
    // italic, which is the change followed through to the post.
    w.select(6, 3);
    QTest::mouseClick(f->SpeedButton65, Qt::LeftButton);
    QVERIFY(w.editor->isModified());
    QVERIFY(w.editor->modifiedMark());
    QTemporaryDir dir;
    auto seen = chooseFile(QString());
    click(f, saveButton);
    QVERIFY(seen->seen);
    QVERIFY(QDir(dir.path()).isEmpty());
    QCOMPARE(NoteWindow::clipboardText(), QStringLiteral(u"kalın not"));
    QVERIFY(NoteWindow::clipboardHasRtf());
    QCOMPARE(f->RichEdit1->plainText(), QStringLiteral(u"kalın not"));
    QCOMPARE(attributesAt(f->RichEdit1, 0, 5).style, int(fsBold));
    QCOMPARE(attributesAt(f->RichEdit1, 6, 3).style, int(fsItalic));
    // The control's own flag is cleared, the binding's mark is not: the post stores the change.
    QVERIFY(!w.editor->isModified());
    QVERIFY(w.editor->modifiedMark());
    QCOMPARE(w.editor->selStart(), 0);
    QCOMPARE(w.editor->selLength(), 0);
    QCOMPARE(f->Query1->state(), DataSetState::Edit);
    f->Query1->post();
    auto stored = readBack(DBRichEdit::bytesOfStoredValue(w.stored(1)));
    QCOMPARE(attributesAt(stored.get(), 6, 3).style, int(fsItalic));
}

void TestNoteFiles::saveReplacesAFileWhole()
{
    NoteWindow w({QStringLiteral("kısa")});
    TForm3* f = w.form.get();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("eski.rtf"));
    // The old file is far longer than the new content. If it were overwritten without being cut
    // off, its tail would keep it at 100000 bytes and fail the size check.
    writeFile(file, QByteArray(100000, 'x'));
    chooseFile(file);
    click(f, saveButton);
    // No question before the old file is replaced.
    QVERIFY(!QApplication::activeModalWidget());
    const QByteArray bytes = readAll(file);
    QVERIFY(bytes.size() < 1000);
    QCOMPARE(readBack(bytes)->plainText(), QStringLiteral("kısa"));
    // The folder must hold this one file and nothing else, so no backup or temporary file may stay
    // behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("eski.rtf")});
}

void TestNoteFiles::saveWhereNoFileCanBeCreated()
{
    NoteWindow w({QStringLiteral("not")});
    TForm3* f = w.form.get();
    QTemporaryDir dir;
    // The folder "yok" is not created, so the file cannot be either.
    const QString file = dir.filePath(QStringLiteral("yok/not.rtf"));
    f->Query1->edit();
    QVERIFY(NoteWindow::focus(f->DBEdit6));
    w.select(0, 3);
    // Makes the selected text bold, which gives the note a pending change whose flag can be
    // watched through the failed save.
    QTest::mouseClick(f->SpeedButton34, Qt::LeftButton);
    QVERIFY(w.editor->isModified());
    auto error = std::make_shared<lvtest::SeenDialog>();
    lvtest::whenModal([error, file](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        lvtest::whenModal(
            [](QWidget* box) {
                if (auto* b = lvtest::findButton(box, QStringLiteral("OK")))
                    b->click();
            },
            error, 60000, modal);
        // A name in a folder that does not exist, as the user may type it.
        typeFileName(dialog, file);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    click(f, saveButton);
    QVERIFY(QTest::qWaitFor([&]() { return error->seen; }, 5000));
    QCOMPARE(error->objectName, QStringLiteral("ErrorDisplay"));
    QCOMPARE(error->text, QStringLiteral("Cannot create file %1.").arg(file));
    // The staging editor and the clipboard hold the note; the flag is left as it was.
    QCOMPARE(f->RichEdit1->plainText(), QStringLiteral("not"));
    QCOMPARE(attributesAt(f->RichEdit1, 0, 3).style, int(fsBold));
    QCOMPARE(NoteWindow::clipboardText(), QStringLiteral("not"));
    // In saveCancelled() this flag is cleared, but after a failed write it must still be set.
    QVERIFY(w.editor->isModified());
}

// A full round trip: the first note is saved, then loaded into the empty second one. The
// formatting is checked in the file, in the editor and in the stored row, so a failure shows which
// step lost it.
void TestNoteFiles::savedNoteLoadsBack()
{
    NoteWindow w({QString::fromLatin1(formattedRtf), QString()});
    TForm3* f = w.form.get();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("gidip.rtf"));
    chooseFile(file);
    click(f, saveButton);
    checkFormattedNote(readBack(readAll(file)).get());
    f->Query1->next();
    chooseFile(file);
    click(f, loadButton);
    // Caret and selection are compared first, because checkFormattedNote() moves them.
    QCOMPARE(w.editor->selStart(), 0);
    QCOMPARE(w.editor->selLength(), 0);
    checkFormattedNote(w.editor);
    f->Query1->post();
    checkFormattedNote(readBack(DBRichEdit::bytesOfStoredValue(w.stored(2))).get());
}

// Creates the application object before the tests run; the windows, dialogs and clipboard used
// above all need it.
QTEST_MAIN(TestNoteFiles)
#include "tst_notefiles.moc"
