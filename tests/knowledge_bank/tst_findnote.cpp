/*
 * Drives the find dialog over the note editor and checks the search pass behind it. A step that
 * finds a match selects it, raises SearchRounds by one and sets SearchOffset to one past the start
 * of the match; the step that finds nothing shows a message, closes the dialog and sets both back
 * to 0. The two counters belong to the main form and not to the dialog, so they outlast closing
 * the dialog by hand and moving to another note. The Window helper opens the dialog, fills it in
 * and takes the steps as a user would.
 */
#include "ModalAnswer.h"
#include "NoteWindow.h"

#include "knowledge_bank/AdresU.h"

#include "db/Query.h"
#include "dbui/DBRichEdit.h"
#include "ui/Application.h"
#include "ui/FindDialog.h"
#include "ui/SpeedButton.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

using namespace lv;

namespace {

// The main window over a temporary alias folder whose notes hold the given
// bodies (plain text; CR LF starts a new paragraph).
class Window : public lvtest::NoteWindow
{
public:
    // The form is built by the base class, so the dialog can only be fetched in the body, after
    // the member's own null initializer has run.
    explicit Window(const QStringList& notes) : NoteWindow(notes) { dialog = form->FindDialog1; }

    // The dialog's controls are looked up by object name, so renaming one there makes these
    // lookups return null.
    QLineEdit* box() const { return dialog->findChild<QLineEdit*>(QStringLiteral("findText")); }
    QCheckBox* matchCase() const { return dialog->findChild<QCheckBox*>(QStringLiteral("matchCase")); }

    // Opens the dialog with the button, as the user does, and puts `text` into its box.
    void open(const QString& text, bool caseSensitive = false)
    {
        // Opening may put the editor's selection into the box, and the case setting is kept from
        // the last time. Both are therefore set explicitly after the click.
        QTest::mouseClick(form->SpeedButton8, Qt::LeftButton);
        QVERIFY(dialog->isVisible());
        box()->setText(text);
        matchCase()->setChecked(caseSensitive);
    }

    // "Find Next" for a step that selects a match.
    void next() { QTest::mouseClick(dialog->findNextButton(), Qt::LeftButton); }

    // "Find Next" for a step that ends the pass: the message that it showed.
    std::shared_ptr<lvtest::SeenDialog> last()
    {
        // Arranged before the step, because the message box can hold the click until it is
        // answered.
        auto seen = lvtest::pressOnModal(QStringLiteral("OK"));
        next();
        return seen;
    }

    // Start and length in the editor's own counting, in which a paragraph break takes two
    // positions.
    QPair<int, int> selection() const { return {editor->selStart(), editor->selLength()}; }

    FindDialog* dialog = nullptr;
};

using Selections = QList<QPair<int, int>>;

} // namespace

class TestFindNote : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pass_data();
    void pass();
    void theMessageBox();
    void aNewPassAfterTheEnd();
    void notFoundAfterEarlierPasses();
    void closingByHandKeepsThePlace();
    void changingTheTextMidPass();
    void anotherNoteWithTheOldOffset();
    void emptyFindTextEndsThePass();
    void openingTakesTheSelection_data();
    void openingTakesTheSelection();
    void openingShowsNoWholeWordBox();
    void anOpenDialogKeepsItsText();
    void reopensWithItsLastSettings();
    void matchOnAnotherPage();
};

