/*
 * Tests the formatting controls of the main window against its note editor: the font name and size
 * boxes, the style and alignment buttons, and the colour and font dialogs. Each test builds a
 * window over notes of its own, selects text, works a control as a user would and reads the
 * attributes back. Much depends on the query's state: a name or size entered in browse state first
 * starts an edit, which reloads the note and drops the selection, so tests that want the selection
 * formatted call edit() beforehand. Modal dialogs block the click that opens them, so their answer
 * is arranged before that click.
 */
#include "ModalAnswer.h"
#include "NoteWindow.h"

#include "knowledge_bank/AdresU.h"

#include "db/Query.h"
#include "dbui/DBRichEdit.h"
#include "rtf/RtfFormat.h"
#include "ui/Application.h"
#include "ui/ColorSelectDialog.h"
#include "ui/ComboBox.h"
#include "ui/CommonDialogs.h"
#include "ui/FontSelectDialog.h"
#include "ui/SpeedButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace lv;

namespace {

// The main window over a temporary alias folder whose notes table holds the given bodies.
class Window : public lvtest::NoteWindow
{
public:
    explicit Window(const QStringList& notes) : NoteWindow(notes) {}

    // Reading moves the selection to the range asked for and leaves it there. A test that wants to
    // format something else afterwards has to select again first.
    CharAttributes attributesOf(int start, int length)
    {
        select(start, length);
        return editor->selAttributes();
    }

    // Types into a box's edit field as the user does: every character a change.
    static void typeInto(ComboBox* box, const QString& text)
    {
        box->lineEdit()->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(box->lineEdit(), text);
    }

    // Puts `before` into the box without an event, then types the last character.
    static void typeLast(ComboBox* box, const QString& before, QChar last)
    {
        box->setText(before);
        box->lineEdit()->setFocus(Qt::OtherFocusReason);
        // Moves the caret behind the text without selecting it, so the key that follows is
        // appended and does not replace the text.
        box->lineEdit()->end(false);
        // toLatin1() turns a character outside Latin-1 into 0, so `last` has to be a Latin-1
        // character.
        QTest::keyClick(box->lineEdit(), last.toLatin1());
    }
};

} // namespace

class TestFormatting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void toolBarButtons();
    void ownGlyphsWithoutATheme();
    void sizeChosenInTheList();
    void sizeTypedDigitByDigit();
    void sizeTexts_data();
    void sizeTexts();
    void partialFontNames();
    void boldOnMixedSelections();
    void buttonStateDoesNotFollowTheCaret();
    void alignment();
    void colourDialogKeepsItsColour();
    void fontDialogOk();
    void fontDialogCancel();
    void fontDialogColourAndEffects();
    void fontDialogKeepsTheSelectionsOwnColour();
    void fontNameOnEmptyResultBeginsANote();
    void closedQuery();
    void readOnlyResult();
    void browseBoldLostOnMoveKeptWhenTyped();
    void browseFontNameReloadsFirst();
    void formattedNoteReadBack();
};

void TestFormatting::toolBarButtons()
{
    Window w({QStringLiteral("not")});
    TForm3* f = w.form.get();
    const QList<SpeedButton*> all = f->Panel3->findChildren<SpeedButton*>();
    // The count is exact, so adding a button to the panel or removing one means changing this
    // number.
    QCOMPARE(all.size(), 18);
    for (SpeedButton* b : all) {
        QVERIFY2(!b->icon().isNull(), qPrintable(b->objectName()));
        QVERIFY(b->isFlat());
        // Without this, a click would take the focus away from the field or the note being worked
        // on.
        QCOMPARE(b->focusPolicy(), Qt::NoFocus);
    }
    // These buttons have two pictures side by side in one image, one for the normal and one for
    // the disabled state.
    for (SpeedButton* b : {f->SpeedButton90, f->SpeedButton97, f->SpeedButton67, f->SpeedButton5})
        QCOMPARE(b->numGlyphs(), 2);
    QCOMPARE(f->SpeedButton8->iconSize(), QSize(18, 18));
    QCOMPARE(f->SpeedButton29->iconSize(), QSize(16, 16));
    // Pressing a button leaves the focus where it was.
    f->DBEdit6->setFocus();
    QVERIFY(QTest::qWaitFor([&]() { return f->DBEdit6->hasFocus(); }));
    // The click is a real mouse event, so it tests the focus policy in action and not just the
    // property read above.
    QTest::mouseClick(f->SpeedButton34, Qt::LeftButton);
    QVERIFY(f->DBEdit6->hasFocus());
}

