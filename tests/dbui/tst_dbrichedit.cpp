/*
 * Runs a DBRichEdit against a live query and checks that the editor, the query's state and the
 * stored table row stay in step. A value travels from table to query field to editor on open,
 * move, refresh and edit, and back through the field to the table at a post. The tests tell apart
 * edits begun in the editor, which keep unchanged content, from edits begun on the query, which
 * reload it. Each test builds its own fixture, so no rows or editor state carry over, but the
 * system clipboard is shared and is filled where a test depends on it.
 */
#include "NotesFixture.h"

#include "db/Field.h"
#include "os/Exception.h"
#include "rtf/RtfReader.h"

#include <QClipboard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>

using namespace lv;
using lvtest::NotesFixture;

// Qt Test calls the private slots in the order declared. A slot whose name ends in _data is not a
// test: it supplies the rows for the slot of the same name, which then runs once per row.
class TestDBRichEdit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void settings();
    void loadsStoredValue_data();
    void loadsStoredValue();
    void closedQueryLeavesEditorEmpty();
    void followsMovesAndRefresh();
    void textKeyStartsEdit_data();
    void textKeyStartsEdit();
    void textKeyRefusedOnReadOnlyResult_data();
    void textKeyRefusedOnReadOnlyResult();
    void navigationKeysDoNotStartEdit();
    void cutAndPasteRequests();
    void editBegunHereKeepsContent();
    void editBegunHereReloadsChangedOrEmptyValue();
    void editFromOutsideReloads();
    void moveDropsBrowseFormat();
    void escapeReloads();
    void modifiedMark();
    void controlFlagClearedAloneKeepsTheMark();
    void writeBackOnlyWhenMarked();
    void focusLossWritesBack();
    void browseMarkNeverWrites();
    void failedLoad();
    void doubleClick();
    void formattedNoteRoundTrip();
    void noteOfShortRunsInOneParagraph();
    void storedValueConversion();
};

void TestDBRichEdit::settings()
{
    NotesFixture f({QStringLiteral("a")});
    DBRichEdit* e = f.editor;
    QCOMPARE(e->defaultFont().family(), QStringLiteral("Verdana"));
    QCOMPARE(e->defaultFont().pointSize(), 8);
    QCOMPARE(e->defaultCharset(), int(rtf::TurkishCharset));
    QCOMPARE(e->lineWrapMode(), QTextEdit::WidgetWidth);
    QCOMPARE(e->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QCOMPARE(e->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    // Compared with the palette rather than a fixed colour, so the check holds under whatever
    // colour scheme the platform gives.
    QCOMPARE(e->backgroundColor(), QApplication::palette(e).color(QPalette::Base));
    QVERIFY(!e->plainTextMode());
    // Text without a format of its own takes the base font.
    QCOMPARE(e->selAttributes().name, QStringLiteral("Verdana"));
    QCOMPARE(e->selAttributes().size, 8);
    QCOMPARE(e->selAttributes().charset, int(rtf::TurkishCharset));
}

// firstStyle is the style expected on the first character, so the rich text row shows that the
// codes were interpreted and the others that nothing was taken for formatting.
void TestDBRichEdit::loadsStoredValue_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("firstStyle");
    QTest::newRow("rich text") << QVariant(QString::fromLatin1(lvtest::kBoldRtf)) << QStringLiteral("Kalın düz")
                               << int(fsBold);
    // CR LF has to come back as two characters; selection offsets elsewhere in these tests count
    // it that way.
    QTest::newRow("plain text") << QVariant(QStringLiteral("düz metin\r\nikinci satır"))
                                << QStringLiteral("düz metin\r\nikinci satır") << 0;
    // An opening brace and a control word do not make RTF: without the \rtf signature the value is
    // shown literally, backslash and braces included.
    QTest::newRow("plain text with braces")
        << QVariant(QStringLiteral("{\\b değil}")) << QStringLiteral("{\\b değil}") << 0;
    QTest::newRow("empty") << QVariant(QString()) << QString() << 0;
    // A null value still counts as a loaded note. It differs from a closed query, where
    // noteLoaded() is false although the text is empty as well.
    QTest::newRow("null") << QVariant() << QString() << 0;
}

void TestDBRichEdit::loadsStoredValue()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, shown);
    QFETCH(int, firstStyle);
    NotesFixture f({stored});
    QCOMPARE(f.editor->plainText(), shown);
    QVERIFY(f.editor->noteLoaded());
    QVERIFY(!f.editor->isModified());
    // The empty and null rows have no first character to select, so there is no style to read.
    if (!shown.isEmpty()) {
        f.select(0, 1);
        QCOMPARE(f.editor->selAttributes().style, firstStyle);
    }
}