// Each row holds a note, the dialog's settings, the selections expected step by step and the
// closing message. After at least one match the message says that the search has ended; without a
// match it begins with the text looked for, in upper case unless case is matched.
void TestFindNote::pass_data()
{
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("find");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("up");
    QTest::addColumn<Selections>("selections");
    QTest::addColumn<QString>("message");
    const QString ended = QStringLiteral("Arama Sona Erdi.");
    QTest::newRow("abc abc") << QStringLiteral("abc abc") << QStringLiteral("abc") << false << false
                             << Selections{{0, 3}, {4, 3}} << ended;
    // The search resumes one position after the start of the last match, not after its end, so
    // "aa" is found in "aaaa" at 0, 1 and 2.
    QTest::newRow("overlapping") << QStringLiteral("aaaa") << QStringLiteral("aa") << false << false
                                 << Selections{{0, 2}, {1, 2}, {2, 2}} << ended;
    // CR and LF each count: a is 0, b is 1, the break takes 2 and 3, so "cd" starts at 4.
    QTest::newRow("second paragraph") << QStringLiteral("ab\r\ncd") << QStringLiteral("cd") << false << false
                                      << Selections{{4, 2}} << ended;
    QTest::newRow("case ignored") << QStringLiteral("Ev EV ev") << QStringLiteral("ev") << false << false
                                  << Selections{{0, 2}, {3, 2}, {6, 2}} << ended;
    QTest::newRow("case matched") << QStringLiteral("Ev EV ev") << QStringLiteral("ev") << true << false
                                  << Selections{{6, 2}} << ended;
    // The first match is only the front of a longer word. That word has 8 letters and a space
    // follows, which puts the second match at 9.
    QTest::newRow("inside a word") << QStringLiteral("kitaplık kitap") << QStringLiteral("kitap") << false << false
                                   << Selections{{0, 5}, {9, 5}} << ended;
    // The capital dotted İ has to match a plain i, and the match must still be 8 characters long.
    QTest::newRow("dotted i") << QStringLiteral("İstanbul istanbul") << QStringLiteral("istanbul") << false << false
                              << Selections{{0, 8}, {9, 8}} << ended;
    QTest::newRow("dotless i") << QStringLiteral("ILIK ılık ilik") << QStringLiteral("ılık") << false << false
                               << Selections{{0, 4}, {5, 4}} << ended;
    // The direction setting has no effect: the matches come in the same order as in the first row.
    QTest::newRow("direction up") << QStringLiteral("abc abc") << QStringLiteral("abc") << false << true
                                  << Selections{{0, 3}, {4, 3}} << ended;
    QTest::newRow("not found") << QStringLiteral("defter") << QStringLiteral("kalem") << false << false << Selections{}
                               << QStringLiteral("KALEMSözcük Bulunamadı!");
    // With case matched, the text stands in the message just as it was typed.
    QTest::newRow("not found, case matched") << QStringLiteral("defter") << QStringLiteral("kalem") << true << false
                                             << Selections{} << QStringLiteral("kalemSözcük Bulunamadı!");
    // Upper case follows Turkish rules too: the i becomes İ, not I.
    QTest::newRow("not found, Turkish letters") << QStringLiteral("defter") << QStringLiteral("şişe") << false << false
                                                << Selections{} << QStringLiteral("ŞİŞESözcük Bulunamadı!");
    QTest::newRow("empty note") << QString() << QStringLiteral("a") << false << false << Selections{}
                                << QStringLiteral("ASözcük Bulunamadı!");
}

void TestFindNote::pass()
{
    QFETCH(QString, note);
    QFETCH(QString, find);
    QFETCH(bool, matchCase);
    QFETCH(bool, up);
    QFETCH(Selections, selections);
    QFETCH(QString, message);
    Window w({note});
    w.open(find, matchCase);
    if (up)
        w.dialog->findChild<QRadioButton*>(QStringLiteral("up"))->setChecked(true);
    // Each round is one "Find Next". For the match {4, 3} in the second round, SearchRounds must
    // be 2 and SearchOffset 5.
    for (int i = 0; i < selections.size(); ++i) {
        w.next();
        QCOMPARE(w.selection(), selections.at(i));
        QCOMPARE(w.form->SearchRounds, i + 1);
        QCOMPARE(w.form->SearchOffset, selections.at(i).first + 1);
        QVERIFY(w.dialog->isVisible());
        // The editor holds the form's focus although the dialog stays open, ready for the next
        // step.
        QCOMPARE(w.form->focusWidget(), w.editor);
        QCOMPARE(w.editor->selText().size(), find.size());
    }
    const auto seen = w.last();
    QVERIFY(seen->seen);
    QCOMPARE(seen->text, message);
    QVERIFY(!w.dialog->isVisible());
    QCOMPARE(w.form->SearchOffset, 0);
    QCOMPARE(w.form->SearchRounds, 0);
    // Nothing was edited: the note stays as it was stored.
    QCOMPARE(w.form->Query1->state(), DataSetState::Browse);
}

void TestFindNote::theMessageBox()
{
    Window w({QStringLiteral("abc")});
    w.open(QStringLiteral("abc"));
    w.next();
    const auto seen = w.last();
    QCOMPARE(seen->objectName, QStringLiteral("MessageBox"));
    QCOMPARE(seen->title, QStringLiteral("My Lorvessa"));
    QCOMPARE(seen->buttons, QStringList{QStringLiteral("OK")});
    // The box closes before the dialog does.
    QVERIFY(!w.dialog->isVisible());
}

void TestFindNote::aNewPassAfterTheEnd()
{
    Window w({QStringLiteral("abc abc")});
    w.open(QStringLiteral("abc"));
    w.next();
    w.next();
    QCOMPARE(w.last()->text, QStringLiteral("Arama Sona Erdi."));
    w.open(QStringLiteral("abc"));
    w.next();
    // Without the reset at the end of the first pass, this one would start behind the last match
    // and find nothing.
    QCOMPARE(w.selection(), qMakePair(0, 3));
}