void TestFormatting::ownGlyphsWithoutATheme()
{
    const QString theme = QIcon::themeName();
    // With a theme name that matches nothing, the icons have to come from the program's own
    // pictures. The name is set before the window is built and put back directly afterwards, so
    // the other tests are not affected.
    QIcon::setThemeName(QStringLiteral("lorvessa-no-such-theme"));
    Window w({QStringLiteral("not")});
    QIcon::setThemeName(theme);
    TForm3* f = w.form.get();
    // Both images are brought to the same pixel format first, because QImage counts images of
    // different formats as unequal. The ratio of 1.0 keeps the pixmap at the picture's own size on
    // a scaled display.
    auto sameImage = [](const QIcon& icon, QSize size, QIcon::Mode mode, const QImage& expected) {
        return icon.pixmap(size, 1.0, mode).toImage().convertToFormat(QImage::Format_ARGB32) ==
               expected.convertToFormat(QImage::Format_ARGB32);
    };
    const QImage bold(QStringLiteral(":/images/panel3/bold.png"));
    QCOMPARE(bold.size(), QSize(16, 16));
    QVERIFY(sameImage(f->SpeedButton34->icon(), QSize(16, 16), QIcon::Normal, bold));
    // Two images: the normal picture, and beside it the disabled one.
    const QImage colour(QStringLiteral(":/images/panel3/fontcolor.png"));
    QCOMPARE(colour.size(), QSize(32, 16));
    QVERIFY(sameImage(f->SpeedButton5->icon(), QSize(16, 16), QIcon::Normal, colour.copy(0, 0, 16, 16)));
    // The strip is 32 by 16: the left half from x = 0 is the normal picture and the right half
    // from x = 16 the disabled one.
    QVERIFY(sameImage(f->SpeedButton5->icon(), QSize(16, 16), QIcon::Disabled, colour.copy(16, 0, 16, 16)));
    QCOMPARE(QImage(QStringLiteral(":/images/panel3/find.png")).size(), QSize(18, 18));
}

void TestFormatting::sizeChosenInTheList()
{
    Window w({QStringLiteral("bir kelime")});
    TForm3* f = w.form.get();
    // The edit is started first, so that choosing a size does not reload the note and lose the
    // selection.
    f->Query1->edit();
    w.select(4, 6);
    QSignalSpy clicks(f->ComboBox2, &ComboBox::clickedEntry);
    QSignalSpy changes(f->ComboBox2, &ComboBox::changed);
    // Set to 11 so that one press of Down lands on 12. That single key must give one click event
    // and one change event.
    f->ComboBox2->setText(QStringLiteral("11"));
    f->ComboBox2->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(f->ComboBox2, Qt::Key_Down); // the next entry of the list
    QCOMPARE(f->ComboBox2->text(), QStringLiteral("12"));
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(changes.count(), 1);
    // Only the selected word, characters 4 to 9, takes the new size; the first word keeps the
    // default of 8.
    QCOMPARE(w.attributesOf(4, 6).size, 12);
    QCOMPARE(w.attributesOf(0, 3).size, 8);
    QCOMPARE(f->Query1->state(), DataSetState::Edit);
}

void TestFormatting::sizeTypedDigitByDigit()
{
    Window w({QStringLiteral("bir kelime")});
    TForm3* f = w.form.get();
    f->Query1->edit();
    w.select(4, 6);
    QList<int> seen;
    // Records the size in the editor at each change. The values expected below need the window to
    // have applied the size before this slot runs; Qt calls slots in the order they were
    // connected.
    connect(f->ComboBox2, &ComboBox::changed, f, [&]() { seen << w.editor->selAttrSize(); });
    f->ComboBox2->setText(QString());
    Window::typeInto(f->ComboBox2, QStringLiteral("14"));
    // Each digit counts as a complete entry, so typing 14 sets size 1 for a moment and then 14.
    // The selection has to survive the first step for the second to reach the same word.
    QCOMPARE(seen, (QList<int>{1, 14}));
    QCOMPARE(w.attributesOf(4, 6).size, 14);
}

// Each row gives the text put in silently, the last key, the size expected at the caret and the
// error text. Size 8 is the note's default and goes with the rows that fail; an empty message
// means the text is accepted.
void TestFormatting::sizeTexts_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("last"); // empty: the last key is Backspace
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("message");
    QTest::newRow("abc") << QStringLiteral("ab") << QStringLiteral("c") << 8
                         << QStringLiteral("'abc' is not a valid integer value.");
    QTest::newRow("emptied") << QStringLiteral("1") << QString() << 8
                             << QStringLiteral("'' is not a valid integer value.");
    // Blanks are not treated alike: one in front is accepted, so " 12" gives 12, while one behind
    // makes "12 " an error.
    QTest::newRow("leading blank") << QStringLiteral(" 1") << QStringLiteral("2") << 12 << QString();
    QTest::newRow("trailing blank") << QStringLiteral("12") << QStringLiteral(" ") << 8
                                    << QStringLiteral("'12 ' is not a valid integer value.");
    QTest::newRow("decimal") << QStringLiteral("10.") << QStringLiteral("5") << 8
                             << QStringLiteral("'10.5' is not a valid integer value.");
    // A dollar sign marks a hexadecimal number, so "$10" is read as 16.
    QTest::newRow("hexadecimal") << QStringLiteral("$1") << QStringLiteral("0") << 16 << QString();
}