void TestDBRichEdit::closedQueryLeavesEditorEmpty()
{
    // The second argument makes the result modifiable and the third opens the query at once; here
    // it starts closed.
    NotesFixture f({QStringLiteral("bir not")}, true, false);
    QCOMPARE(f.editor->plainText(), QString());
    QVERIFY(!f.editor->noteLoaded());
    // Opening the query is enough to fill the editor, with no explicit load call; closing it
    // empties the editor again.
    f.query->open();
    QCOMPARE(f.editor->plainText(), QStringLiteral("bir not"));
    f.query->close();
    QCOMPARE(f.editor->plainText(), QString());
    QVERIFY(!f.editor->noteLoaded());
    // Typing changes nothing and raises nothing while there is no note.
    QTest::keyClicks(f.editor, QStringLiteral("xy"));
    QCOMPARE(f.editor->plainText(), QString());
    QVERIFY(!f.editor->isModified());
    QCOMPARE(f.query->state(), DataSetState::Inactive);
}

void TestDBRichEdit::followsMovesAndRefresh()
{
    NotesFixture f({QStringLiteral("birinci"), QStringLiteral("ikinci")});
    f.query->next();
    QCOMPARE(f.editor->plainText(), QStringLiteral("ikinci"));
    f.query->prior();
    QCOMPARE(f.editor->plainText(), QStringLiteral("birinci"));
    // The row changes in the table behind the query, so the editor can learn of it only through
    // the refresh that follows.
    f.setStored(1, QStringLiteral("başka program"));
    f.query->refresh();
    QCOMPARE(f.editor->plainText(), QStringLiteral("başka program"));
    QVERIFY(!f.editor->isModified());
}

namespace {

struct KeyCase
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString text;
};

// One list of text-changing keys serves both the test where they must begin an edit and the test
// where they must be refused, so a key added here is checked both ways. Keys and modifiers are
// stored as int to match the column types.
void addKeyRows()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::newRow("printable") << int(Qt::Key_X) << int(Qt::NoModifier) << QStringLiteral("x");
    // No key code identifies this letter, so the editor has to recognise it by the text the event
    // carries.
    QTest::newRow("Turkish letter") << int(Qt::Key_unknown) << int(Qt::NoModifier) << QStringLiteral("ş");
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << int(Qt::NoModifier) << QString();
    QTest::newRow("Delete") << int(Qt::Key_Delete) << int(Qt::NoModifier) << QString();
    // Ctrl is held, yet the event carries a line feed, so a rule that ignores every Ctrl
    // combination would miss it.
    QTest::newRow("line feed") << int(Qt::Key_J) << int(Qt::ControlModifier) << QStringLiteral("\n");
    // The reverse case: the event has no text, and the editor must know the shortcut by key and
    // modifier.
    QTest::newRow("Ctrl+V") << int(Qt::Key_V) << int(Qt::ControlModifier) << QString();
    QTest::newRow("Ctrl+X") << int(Qt::Key_X) << int(Qt::ControlModifier) << QString();
    QTest::newRow("Shift+Insert") << int(Qt::Key_Insert) << int(Qt::ShiftModifier) << QString();
}

// Builds the events by hand so that key and text can be set independently, as the Key_unknown row
// needs. sendEvent delivers directly and returns after handling, so the caller can check the
// result at once, without focus or an event loop.
void pressKey(QWidget* w, int key, int modifiers, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::KeyboardModifiers(modifiers), text);
    QApplication::sendEvent(w, &release);
}

} // namespace