void TestFindNote::notFoundAfterEarlierPasses()
{
    Window w({QStringLiteral("abc def")});
    w.open(QStringLiteral("abc"));
    w.next();
    QCOMPARE(w.last()->text, QStringLiteral("Arama Sona Erdi."));
    // The pass before found occurrences; this one finds none.
    w.open(QStringLiteral("xyz"));
    // The rounds counted in the first pass must be gone by now, because a count above 0 would
    // bring up the other message.
    QCOMPARE(w.last()->text, QStringLiteral("XYZSözcük Bulunamadı!"));
}

void TestFindNote::closingByHandKeepsThePlace()
{
    Window w({QStringLiteral("abc abc abc")});
    w.open(QStringLiteral("abc"));
    w.next();
    QTest::mouseClick(w.dialog->cancelButton(), Qt::LeftButton);
    QVERIFY(!w.dialog->isVisible());
    // Closing by hand skips the reset: the match at 0 leaves the offset at 1 and the count at 1.
    QCOMPARE(w.form->SearchOffset, 1);
    QCOMPARE(w.form->SearchRounds, 1);
    // Reopened, the search goes on from the same place.
    w.open(QStringLiteral("abc"));
    w.next();
    // From position 1 the next "abc" is the one at 4, and it counts as the second round of the
    // same pass.
    QCOMPARE(w.selection(), qMakePair(4, 3));
    QCOMPARE(w.form->SearchRounds, 2);
}

void TestFindNote::changingTheTextMidPass()
{
    Window w({QStringLiteral("abc xbc abc")});
    w.open(QStringLiteral("abc"));
    w.next();
    QCOMPARE(w.selection(), qMakePair(0, 3));
    // From just after the first character of the last match.
    w.box()->setText(QStringLiteral("bc"));
    w.next();
    // The last match began at 0, so the search goes on from 1 and finds the "bc" inside the "abc"
    // already found.
    QCOMPARE(w.selection(), qMakePair(1, 2));
    w.next();
    QCOMPARE(w.selection(), qMakePair(5, 2));
    w.next();
    QCOMPARE(w.selection(), qMakePair(9, 2));
    QCOMPARE(w.last()->text, QStringLiteral("Arama Sona Erdi."));
}

void TestFindNote::anotherNoteWithTheOldOffset()
{
    Window w({QStringLiteral("uzun bir not, uzun"), QStringLiteral("uzun"), QStringLiteral("kısa not bir")});
    w.open(QStringLiteral("uzun"));
    w.next();
    w.next();
    // The second "uzun" starts at 14, so the offset carried to the next note is 15.
    QCOMPARE(w.selection(), qMakePair(14, 4));
    // The next note is not longer than the offset: the pass ends at once.
    w.form->Query1->next();
    QCOMPARE(w.editor->plainText(), QStringLiteral("uzun"));
    // The new note does contain the word, but it has only 4 characters and the search would start
    // at 15. Two rounds are already counted, so the message speaks of the end and not of a missing
    // word.
    QCOMPARE(w.last()->text, QStringLiteral("Arama Sona Erdi."));

    // A longer note goes on at the old position.
    w.form->Query1->first();
    w.open(QStringLiteral("bir"));
    w.next();
    // The last pass ended and was reset, so this one starts at 0. The match at 5 leaves the offset
    // at 6.
    QCOMPARE(w.selection(), qMakePair(5, 3));
    w.form->Query1->last();
    w.next();
    QCOMPARE(w.editor->plainText(), QStringLiteral("kısa not bir"));
    // Searching the other note from 6 reaches "bir" at 9.
    QCOMPARE(w.selection(), qMakePair(9, 3));
}

void TestFindNote::emptyFindTextEndsThePass()
{
    Window w({QStringLiteral("abc")});
    w.open(QString());
    // The dialog offers no "Find Next" without a text; the step itself finds nothing.
    QVERIFY(!w.dialog->findNextButton()->isEnabled());
    auto seen = lvtest::pressOnModal(QStringLiteral("OK"));
    // Called directly, because the disabled button cannot start a step.
    w.form->FindDialog1Find();
    // With nothing to put in front, only the fixed part of the message is left.
    QCOMPARE(seen->text, QStringLiteral("Sözcük Bulunamadı!"));
    QVERIFY(!w.dialog->isVisible());
    QCOMPARE(w.form->SearchOffset, 0);
}