void TestFormatting::sizeTexts()
{
    QFETCH(QString, before);
    QFETCH(QString, last);
    QFETCH(int, size);
    QFETCH(QString, message);
    Window w({QStringLiteral("bir kelime")});
    TForm3* f = w.form.get();
    w.select(4, 6);
    QCOMPARE(f->Query1->state(), DataSetState::Browse);
    // Stays null when no error is expected. Otherwise the helper has to be set up before the key
    // is pressed, as the message box opens while the key is being handled.
    std::shared_ptr<lvtest::SeenDialog> seen;
    if (!message.isEmpty())
        seen = lvtest::pressOnModal(QStringLiteral("OK"));
    f->ComboBox2->setText(before);
    f->ComboBox2->lineEdit()->setFocus(Qt::OtherFocusReason);
    f->ComboBox2->lineEdit()->end(false);
    if (last.isEmpty()) {
        // Selecting everything and pressing Backspace empties the box in one change, so the empty
        // text itself is what gets converted.
        f->ComboBox2->lineEdit()->selectAll();
        QTest::keyClick(f->ComboBox2->lineEdit(), Qt::Key_Backspace);
    } else {
        QTest::keyClicks(f->ComboBox2->lineEdit(), last);
    }
    if (seen) {
        QVERIFY(QTest::qWaitFor([&]() { return seen->seen; }, 5000));
        QCOMPARE(seen->text, message);
        QCOMPARE(seen->title, QStringLiteral("My Lorvessa"));
    }
    // Edit state was entered (reloading the note) before the text was read.
    QCOMPARE(f->Query1->state(), DataSetState::Edit);
    // A refused text is left in the box as typed and is not put back to the former size.
    QCOMPARE(f->ComboBox2->text(), last.isEmpty() ? QString() : before + last);
    // For the failing rows there is no new size to look for; the check below covers them.
    if (size != 8)
        QCOMPARE(w.editor->selAttrSize(), size); // at the caret the reload left
    // The word selected at the start keeps size 8 in every row, even where the text was valid,
    // because entering edit state reloaded the note and dropped the selection.
    QCOMPARE(w.attributesOf(4, 6).size, 8);
}

void TestFormatting::partialFontNames()
{
    Window w({QStringLiteral("bir kelime")});
    TForm3* f = w.form.get();
    f->Query1->edit();
    w.select(4, 6);
    QStringList applied;
    connect(f->ComboBox1, &ComboBox::changed, f, [&]() { applied << w.editor->selAttrName(); });
    f->ComboBox1->setText(QString());
    Window::typeInto(f->ComboBox1, QStringLiteral("Lib"));
    // No lookup holds back an unfinished name: each prefix is applied as it stands, and the
    // selection is still there for the next letter.
    QCOMPARE(applied, (QStringList{QStringLiteral("L"), QStringLiteral("Li"), QStringLiteral("Lib")}));
    QCOMPARE(w.attributesOf(4, 6).name, QStringLiteral("Lib"));
    // The list's entry "Default" is a name like any other: the arrow key from
    // its neighbour (above it, or below it where it sorts first) picks it.
    w.select(4, 6);
    const int index = f->ComboBox1->findText(QStringLiteral("Default"));
    QVERIFY(index >= 0);
    QVERIFY(f->ComboBox1->count() > 1);
    // At index 0 there is no entry above, so the start is index 1 and the key is Up. At 5, say,
    // the start is 4 and the key is Down. Either way one key press lands on the entry and raises
    // the events of a user's choice.
    const bool fromAbove = index > 0;
    f->ComboBox1->setCurrentIndex(fromAbove ? index - 1 : index + 1);
    f->ComboBox1->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(f->ComboBox1, fromAbove ? Qt::Key_Down : Qt::Key_Up);
    QCOMPARE(f->ComboBox1->text(), QStringLiteral("Default"));
    QCOMPARE(w.attributesOf(4, 6).name, QStringLiteral("Default"));
}