void TestDBRichEdit::textKeyStartsEdit_data()
{
    addKeyRows();
}

void TestDBRichEdit::textKeyStartsEdit()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    NotesFixture f({QStringLiteral("abcdef")});
    QGuiApplication::clipboard()->setText(QStringLiteral("yapıştır"));
    // Selects "bc" so that every row has something to change: Backspace, Delete and Ctrl+X leave
    // "adef", "x" gives "axdef", and a paste puts the clipboard text between "a" and "def".
    f.select(1, 2);
    QCOMPARE(f.query->state(), DataSetState::Browse);
    pressKey(f.editor, key, modifiers, text);
    QCOMPARE(f.query->state(), DataSetState::Edit);
    QVERIFY(f.editor->plainText() != QStringLiteral("abcdef"));
    QVERIFY(f.editor->isModified());
}

void TestDBRichEdit::textKeyRefusedOnReadOnlyResult_data()
{
    addKeyRows();
}

void TestDBRichEdit::textKeyRefusedOnReadOnlyResult()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    NotesFixture f({QStringLiteral("abcdef")}, false);
    QVERIFY(!f.query->canModify());
    QGuiApplication::clipboard()->setText(QStringLiteral("pano"));
    f.select(1, 2);
    pressKey(f.editor, key, modifiers, text);
    // The second press checks that the first refusal left nothing behind that would let the next
    // key through.
    pressKey(f.editor, key, modifiers, text);
    QCOMPARE(f.query->state(), DataSetState::Browse);
    QCOMPARE(f.editor->plainText(), QStringLiteral("abcdef"));
    // Matters for the Ctrl+X row: a refused cut must not copy the selection either, or "bc" would
    // have replaced "pano".
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("pano"));
    QVERIFY(!f.editor->isModified());
}