void TestFindNote::openingTakesTheSelection_data()
{
    QTest::addColumn<QString>("note");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("findText");
    QTest::newRow("a word") << QStringLiteral("bir kelime") << 4 << 6 << QStringLiteral("kelime");
    // An opening without a selection leaves the box empty instead of taking the word at the caret.
    QTest::newRow("nothing selected") << QStringLiteral("bir kelime") << 2 << 0 << QString();
    // 280 characters are selected, but only the first 255 reach the box.
    QTest::newRow("longer than 255") << QString(300, QLatin1Char('x')) << 10 << 280 << QString(255, QLatin1Char('x'));
}

void TestFindNote::openingTakesTheSelection()
{
    QFETCH(QString, note);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, findText);
    Window w({note});
    w.editor->setSelStart(start);
    w.editor->setSelLength(length);
    QTest::mouseClick(w.form->SpeedButton8, Qt::LeftButton);
    QVERIFY(w.dialog->isVisible());
    QCOMPARE(w.dialog->findText(), findText);
    QCOMPARE(w.box()->text(), findText);
}

void TestFindNote::openingShowsNoWholeWordBox()
{
    Window w({QStringLiteral("not")});
    QTest::mouseClick(w.form->SpeedButton8, Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowExposed(w.dialog));
    // The dialog must leave the main window usable, since the user can edit, change notes or
    // switch pages between steps.
    QVERIFY(!w.dialog->isModal());
    QVERIFY(w.form->isEnabled());
    QVERIFY(!w.dialog->findChild<QCheckBox*>(QStringLiteral("wholeWord"))->isVisible());
    QVERIFY(w.matchCase()->isVisible());
    QVERIFY(!w.matchCase()->isChecked());
    QVERIFY(w.dialog->findChild<QGroupBox*>()->isVisible());
    QVERIFY(w.dialog->findChild<QRadioButton*>(QStringLiteral("down"))->isChecked());
    // The whole set of options is compared, so an additional one would fail here even if it
    // changed nothing visible.
    QCOMPARE(int(w.dialog->options()), int(FindDialog::Down | FindDialog::HideWholeWord));
}

void TestFindNote::anOpenDialogKeepsItsText()
{
    Window w({QStringLiteral("abc def abc")});
    w.open(QStringLiteral("def"));
    QTest::keyClicks(w.box(), QStringLiteral("x"));
    w.editor->setSelStart(0);
    w.editor->setSelLength(3);
    QTest::mouseClick(w.form->SpeedButton8, Qt::LeftButton);
    // The button was pressed with "abc" selected, but the dialog was already open, so the typed
    // text stays and the selection is not taken over.
    QCOMPARE(w.box()->text(), QStringLiteral("defx"));
    // The step looks for what the box shows.
    w.box()->setText(QStringLiteral("def"));
    w.next();
    // "def" is at 4. The selection made by hand at 0 plays no part, as the pass starts from its
    // own offset.
    QCOMPARE(w.selection(), qMakePair(4, 3));
}

void TestFindNote::reopensWithItsLastSettings()
{
    Window w({QStringLiteral("Abc abc")});
    w.open(QStringLiteral("abc"), true);
    w.dialog->findChild<QRadioButton*>(QStringLiteral("up"))->setChecked(true);
    w.next();
    // With case matched, "Abc" at 0 is passed over, which shows that the setting was in force
    // before it is checked again below.
    QCOMPARE(w.selection(), qMakePair(4, 3));
    QCOMPARE(w.last()->text, QStringLiteral("Arama Sona Erdi."));
    QTest::mouseClick(w.form->SpeedButton8, Qt::LeftButton);
    QVERIFY(w.matchCase()->isChecked());
    QVERIFY(w.dialog->findChild<QRadioButton*>(QStringLiteral("up"))->isChecked());
    // The box must stay hidden on later openings as well, not just on the first.
    QVERIFY(!w.dialog->findChild<QCheckBox*>(QStringLiteral("wholeWord"))->isVisible());
}

void TestFindNote::matchOnAnotherPage()
{
    Window w({QStringLiteral("abc abc")});
    w.open(QStringLiteral("abc"));
    w.next();
    // The dialog stays usable while another page shows, where the editor
    // cannot take the focus: the match is selected all the same.
    w.form->PageControl1->setCurrentWidget(w.form->TabSheet3);
    QVERIFY(!w.editor->isVisible());
    w.next();
    QCOMPARE(w.selection(), qMakePair(4, 3));
    QCOMPARE(w.form->SearchRounds, 2);
    QVERIFY(w.dialog->isVisible());
    w.form->PageControl1->setCurrentWidget(w.form->TabSheet2);
    // The selection made while the page was hidden is still there when the editor comes back into
    // view.
    QCOMPARE(w.editor->selText(), QStringLiteral("abc"));
}

QTEST_MAIN(TestFindNote)
#include "tst_findnote.moc"