void TestFormatting::boldOnMixedSelections()
{
    Window w({QStringLiteral("kalın yazı")});
    TForm3* f = w.form.get();
    f->Query1->edit();
    // Partly bold, bold first: the selection reports bold.
    w.select(0, 3);
    w.editor->setSelAttrStyle(fsBold);
    w.select(0, 10);
    // The button toggles, and its new state decides for the whole selection: down adds bold to all
    // ten characters, up takes it from all of them, whatever each one had before.
    QTest::mouseClick(f->SpeedButton34, Qt::LeftButton);
    QVERIFY(f->SpeedButton34->isChecked());
    for (int i = 0; i < 10; ++i)
        QCOMPARE(w.attributesOf(i, 1).style & fsBold, int(fsBold));
    // The loop above left only the last character selected, so the full range has to be selected
    // again.
    w.select(0, 10);
    QTest::mouseClick(f->SpeedButton34, Qt::LeftButton);
    QVERIFY(!f->SpeedButton34->isChecked());
    for (int i = 0; i < 10; ++i)
        QCOMPARE(w.attributesOf(i, 1).style & fsBold, 0);

    // Partly italic, italic first: bold writes italic over the whole selection too.
    w.select(0, 5);
    w.editor->setSelAttrStyle(fsItalic);
    w.select(0, 10);
    // The third click puts the button down again. The selection reports the italic of its first
    // character, and that italic is written to all ten along with the bold.
    QTest::mouseClick(f->SpeedButton34, Qt::LeftButton);
    for (int i = 0; i < 10; ++i)
        QCOMPARE(w.attributesOf(i, 1).style, int(fsBold | fsItalic));
    // Italic last: the selection reports no italic, so none remains.
    w.select(5, 5);
    // After the two style calls here characters 0 to 4 and 6 to 9 are bold italic, and character
    // 5, the space, is bold only. The first character is italic, so when the click takes bold away
    // all ten end up italic.
    w.editor->setSelAttrStyle(fsBold);
    w.select(0, 10);
    w.select(6, 4);
    w.editor->setSelAttrStyle(fsBold | fsItalic);
    w.select(0, 10);
    QTest::mouseClick(f->SpeedButton34, Qt::LeftButton); // up: bold goes
    for (int i = 0; i < 10; ++i)
        QCOMPARE(w.attributesOf(i, 1).style, int(fsItalic));
}

void TestFormatting::buttonStateDoesNotFollowTheCaret()
{
    Window w({QStringLiteral("kalın yazı")});
    TForm3* f = w.form.get();
    f->Query1->edit();
    w.select(0, 5);
    w.editor->setSelAttrStyle(fsBold);
    // The caret now stands inside bold text, yet the button stays up: it keeps its own state and
    // does not mirror the text under the caret.
    w.editor->setSelStart(2);
    QVERIFY(!f->SpeedButton34->isChecked());
    // Down over plain text: the next press removes bold (nothing changes), the one after adds it.
    QTest::mouseClick(f->SpeedButton34, Qt::LeftButton);
    QVERIFY(f->SpeedButton34->isChecked());
    w.select(6, 4);
    // The button was down from the click before, so this click raises it and removes bold from a
    // word that has none, which leaves style 0. The next click puts it down and adds bold.
    QTest::mouseClick(f->SpeedButton34, Qt::LeftButton);
    QCOMPARE(w.attributesOf(6, 4).style, 0);
    w.select(6, 4);
    QTest::mouseClick(f->SpeedButton34, Qt::LeftButton);
    QCOMPARE(w.attributesOf(6, 4).style, int(fsBold));
    QVERIFY(!f->SpeedButton65->isChecked());
    QVERIFY(!f->SpeedButton66->isChecked());
}

void TestFormatting::alignment()
{
    // The positions used here count each line end as two characters, so the paragraphs begin at 0,
    // 5, 10 and 14.
    Window w({QStringLiteral("bir\r\niki\r\nüç\r\ndört")});
    TForm3* f = w.form.get();
    // Asking moves the caret and drops any selection, so the test selects again before each button
    // that is meant to act on a range.
    auto alignmentOf = [&](int paragraphStart) {
        w.editor->setSelStart(paragraphStart);
        return w.editor->paraAlignment();
    };
    // Nothing selected: the caret's paragraph only.
    w.editor->setSelStart(6);
    QTest::mouseClick(f->SpeedButton30, Qt::LeftButton);
    QCOMPARE(alignmentOf(0), int(taLeftJustify));
    QCOMPARE(alignmentOf(5), int(taCenter));
    QCOMPARE(alignmentOf(10), int(taLeftJustify));
    // A selection over three paragraphs: all three.
    w.select(1, 10);
    QTest::mouseClick(f->SpeedButton33, Qt::LeftButton);
    QCOMPARE(alignmentOf(0), int(taRightJustify));
    QCOMPARE(alignmentOf(5), int(taRightJustify));
    QCOMPARE(alignmentOf(10), int(taRightJustify));
    QCOMPARE(alignmentOf(14), int(taLeftJustify));
    // The range is longer than the 18 characters of the text, so it reaches all four paragraphs.
    w.select(0, 20);
    QTest::mouseClick(f->SpeedButton29, Qt::LeftButton);
    for (int start : {0, 5, 10, 14})
        QCOMPARE(alignmentOf(start), int(taLeftJustify));
    // The buttons do not touch the notes query.
    QCOMPARE(f->Query1->state(), DataSetState::Browse);
}