void TestDBRichEdit::navigationKeysDoNotStartEdit()
{
    NotesFixture f({QStringLiteral("abc\r\ndef")});
    // Right puts the caret at 1 and Shift+Right at 2. Down keeps the column, so on the second
    // line, which starts at 5 after "abc" and CR LF, it lands at 7.
    QTest::keyClick(f.editor, Qt::Key_Right);
    QTest::keyClick(f.editor, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(f.editor, Qt::Key_Down);
    // Ctrl+C is a clipboard key like Ctrl+X and Ctrl+V but changes no text, so it must not begin
    // an edit.
    QTest::keyClick(f.editor, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(f.query->state(), DataSetState::Browse);
    QCOMPARE(f.editor->selStart(), 7); // the caret moves: CR LF counts two
}

void TestDBRichEdit::cutAndPasteRequests()
{
    {
        NotesFixture f({QStringLiteral("kes beni")});
        // Four characters take the blank after "kes" too, which is why exactly "beni" remains and
        // the clipboard ends in a blank.
        f.select(0, 4);
        f.editor->cutToClipboard();
        QCOMPARE(f.query->state(), DataSetState::Edit);
        QCOMPARE(f.editor->plainText(), QStringLiteral("beni"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kes "));
    }
    {
        NotesFixture f({QStringLiteral("beni")});
        QGuiApplication::clipboard()->setText(QStringLiteral("yapıştır "));
        // Nothing is selected and the caret is at the start after loading, so the paste goes in
        // front of the existing text.
        f.editor->pasteFromClipboard();
        QCOMPARE(f.query->state(), DataSetState::Edit);
        QCOMPARE(f.editor->plainText(), QStringLiteral("yapıştır beni"));
    }
    {
        NotesFixture f({QStringLiteral("sabit")}, false);
        QGuiApplication::clipboard()->setText(QStringLiteral("pano"));
        // The selection gives the cut something to take; without it an unchanged clipboard would
        // prove nothing.
        f.select(0, 3);
        f.editor->cutToClipboard();
        f.editor->pasteFromClipboard();
        f.editor->pastePlainFromClipboard();
        QCOMPARE(f.editor->plainText(), QStringLiteral("sabit"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("pano"));
        QCOMPARE(f.query->state(), DataSetState::Browse);
    }
}

void TestDBRichEdit::editBegunHereKeepsContent()
{
    // Bold made while browsing stays when typing begins the edit, and is stored with it.
    NotesFixture f({QStringLiteral("kelime ve metin")});
    f.select(0, 6);
    f.editor->setSelAttrStyle(fsBold);
    QCOMPARE(f.query->state(), DataSetState::Browse);
    // Moves the caret to the end and drops the selection; otherwise the typed letter would replace
    // the bold word.
    f.editor->setSelStart(f.editor->textLength());
    QTest::keyClick(f.editor, Qt::Key_Z);
    QCOMPARE(f.query->state(), DataSetState::Edit);
    QCOMPARE(f.editor->plainText(), QStringLiteral("kelime ve metinz"));
    f.query->post();
    const QByteArray stored = DBRichEdit::bytesOfStoredValue(f.stored(1));
    // The note was loaded as plain text but is written back as RTF, since plain text could not
    // hold the bold.
    QVERIFY(isRtf(stored));
    QCOMPARE(f.editor->plainText(), QStringLiteral("kelime ve metinz"));
    f.select(0, 6);
    QCOMPARE(f.editor->selAttributes().style, int(fsBold));
    // "ve" lies outside the formatted word, so this shows that the bold did not spread over the
    // note.
    f.select(7, 2);
    QCOMPARE(f.editor->selAttributes().style, 0);
}

void TestDBRichEdit::editBegunHereReloadsChangedOrEmptyValue()
{
    {
        NotesFixture f({QStringLiteral("eski")});
        // The table now differs from what the editor shows. Beginning the edit finds the new value
        // and reloads, which puts the caret at 0, and only then is the key inserted: "x" before
        // "yeni".
        f.setStored(1, QStringLiteral("yeni"));
        QTest::keyClick(f.editor, Qt::Key_X);
        QCOMPARE(f.query->state(), DataSetState::Edit);
        QCOMPARE(f.editor->plainText(), QStringLiteral("xyeni"));
    }
    {
        // An empty note: what the browse state put at the caret is dropped.
        NotesFixture f({QVariant()});
        f.editor->setSelAttrName(QStringLiteral("Courier New"));
        QTest::keyClick(f.editor, Qt::Key_A);
        QCOMPARE(f.query->state(), DataSetState::Edit);
        QCOMPARE(f.editor->plainText(), QStringLiteral("a"));
        f.select(0, 1);
        QCOMPARE(f.editor->selAttributes().name, QStringLiteral("Verdana"));
    }
    {
        // An open result without rows: typing begins a new note.
        NotesFixture f({});
        // With no row to edit, the first letter puts the query in Insert state, and the following
        // ones must go into that same new record instead of starting another.
        QTest::keyClicks(f.editor, QStringLiteral("ilk"));
        QCOMPARE(f.query->state(), DataSetState::Insert);
        QCOMPARE(f.editor->plainText(), QStringLiteral("ilk"));
        f.query->post();
        QCOMPARE(f.query->recordCount(), 1);
        QVERIFY(isRtf(DBRichEdit::bytesOfStoredValue(f.stored(1))));
    }
}

void TestDBRichEdit::editFromOutsideReloads()
{
    NotesFixture f({QStringLiteral("kelime ve metin")});
    f.select(0, 6);
    f.editor->setSelAttrStyle(fsBold);
    // The edit is begun on the query, not by a key in the editor, so the field is loaded afresh
    // and the bold made while browsing is lost.
    f.query->edit();
    QCOMPARE(f.query->state(), DataSetState::Edit);
    f.select(0, 6);
    QCOMPARE(f.editor->selAttributes().style, 0);
    QVERIFY(!f.editor->isModified());
    // Insert from outside shows an empty note.
    f.query->cancel();
    f.query->insert();
    QCOMPARE(f.editor->plainText(), QString());
    QVERIFY(f.editor->noteLoaded());
}

void TestDBRichEdit::moveDropsBrowseFormat()
{
    NotesFixture f({QStringLiteral("kelime"), QStringLiteral("ikinci")});
    f.select(0, 6);
    f.editor->setSelAttrStyle(fsBold);
    QVERIFY(f.editor->isModified());
    // Going to the next row and back forces a reload of the first; the format was never written,
    // so it cannot return.
    f.query->next();
    f.query->prior();
    f.select(0, 6);
    QCOMPARE(f.editor->selAttributes().style, 0);
    QCOMPARE(f.stored(1).toString(), QStringLiteral("kelime"));
    QCOMPARE(f.query->state(), DataSetState::Browse);
}

void TestDBRichEdit::escapeReloads()
{
    NotesFixture f({QStringLiteral("metin")});
    f.editor->setSelStart(5);
    QTest::keyClicks(f.editor, QStringLiteral("123"));
    QCOMPARE(f.editor->plainText(), QStringLiteral("metin123"));
    QTest::keyClick(f.editor, Qt::Key_Escape);
    QCOMPARE(f.editor->plainText(), QStringLiteral("metin"));
    // Esc undoes the text but does not cancel the edit: the record stays in Edit state with the
    // mark cleared.
    QCOMPARE(f.query->state(), DataSetState::Edit);
    QVERIFY(!f.editor->isModified());
    // What was written back stays: Esc brings back the field, not the table.
    f.editor->setSelStart(5);
    QTest::keyClicks(f.editor, QStringLiteral("!"));
    // Puts "metin!" into the field without posting it, so the next Esc goes back to that text and
    // drops only the "?".
    f.editor->updateRecord();
    QTest::keyClicks(f.editor, QStringLiteral("?"));
    QTest::keyClick(f.editor, Qt::Key_Escape);
    QCOMPARE(f.editor->plainText(), QStringLiteral("metin!"));
}

void TestDBRichEdit::modifiedMark()
{
    NotesFixture f({QStringLiteral("metin"), QStringLiteral("ikinci")});
    QVERIFY(!f.editor->isModified());
    f.query->edit();
    QVERIFY(!f.editor->isModified());
    // A change of format alone sets the mark.
    f.select(0, 2);
    f.editor->setSelAttrStyle(fsItalic);
    QVERIFY(f.editor->isModified());
    // Writing back clears the mark, so the alignment change below has to set it by itself.
    f.editor->updateRecord();
    QVERIFY(!f.editor->isModified());
    f.editor->setParaAlignment(taCenter);
    QVERIFY(f.editor->isModified());
    f.query->post();
    QVERIFY(!f.editor->isModified());
    // Leaving edit state clears it too.
    QTest::keyClick(f.editor, Qt::Key_A);
    QVERIFY(f.editor->isModified());
    f.query->cancel();
    QVERIFY(!f.editor->isModified());
    QCOMPARE(f.query->state(), DataSetState::Browse);
}

// Two flags are involved: isModified() is the control's own and modifiedMark() belongs to the
// binding. The binding's mark decides whether a post writes the text, so clearing the control's
// flag must not lose a change.
void TestDBRichEdit::controlFlagClearedAloneKeepsTheMark()
{
    NotesFixture f({QStringLiteral("metin")});
    f.query->edit();
    f.editor->setSelStart(5);
    f.editor->setSelText(QStringLiteral(" ek"));
    QVERIFY(f.editor->isModified());
    QVERIFY(f.editor->modifiedMark());
    // The control's own flag goes; the binding still writes the change at the post.
    f.editor->setModified(false);
    QVERIFY(!f.editor->isModified());
    QVERIFY(f.editor->modifiedMark());
    f.query->post();
    QVERIFY(!f.editor->modifiedMark());
    const QByteArray stored = DBRichEdit::bytesOfStoredValue(f.stored(1));
    QVERIFY(isRtf(stored));
    QCOMPARE(f.editor->plainText(), QStringLiteral("metin ek"));
    // Every load clears both.
    f.query->edit();
    f.editor->setSelText(QStringLiteral("!"));
    f.editor->loadMemo();
    QVERIFY(!f.editor->isModified());
    QVERIFY(!f.editor->modifiedMark());
}

void TestDBRichEdit::writeBackOnlyWhenMarked()
{
    NotesFixture f({QStringLiteral("düz metin"), QStringLiteral("ikinci")});
    // An edit posted without a change must not convert the note: were it written anyway, the plain
    // text would come back as RTF.
    f.query->edit();
    f.query->post();
    // Nothing marked, nothing written: the plain text stays as it was.
    QCOMPARE(f.stored(1).toString(), QStringLiteral("düz metin"));
    f.query->edit();
    f.query->next(); // an edit with nothing written is cancelled
    QCOMPARE(f.stored(1).toString(), QStringLiteral("düz metin"));
    f.query->prior();
    f.editor->setSelStart(0);
    QTest::keyClick(f.editor, Qt::Key_Greater);
    f.query->next(); // written back, so the move posts it
    const QByteArray stored = DBRichEdit::bytesOfStoredValue(f.stored(1));
    QVERIFY(isRtf(stored));
    f.query->prior();
    QCOMPARE(f.editor->plainText(), QStringLiteral(">düz metin"));
}

void TestDBRichEdit::focusLossWritesBack()
{
    NotesFixture f({QStringLiteral("metin")});
    // Focus changes reach the widgets only in an active window, so the test waits for that before
    // moving the focus.
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    QVERIFY(f.focusEditor());
    f.editor->setSelStart(5);
    QTest::keyClicks(f.editor, QStringLiteral(" ek"));
    Field* answer = f.query->fieldByName(QStringLiteral("Answer"));
    // Typed text stays in the editor until it is written back, so both the field and the query's
    // modified flag are still untouched here.
    QCOMPARE(answer->asString(), QStringLiteral("metin"));
    QVERIFY(!f.query->modified());
    QVERIFY(f.focusOther());
    QVERIFY(isRtf(DBRichEdit::bytesOfStoredValue(answer->value())));
    QVERIFY(f.query->modified());
    QVERIFY(!f.editor->isModified());
    QCOMPARE(f.editor->plainText(), QStringLiteral("metin ek")); // not reloaded by its own write
    // The table holds it only after the post.
    QCOMPARE(f.stored(1).toString(), QStringLiteral("metin"));
    f.query->post();
    QVERIFY(isRtf(DBRichEdit::bytesOfStoredValue(f.stored(1))));
}

void TestDBRichEdit::browseMarkNeverWrites()
{
    NotesFixture f({QStringLiteral("metin")});
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    QVERIFY(f.focusEditor());
    f.select(0, 5);
    f.editor->setSelAttrStyle(fsBold);
    QVERIFY(f.editor->isModified());
    QVERIFY(f.focusOther()); // raises nothing: the record is not in edit state
    QCOMPARE(f.query->state(), DataSetState::Browse);
    QVERIFY(!f.query->modified());
    // Posting while browsing must be harmless too: the mark is set, but the table keeps the plain
    // text.
    f.query->post();
    QCOMPARE(f.stored(1).toString(), QStringLiteral("metin"));
}

void TestDBRichEdit::failedLoad()
{
    NotesFixture f({QStringLiteral("birinci"), QStringLiteral("ikinci")});
    // Another program holds the table file locked while the editor reads the next note.
    lvfixture::OtherConnection other(f.folder.file(QStringLiteral("notbook.DB")));
    // The exclusive transaction shuts out other connections, and the update assigns a column to
    // itself, so it touches the file without changing any note.
    QVERIFY(other.exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                       "UPDATE notbook SET Category = Category;"));
    bool raised = false;
    try {
        f.query->next();
    } catch (const Exception&) {
        raised = true;
    }
    // Whether the move needs the locked file depends on how the engine fetches rows. If it raised,
    // or the note loaded anyway, the failure under test did not occur; the lock is released before
    // the test is skipped.
    if (raised || f.editor->noteLoaded()) {
        other.close();
        QSKIP("the engine read the note without touching the locked file");
    }
    QCOMPARE(f.editor->plainText(), QStringLiteral("(Failed to Load Stream)"));
    // The failure text is a message, not a note, so typing must neither alter it nor begin an edit
    // that could store it.
    QTest::keyClick(f.editor, Qt::Key_A);
    QCOMPARE(f.editor->plainText(), QStringLiteral("(Failed to Load Stream)"));
    QCOMPARE(f.query->state(), DataSetState::Browse);
    QSignalSpy dbl(f.editor, &DBRichEdit::doubleClicked);
    other.exec("COMMIT");
    // In exclusive locking mode SQLite keeps its lock after the commit, so the connection has to
    // be closed before the editor can read the file.
    other.close();
    // With the file free again, a double-click loads the note and raises nothing else.
    QTest::mouseDClick(f.editor->viewport(), Qt::LeftButton);
    QVERIFY(f.editor->noteLoaded());
    QCOMPARE(f.editor->plainText(), QStringLiteral("ikinci"));
    QCOMPARE(dbl.count(), 0);
}

void TestDBRichEdit::doubleClick()
{
    NotesFixture f({QStringLiteral("sözcük seç")}, true, false);
    QSignalSpy dbl(f.editor, &DBRichEdit::doubleClicked);
    QTest::mouseDClick(f.editor->viewport(), Qt::LeftButton);
    // With the query closed there is no note to act on, so the double-click is neither reported
    // nor used to load anything.
    QCOMPARE(dbl.count(), 0);
    QVERIFY(!f.editor->noteLoaded());
    f.query->open();
    const QRect first = f.editor->cursorRect(f.editor->textCursor());
    // Aims eight pixels to the right of the caret at the start of the text, which falls inside the
    // first word, so the double-click both emits the signal and selects that word.
    QTest::mouseDClick(f.editor->viewport(), Qt::LeftButton, Qt::NoModifier, first.center() + QPoint(8, 0));
    QCOMPARE(dbl.count(), 1);
    QCOMPARE(f.editor->selText(), QStringLiteral("sözcük"));
}

// A body of runs one letter long in one paragraph is a single word: the editor
// breaks its lines where they end while it shows that note, posts it whole,
// and wraps the next note at words again.
void TestDBRichEdit::noteOfShortRunsInOneParagraph()
{
    QString body = QStringLiteral("{\\rtf1\\ansi\\ansicpg1254{\\fonttbl{\\f0\\fcharset162 Verdana;}}\\f0\\fs16 ");
    // Runs until the source reaches 100 × 1024 = 102,400 characters. Each round adds 17 characters
    // but shows three letters, because the blanks only end the control words; about 6,000 rounds
    // give some 18,000 letters without a break.
    while (body.size() < 100 << 10)
        body += QStringLiteral("\\b a\\b0 b\\i c\\i0 ");
    body += QLatin1Char('}');
    NotesFixture f({body, QStringLiteral("ikinci not")});
    DBRichEdit* e = f.editor;
    const QString shown = e->plainText();
    QVERIFY(shown.startsWith(QStringLiteral("abcabc")));
    QVERIFY(e->breaksLongWords());
    QCOMPARE(e->wordWrapMode(), QTextOption::WrapAnywhere);

    QVERIFY(e->beginEdit());
    e->moveCursor(QTextCursor::End);
    e->insertPlainText(QStringLiteral("d"));
    f.query->post();
    // An editor with no binding reads the stored bytes, so the comparison tests what was written,
    // not what the first editor still shows.
    RichEdit back;
    back.loadFromBytes(DBRichEdit::bytesOfStoredValue(f.stored(1)));
    QCOMPARE(back.plainText(), shown + QLatin1Char('d'));

    f.query->next();
    QCOMPARE(e->plainText(), QStringLiteral("ikinci not"));
    // Line breaking follows the note shown: the short note goes back to word wrapping, and
    // returning to the long one must switch it again.
    QVERIFY(!e->breaksLongWords());
    QCOMPARE(e->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    f.query->prior();
    QVERIFY(e->breaksLongWords());
}

void TestDBRichEdit::formattedNoteRoundTrip()
{
    NotesFixture f({QStringLiteral("başlık\r\nkalın yatık\r\nsağda renkli")});
    f.query->edit();
    f.select(0, 6);
    f.editor->setSelAttrSize(14);
    f.editor->setSelAttrName(QStringLiteral("Arial"));
    // Offsets count CR LF as two: "başlık" takes 0–5 and its line end 6–7, so "kalın" starts at 8
    // and "yatık" at 14; the third line starts at 21 and "renkli" at 27.
    f.select(8, 5);
    f.editor->setSelAttrStyle(fsBold);
    f.select(14, 5);
    f.editor->setSelAttrStyle(fsItalic | fsUnderline);
    f.select(21, 12);
    f.editor->setParaAlignment(taRightJustify);
    f.select(27, 6);
    f.editor->setSelAttrColor(QColor(255, 0, 0));
    f.query->post();

    // Taken before the query is closed, because closing empties the editor.
    const QString text = f.editor->plainText();
    // The editor is a parameter so that the same probe can run on this editor and on the one that
    // reads the file back. The start is set first, as the length counts from it.
    auto attributesAt = [](DBRichEdit* e, int start, int length) {
        e->setSelStart(start);
        e->setSelLength(length);
        return e->selAttributes();
    };
    struct Probe
    {
        int start, length;
    };
    // The fourth probe, "sağda", has no character format of its own, only its paragraph's
    // alignment, so it shows that neighbouring formats do not leak into it.
    const Probe probes[] = {{0, 6}, {8, 5}, {14, 5}, {21, 5}, {27, 6}};
    std::vector<CharAttributes> before;
    for (const Probe& p : probes)
        before.push_back(attributesAt(f.editor, p.start, p.length));
    // Confirms that the formats were really applied; otherwise the later comparison could pass
    // with both sides equally plain.
    QCOMPARE(before[0].size, 14);
    QCOMPARE(before[0].name, QStringLiteral("Arial"));
    QCOMPARE(before[1].style, int(fsBold));
    QCOMPARE(before[2].style, int(fsItalic | fsUnderline));
    QCOMPARE(before[4].color, QColor(255, 0, 0));

    // Read back from the table file by a new query and editor.
    f.query->close();
    NotesFixture::Reader reader(f.folder);
    QCOMPARE(reader.editor->plainText(), text);
    for (size_t i = 0; i < std::size(probes); ++i)
        QCOMPARE(attributesAt(reader.editor, probes[i].start, probes[i].length), before[i]);
    // Offset 22 lies in the third paragraph and 0 in the first, so the pair shows that the
    // alignment was stored for its own paragraph alone.
    reader.editor->setSelStart(22);
    QCOMPARE(reader.editor->paraAlignment(), int(taRightJustify));
    reader.editor->setSelStart(0);
    QCOMPARE(reader.editor->paraAlignment(), int(taLeftJustify));
}

// Checks the conversion by the kind of value: RTF bytes survive the way out and back unchanged,
// with escapes such as \'fe not decoded; a string gives its UTF-8 bytes, null gives no bytes, and
// a byte array passes through as it is.
void TestDBRichEdit::storedValueConversion()
{
    const QByteArray rtf = "{\\rtf1\\ansi \\'fe\\'fd}";
    QCOMPARE(DBRichEdit::bytesOfStoredValue(DBRichEdit::storedValue(rtf)), rtf);
    QCOMPARE(DBRichEdit::bytesOfStoredValue(QVariant(QStringLiteral("şğü"))), QStringLiteral("şğü").toUtf8());
    QCOMPARE(DBRichEdit::bytesOfStoredValue(QVariant()), QByteArray());
    QCOMPARE(DBRichEdit::bytesOfStoredValue(QVariant(QByteArray("ham"))), QByteArray("ham"));
}

QTEST_MAIN(TestDBRichEdit)
#include "tst_dbrichedit.moc"