void TestFormatting::colourDialogKeepsItsColour()
{
    Window w({QStringLiteral("renkli yazı")});
    TForm3* f = w.form.get();
    f->Query1->edit();
    QColor opened;
    QColor custom;
    // Sets up what happens to the next modal dialog: it notes the colour it opened with and the
    // first custom colour, may add a custom colour, then chooses a colour and confirms or cancels.
    // The arguments are captured by value because the inner function runs after this one has
    // returned; `opened` and `custom` are references and belong to the test.
    auto answer = [&](const QColor& choose, bool ok, const QColor& makeCustom) {
        lvtest::whenModal([&opened, &custom, choose, ok, makeCustom](QWidget* d) {
            auto* dialog = qobject_cast<lv::ColorSelectDialog*>(d);
            QVERIFY(dialog);
            opened = dialog->currentColor();
            // value(0) gives an invalid colour if the list is empty, where plain indexing would be
            // an error.
            custom = dialog->customColors().value(0);
            if (makeCustom.isValid()) {
                dialog->openFull();
                dialog->setCurrentColor(makeCustom);
                dialog->addToCustomColors();
            }
            dialog->setCurrentColor(choose);
            if (ok)
                dialog->accept();
            else
                dialog->reject();
        });
    };
    w.select(0, 6);
    answer(QColor(255, 0, 0), true, QColor(1, 2, 3));
    QTest::mouseClick(f->SpeedButton5, Qt::LeftButton);
    QCOMPARE(opened, QColor(Qt::black));
    QCOMPARE(w.attributesOf(0, 6).color, QColor(255, 0, 0));
    // Over text of another colour it opens at the last colour confirmed, with
    // the custom colour made before.
    w.select(7, 4);
    w.editor->setSelAttrColor(QColor(0, 128, 0));
    // Blue is chosen but then cancelled, so both the text and the dialog's remembered colour must
    // stay as they were.
    answer(QColor(0, 0, 255), false, QColor());
    QTest::mouseClick(f->SpeedButton5, Qt::LeftButton);
    QCOMPARE(opened, QColor(255, 0, 0));
    QCOMPARE(custom, QColor(1, 2, 3));
    QCOMPARE(w.attributesOf(7, 4).color, QColor(0, 128, 0)); // Cancel changes nothing
    // The remembered colour is still the red confirmed in the first round, as cancelling does not
    // store the blue.
    QCOMPARE(f->ColorDialog1->color(), QColor(255, 0, 0));
    QCOMPARE(f->ColorDialog1->customColors().size(), 16);
}

void TestFormatting::fontDialogOk()
{
    Window w({QStringLiteral("iki yazı tipi")});
    TForm3* f = w.form.get();
    f->Query1->edit();
    w.select(0, 3);
    // Makes a mixed selection: characters 0 to 2 in one font at size 8, and 4 to 12 in another at
    // size 14.
    w.editor->setSelAttrName(QStringLiteral("DejaVu Serif"));
    w.select(4, 9);
    w.editor->setSelAttrName(QStringLiteral("Liberation Mono"));
    w.editor->setSelAttrSize(14);
    w.select(0, 13);
    // An invalid colour stands for the automatic one; the end of the test checks that OK has not
    // turned it into a fixed colour.
    QVERIFY(!w.editor->selAttributes().color.isValid());
    // The focus is put elsewhere on purpose, so the check at the end shows that OK brings it to
    // the editor.
    f->DBEdit6->setFocus();
    QVERIFY(QTest::qWaitFor([&]() { return f->DBEdit6->hasFocus(); }));
    QFont shown;
    lvtest::whenModal([&shown](QWidget* d) {
        auto* dialog = qobject_cast<lv::FontSelectDialog*>(d);
        QVERIFY(dialog);
        shown = dialog->currentFont();
        dialog->accept();
    });
    QTest::mouseClick(f->SpeedButton67, Qt::LeftButton);
    // For the mixed selection the dialog opens with the font of its first character, size 8.
    // Confirming without a change therefore gives all 13 characters that font, and the size 14
    // disappears.
    QCOMPARE(shown.family(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(shown.pointSize(), 8);
    const CharAttributes first = w.attributesOf(0, 1);
    QCOMPARE(first.name, QStringLiteral("DejaVu Serif"));
    for (int i = 1; i < 13; ++i)
        QCOMPARE(w.attributesOf(i, 1), first);
    QVERIFY(!first.color.isValid()); // still the automatic colour
    QCOMPARE(first.size, 8);
    QCOMPARE(f->focusWidget(), w.editor);
    QCOMPARE(f->Query1->state(), DataSetState::Edit);
}

void TestFormatting::fontDialogCancel()
{
    Window w({QStringLiteral("değişmeyen")});
    TForm3* f = w.form.get();
    w.select(0, 5);
    // Comparing the saved bytes covers the text and all its formatting in one step.
    const QByteArray before = w.editor->saveToBytes();
    f->DBEdit6->setFocus();
    QVERIFY(QTest::qWaitFor([&]() { return f->DBEdit6->hasFocus(); }));
    lvtest::whenModal([](QWidget* d) {
        auto* dialog = qobject_cast<lv::FontSelectDialog*>(d);
        QVERIFY(dialog);
        QFont other(QStringLiteral("Liberation Mono"));
        other.setPointSize(20);
        // The font is really changed in the dialog before it is rejected, so the test shows that a
        // choice is thrown away and not just that nothing was chosen.
        dialog->setCurrentFont(other);
        dialog->reject();
    });
    QTest::mouseClick(f->SpeedButton67, Qt::LeftButton);
    QCOMPARE(w.editor->saveToBytes(), before);
    // Cancelling must not start an edit either: the query stays in browse state and the focus
    // stays in the field.
    QCOMPARE(f->Query1->state(), DataSetState::Browse);
    QCOMPARE(f->focusWidget(), f->DBEdit6);
}

void TestFormatting::fontDialogColourAndEffects()
{
    Window w({QStringLiteral("renkli metin")});
    TForm3* f = w.form.get();
    f->Query1->edit(); // from browse state the edit would reload the note and its selection
    w.select(0, 6);
    QString shownColour;
    lvtest::whenModal([&shownColour](QWidget* d) {
        auto* dialog = qobject_cast<lv::FontSelectDialog*>(d);
        QVERIFY(dialog);
        // The dialog's controls are found by object name, so renaming them there breaks these
        // tests.
        auto* colours = dialog->findChild<QComboBox*>(QStringLiteral("colorBox"));
        shownColour = colours->currentText();
        colours->setCurrentIndex(colours->findText(QStringLiteral("Red")));
        dialog->findChild<QCheckBox*>(QStringLiteral("underlineBox"))->click();
        dialog->findChild<QCheckBox*>(QStringLiteral("strikeOutBox"))->click();
        if (QAbstractButton* ok = lvtest::findButton(dialog, QStringLiteral("OK")))
            ok->click();
    });
    QTest::mouseClick(f->SpeedButton67, Qt::LeftButton);
    // The automatic colour comes in as the window-text colour.
    QCOMPARE(shownColour, f->palette().color(QPalette::WindowText) == QColor(Qt::black) ? QStringLiteral("Black")
                                                                                        : QStringLiteral("Custom"));
    const CharAttributes chosen = w.attributesOf(0, 6);
    QCOMPARE(chosen.color, QColor(255, 0, 0));
    QCOMPARE(chosen.style, lv::fsUnderline | lv::fsStrikeOut);
    QVERIFY(!w.attributesOf(7, 5).color.isValid()); // outside the selection: untouched
    QCOMPARE(w.attributesOf(7, 5).style, 0);
    QCOMPARE(f->Query1->state(), DataSetState::Edit);
}

void TestFormatting::fontDialogKeepsTheSelectionsOwnColour()
{
    Window w({QStringLiteral("özel renk")});
    TForm3* f = w.form.get();
    f->Query1->edit();
    w.select(0, 4);
    // This colour has no named entry in the list, so the dialog has to show it as custom and hand
    // it back unchanged when only the underline box is clicked.
    w.editor->setSelAttrColor(QColor(10, 20, 30));
    QString shownColour;
    lvtest::whenModal([&shownColour](QWidget* d) {
        auto* dialog = qobject_cast<lv::FontSelectDialog*>(d);
        QVERIFY(dialog);
        shownColour = dialog->findChild<QComboBox*>(QStringLiteral("colorBox"))->currentText();
        dialog->findChild<QCheckBox*>(QStringLiteral("underlineBox"))->click();
        if (QAbstractButton* ok = lvtest::findButton(dialog, QStringLiteral("OK")))
            ok->click();
    });
    QTest::mouseClick(f->SpeedButton67, Qt::LeftButton);
    QCOMPARE(shownColour, QStringLiteral("Custom"));
    QCOMPARE(w.attributesOf(0, 4).color, QColor(10, 20, 30));
    QCOMPARE(w.attributesOf(0, 4).style, int(lv::fsUnderline));
}

void TestFormatting::fontNameOnEmptyResultBeginsANote()
{
    // With no notes there is no record to edit, so the first change has to begin a new one: the
    // state becomes Insert and not Edit.
    Window w({});
    TForm3* f = w.form.get();
    QCOMPARE(f->Query1->recordCount(), 0);
    // The last key is a blank, and the name is applied with it, since the text of the box is not
    // trimmed.
    Window::typeLast(f->ComboBox1, QStringLiteral("Liberation Sans"), QLatin1Char(' '));
    QCOMPARE(f->Query1->state(), DataSetState::Insert);
    QCOMPARE(w.editor->selAttrName(), QStringLiteral("Liberation Sans "));
}

void TestFormatting::closedQuery()
{
    Window w({QStringLiteral("not")});
    TForm3* f = w.form.get();
    f->Query1->close();
    // Each block below causes one failure and expects exactly this text.
    const QString closed = QStringLiteral("Query1: Cannot perform this operation on a closed dataset.");
    {
        auto seen = lvtest::pressOnModal(QStringLiteral("OK"));
        Window::typeLast(f->ComboBox1, QStringLiteral("Ari"), QLatin1Char('a'));
        QVERIFY(QTest::qWaitFor([&]() { return seen->seen; }, 5000));
        QCOMPARE(seen->text, closed);
    }
    {
        // The size is not converted: the closed query is the one failure.
        auto seen = lvtest::pressOnModal(QStringLiteral("OK"));
        // "abc" is no number either, but the attempt to edit comes before the conversion, so the
        // message is about the closed query.
        Window::typeLast(f->ComboBox2, QStringLiteral("ab"), QLatin1Char('c'));
        QVERIFY(QTest::qWaitFor([&]() { return seen->seen; }, 5000));
        QCOMPARE(seen->text, closed);
    }
    {
        // A list choice: the change event does not follow the failed click.
        QSignalSpy changes(f->ComboBox2, &ComboBox::changed);
        QSignalSpy clicks(f->ComboBox2, &ComboBox::clickedEntry);
        auto seen = lvtest::pressOnModal(QStringLiteral("OK"));
        f->ComboBox2->setText(QStringLiteral("9"));
        f->ComboBox2->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(f->ComboBox2, Qt::Key_Down);
        QVERIFY(QTest::qWaitFor([&]() { return seen->seen; }, 5000));
        QCOMPARE(seen->text, closed);
        // Neither spy counts anything: the click fails before its signal gets as far as the spy,
        // and no change is sent after it.
        QCOMPARE(clicks.count(), 0);
        QCOMPARE(changes.count(), 0);
        // Gives a second message box 50 milliseconds to appear, so that one would be noticed.
        QTest::qWait(50);
        QVERIFY(!QApplication::activeModalWidget());
    }
    {
        // The font dialog's OK, then the failure of the edit that follows it.
        auto seen = std::make_shared<lvtest::SeenDialog>();
        // Two modal windows follow one another within a single mouse click, which does not return
        // until both are closed. The answer to the second is therefore arranged inside the handler
        // of the first, before accept() closes it.
        lvtest::whenModal([seen](QWidget* d) {
            auto* dialog = qobject_cast<lv::FontSelectDialog*>(d);
            QVERIFY(dialog);
            lvtest::whenModal(
                [](QWidget* box) {
                    if (auto* b = lvtest::findButton(box, QStringLiteral("OK")))
                        b->click();
                },
                seen, 10000, dialog);
            dialog->accept();
        });
        QTest::mouseClick(f->SpeedButton67, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&]() { return seen->seen; }, 5000));
        QCOMPARE(seen->text, closed);
    }
    QCOMPARE(w.editor->plainText(), QString());
    // The buttons act on the empty editor and store nothing.
    QTest::mouseClick(f->SpeedButton34, Qt::LeftButton);
    QTest::mouseClick(f->SpeedButton30, Qt::LeftButton);
    QVERIFY(!QApplication::activeModalWidget());
    // Read from the table and not from the editor, so it shows that the stored note is untouched.
    QCOMPARE(w.stored(1), QStringLiteral("not"));
}

void TestFormatting::readOnlyResult()
{
    Window w({QStringLiteral("not")});
    TForm3* f = w.form.get();
    f->Query1->close();
    f->Query1->sql().clear();
    // A count is computed and belongs to no stored row, so the query can be opened but not
    // modified.
    f->Query1->sql().add(QStringLiteral("select count(*) as Answer from notbook"));
    f->Query1->open();
    QVERIFY(!f->Query1->canModify());
    auto seen = lvtest::pressOnModal(QStringLiteral("OK"));
    // "12" is a valid size, so the refusal to modify is the only error that can come up.
    Window::typeLast(f->ComboBox2, QStringLiteral("1"), QLatin1Char('2'));
    QVERIFY(QTest::qWaitFor([&]() { return seen->seen; }, 5000));
    QCOMPARE(seen->text, QStringLiteral("Query1: Cannot modify a read-only dataset."));
    QCOMPARE(f->Query1->state(), DataSetState::Browse);
}

void TestFormatting::browseBoldLostOnMoveKeptWhenTyped()
{
    Window w({QStringLiteral("birinci not"), QStringLiteral("ikinci not")});
    TForm3* f = w.form.get();
    w.select(0, 7);
    // In browse state the button changes only what the editor shows. The query is not told, so
    // moving to the next note and back loads the plain text again.
    QTest::mouseClick(f->SpeedButton34, Qt::LeftButton);
    QCOMPARE(w.attributesOf(0, 7).style, int(fsBold));
    f->Query1->next();
    f->Query1->prior();
    QCOMPARE(w.editor->plainText(), QStringLiteral("birinci not"));
    QCOMPARE(w.attributesOf(0, 7).style, 0);
    QCOMPARE(w.stored(1), QStringLiteral("birinci not"));

    // Bold again (the button is down), then a character typed elsewhere and a post.
    w.select(0, 7);
    QTest::mouseClick(f->SpeedButton34, Qt::LeftButton); // up: removes bold, nothing to remove
    w.select(0, 7);
    QTest::mouseClick(f->SpeedButton34, Qt::LeftButton);
    // Position 11 is the end of the eleven-character text. Typing there starts the edit without a
    // reload, so the bold given in browse state is kept and stored with the post.
    w.editor->setSelStart(11);
    QTest::keyClick(w.editor, Qt::Key_Exclam);
    QCOMPARE(f->Query1->state(), DataSetState::Edit);
    f->Query1->post();
    // A note with formatting is stored as RTF, while the untouched one above was stored as its
    // plain text.
    QVERIFY(w.stored(1).startsWith(QStringLiteral("{\\rtf")));
    QCOMPARE(w.editor->plainText(), QStringLiteral("birinci not!"));
    QCOMPARE(w.attributesOf(0, 7).style, int(fsBold));
    QCOMPARE(w.attributesOf(8, 4).style, 0);
}

void TestFormatting::browseFontNameReloadsFirst()
{
    Window w({QStringLiteral("kelime ve metin")});
    TForm3* f = w.form.get();
    w.select(10, 5);
    QTest::mouseClick(f->SpeedButton65, Qt::LeftButton); // italic, shown only
    w.select(10, 5);
    // The last letter enters edit state, which reloads the note before the name is applied. With
    // the selection gone, the name goes to the caret only, and both words still show the default
    // font.
    Window::typeLast(f->ComboBox1, QStringLiteral("Liberation Mon"), QLatin1Char('o'));
    QCOMPARE(f->Query1->state(), DataSetState::Edit);
    // The reload dropped the italic and the selection; the name went to the caret it left.
    QCOMPARE(w.attributesOf(10, 5).style, 0);
    QCOMPARE(w.attributesOf(10, 5).name, QStringLiteral("Verdana"));
    QCOMPARE(w.attributesOf(0, 6).name, QStringLiteral("Verdana"));
}

void TestFormatting::formattedNoteReadBack()
{
    Window w({QStringLiteral("Başlık\r\nkalın ve yatık\r\nkırmızı sağda")});
    TForm3* f = w.form.get();
    // Started first, so that the size and name boxes below work on the selection and do not reload
    // the note.
    f->Query1->edit();
    w.select(0, 6);
    Window::typeLast(f->ComboBox2, QStringLiteral("1"), QLatin1Char('6'));
    w.select(0, 6);
    Window::typeLast(f->ComboBox1, QStringLiteral("Liberation Seri"), QLatin1Char('f'));
    w.select(8, 5);
    QTest::mouseClick(f->SpeedButton34, Qt::LeftButton);
    w.select(17, 5);
    QTest::mouseClick(f->SpeedButton65, Qt::LeftButton);
    QTest::mouseClick(f->SpeedButton66, Qt::LeftButton);
    w.select(24, 7);
    lvtest::whenModal([](QWidget* d) {
        auto* dialog = qobject_cast<lv::ColorSelectDialog*>(d);
        dialog->setCurrentColor(QColor(255, 0, 0));
        dialog->accept();
    });
    QTest::mouseClick(f->SpeedButton5, Qt::LeftButton);
    // No selection is needed for alignment: position 30 lies in the third line, and the button
    // acts on the caret's paragraph.
    w.editor->setSelStart(30);
    QTest::mouseClick(f->SpeedButton33, Qt::LeftButton);
    f->Query1->post();

    const QString text = w.editor->plainText();
    struct Probe
    {
        int start, length;
    };
    // Positions count each line end as two characters: the title is at 0, the bold word at 8, a
    // plain word at 14, the italic underlined word at 17, the red word at 24 and the last word at
    // 32.
    const Probe probes[] = {{0, 6}, {8, 5}, {14, 2}, {17, 5}, {24, 7}, {32, 5}};
    std::vector<CharAttributes> shown;
    for (const Probe& p : probes)
        shown.push_back(w.attributesOf(p.start, p.length));
    QCOMPARE(shown[0].size, 16);
    QCOMPARE(shown[0].name, QStringLiteral("Liberation Serif"));
    QCOMPARE(shown[1].style, int(fsBold));
    QCOMPARE(shown[2].style, 0);
    QCOMPARE(shown[3].style, int(fsItalic | fsUnderline));
    QCOMPARE(shown[4].color, QColor(255, 0, 0));

    // What the table file holds, loaded into an editor of its own.
    const QString stored = w.stored(1);
    QVERIFY(stored.startsWith(QStringLiteral("{\\rtf")));
    // A separate editor with no data source, so what it shows can come only from the stored bytes.
    DBRichEdit reader;
    reader.loadFromBytes(DBRichEdit::bytesOfStoredValue(stored));
    QCOMPARE(reader.plainText(), text);
    for (size_t i = 0; i < std::size(probes); ++i) {
        // The start is set before the length, because the length is counted from it.
        reader.setSelStart(probes[i].start);
        reader.setSelLength(probes[i].length);
        // Compares the attributes as a whole, so a loss in any one of them on the way through the
        // file shows up, even for the plain words.
        QCOMPARE(reader.selAttributes(), shown[i]);
    }
    // Position 30 is in the right-aligned third line and 10 in the second, which shows that the
    // alignment stayed with its own paragraph.
    reader.setSelStart(30);
    QCOMPARE(reader.paraAlignment(), int(taRightJustify));
    reader.setSelStart(10);
    QCOMPARE(reader.paraAlignment(), int(taLeftJustify));
}

// Supplies main() with a QApplication made before the test object, which the windows and dialogs
// need.
QTEST_MAIN(TestFormatting)
#include "tst_formatting.moc"
