/*
 * Tests the word lookup in the main window: the selected word of a note is looked up in the word
 * table and its meaning becomes the caption of a label on the tool bar. init() opens a fresh
 * window over two notes and eight word pairs for each test and data row, and cleanup() closes it,
 * while one application object serves the whole run. The tests select a word and call the
 * double-click handler, or send a real double-click, then read the caption. A known caption set
 * beforehand shows where a lookup must leave it alone.
 */
#include "MainWindowFixture.h"
#include "ModalAnswer.h"

#include "ui/Application.h"
#include "ui/Panel.h"
#include "ui/ShadowLabel.h"

#include <QToolBar>

using lvtest::NoteRow;
using lvtest::WordPair;

namespace {

// Each non-empty selection in the lookup rows has to occur here, as select() and doubleClick()
// find it by its position. House and HOUSE differ in case, so the case-sensitive indexOf() finds
// each at its own place, 0 and 6.
const QString noteText = QStringLiteral("House HOUSE tree flower drug nothing book salt unknown");

// The order matters: "house" comes twice, and the first meaning, "ev", is the one expected.
// "bookcase" is here to show that "book" must not match it.
QList<WordPair> sampleWords()
{
    return {
        {QStringLiteral("house"), QStringLiteral("ev")},
        {QStringLiteral("TREE"), QStringLiteral("ağaç")},
        {QStringLiteral("flower"), QStringLiteral("çiçek")},
        {QStringLiteral("drug"), QStringLiteral("ilaç")},
        {QStringLiteral("nothing"), QString()},
        {QStringLiteral("bookcase"), QStringLiteral("kitaplık")},
        {QStringLiteral("salt"), QStringLiteral("tuz&biber")},
        {QStringLiteral("house"), QStringLiteral("konut")},
    };
}

} // namespace

class TestWordLookup : public QObject
{
    Q_OBJECT

    std::unique_ptr<lv::Application> m_app;
    // Must go before m_app, as the window needs the application; cleanup() sees to that after each
    // test.
    std::unique_ptr<lvtest::MainWindowFixture> m_fx;

    TForm3* f() const { return m_fx->f(); }

    void open(const QString& wordTable = QStringLiteral("CREATE TABLE English (Ing VARCHAR(40), Tur VARCHAR(80))"))
    {
        // The old window is closed first; assigning alone would build the new one while the old
        // was still alive.
        m_fx.reset();
        m_fx = std::make_unique<lvtest::MainWindowFixture>(
            QList<NoteRow>{{QStringLiteral("Genel"), QStringLiteral("Sözcükler"), noteText},
                           {QStringLiteral("Genel"), QStringLiteral("İkinci"), QStringLiteral("second")}},
            sampleWords(),
            QStringLiteral("CREATE TABLE notbook (Category VARCHAR(30), Question VARCHAR(100), Answer TEXT)"),
            wordTable);
        f()->PageControl2->setCurrentWidget(f()->TabSheet6);
    }

    void select(const QString& word)
    {
        const int at = word.isEmpty() ? 0 : int(noteText.indexOf(word));
        QVERIFY(at >= 0);
        f()->DBRichEdit1->setSelStart(at);
        f()->DBRichEdit1->setSelLength(int(word.size()));
        QCOMPARE(f()->DBRichEdit1->selText(), word);
    }

    // Double-clicks the middle of the word's first occurrence in the note.
    void doubleClick(const QString& word)
    {
        QTextCursor cursor(f()->DBRichEdit1->document());
        // For "flower", at 17 with 6 letters, the cursor goes to 17 + 3 = 20, well inside the
        // word, so rounding of the point cannot pick a neighbour.
        cursor.setPosition(int(noteText.indexOf(word)) + int(word.size()) / 2);
        const QPoint at = f()->DBRichEdit1->cursorRect(cursor).center();
        QTest::mouseDClick(f()->DBRichEdit1->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_app = std::make_unique<lv::Application>();
        m_app->setTitle(QStringLiteral("My Lorvessa"));
    }

    void init() { open(); }
    void cleanup() { m_fx.reset(); }
    void cleanupTestCase() { m_app.reset(); }

    void panelAndLabelOnTheToolBar()
    {
        QCOMPARE(f()->Panel1->parentWidget(), f()->ToolBar2);
        QCOMPARE(f()->Panel1->size(), QSize(138, 22));
        QCOMPARE(f()->Panel1->bevelInner(), lv::Panel::bvRaised);
        QCOMPARE(f()->Panel1->bevelOuter(), lv::Panel::bvNone);
        QCOMPARE(f()->Panel1->borderStyle(), lv::Panel::bsSingle);
        // Last on the tool bar, right after the "WinAmp" button.
        const QList<QAction*> actions = f()->ToolBar2->actions();
        QCOMPARE(f()->ToolBar2->widgetForAction(actions.last()), f()->Panel1);
        QCOMPARE(f()->ToolBar2->widgetForAction(actions.at(actions.size() - 2)), f()->ToolButton21);
        QVERIFY(f()->Panel1->x() >= f()->ToolButton21->geometry().right());

        QCOMPARE(f()->RxLabel1->parentWidget(), f()->Panel1);
        QCOMPARE(f()->RxLabel1->pos() - f()->Panel1->contentsRect().topLeft(), QPoint(10, 3));
        QVERIFY(f()->RxLabel1->text().isEmpty());
        QCOMPARE(f()->RxLabel1->font(), f()->font());
    }

    void lookup_data()
    {
        // Expected is a match on the whole word with case ignored. In these rows the first letter
        // of the meaning is raised where it is a plain Latin one: "ev" gives "Ev" and "ilaç" gives
        // "Ilaç" with a dotless I, but "çiçek" stays. "..?" means no pair was found, so a pair
        // with an empty meaning gives an empty caption instead.
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("caption");
        // Of the two pairs of "house", the first in the table's order.
        QTest::newRow("capital first letter") << QStringLiteral("House") << QStringLiteral("Ev");
        QTest::newRow("all capitals") << QStringLiteral("HOUSE") << QStringLiteral("Ev");
        QTest::newRow("stored in capitals") << QStringLiteral("tree") << QStringLiteral("Ağaç");
        QTest::newRow("Turkish first letter stays small") << QStringLiteral("flower") << QStringLiteral("çiçek");
        QTest::newRow("i becomes I") << QStringLiteral("drug") << QStringLiteral("Ilaç");
        QTest::newRow("empty meaning") << QStringLiteral("nothing") << QString();
        QTest::newRow("beginning of a stored word") << QStringLiteral("book") << QStringLiteral("..?");
        QTest::newRow("word with its blank") << QStringLiteral("HOUSE ") << QStringLiteral("..?");
        QTest::newRow("not in the table") << QStringLiteral("unknown") << QStringLiteral("..?");
        QTest::newRow("empty selection") << QString() << QStringLiteral("..?");
        QTest::newRow("ampersand in the meaning") << QStringLiteral("salt") << QStringLiteral("Tuz&biber");
    }

    void lookup()
    {
        QFETCH(QString, selection);
        QFETCH(QString, caption);
        select(selection);
        f()->RxLabel1->setText(QStringLiteral("önceki"));
        // Called directly, since an empty selection or one with its blank is not what a
        // double-click on a word makes.
        f()->DBRichEdit1DblClick();
        QCOMPARE(f()->RxLabel1->text(), caption);
        // The word table's current record is the pair found; nothing changes it.
        QCOMPARE(f()->tbIng->state(), lv::DataSetState::Browse);
    }

    void ampersandUnderlinesTheNextLetter()
    {
        const auto shown = lv::ShadowLabel::displayText(QStringLiteral("Tuz&biber"));
        QCOMPARE(shown.text, QStringLiteral("Tuzbiber"));
        QCOMPARE(shown.underlined, QList<int>{3});
        select(QStringLiteral("salt"));
        f()->DBRichEdit1DblClick();
        QCOMPARE(f()->RxLabel1->width(), f()->RxLabel1->sizeHint().width());
    }

    void doubleClickInTheNote()
    {
        doubleClick(QStringLiteral("flower"));
        QTRY_COMPARE(f()->RxLabel1->text(), QStringLiteral("çiçek"));
        doubleClick(QStringLiteral("drug"));
        QTRY_COMPARE(f()->RxLabel1->text(), QStringLiteral("Ilaç"));
        // An empty meaning, then the next lookup as usual.
        doubleClick(QStringLiteral("nothing"));
        QTRY_VERIFY(f()->RxLabel1->text().isEmpty());
        doubleClick(QStringLiteral("tree"));
        QTRY_COMPARE(f()->RxLabel1->text(), QStringLiteral("Ağaç"));

        // Another note leaves the caption as it is.
        f()->Query1->next();
        QCOMPARE(f()->DBRichEdit1->toPlainText(), QStringLiteral("second"));
        QCOMPARE(f()->RxLabel1->text(), QStringLiteral("Ağaç"));
    }

    void longMeaningIsCutAtThePanelEdge()
    {
        m_fx->folder.exec(QStringLiteral("English.DB"),
                          QStringLiteral("UPDATE English SET Tur = 'çok uzun bir anlam ki panelin kenarında kesilir' "
                                         "WHERE Ing = 'flower'"));
        // The row was changed behind the open table, which needs a refresh to read the new
        // meaning.
        f()->tbIng->refresh();
        select(QStringLiteral("flower"));
        f()->DBRichEdit1DblClick();
        // The label grows to its text; Qt clips a child to its parent, so the panel cuts what is
        // too long.
        QVERIFY(f()->RxLabel1->width() > f()->Panel1->width());
        QCOMPARE(f()->RxLabel1->parentWidget(), f()->Panel1);
    }

    void closedWordTableDoesNothing()
    {
        f()->tbIng->close();
        f()->RxLabel1->setText(QStringLiteral("önceki"));
        select(QStringLiteral("House"));
        f()->DBRichEdit1DblClick();
        QCOMPARE(f()->RxLabel1->text(), QStringLiteral("önceki"));
    }

    void closedNotesQueryRunsNoLookup()
    {
        f()->RxLabel1->setText(QStringLiteral("önceki"));
        f()->Query1->close();
        // A fixed point, as doubleClick() reckons from the note's text, which the closed query no
        // longer supplies.
        QTest::mouseDClick(f()->DBRichEdit1->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QTest::qWait(50);
        QCOMPARE(f()->RxLabel1->text(), QStringLiteral("önceki"));
    }

    void engineErrorGoesToTheErrorDisplay()
    {
        // Replaces the window from init() with one whose word table lacks the Tur column, so that
        // the lookup fails.
        open(QStringLiteral("CREATE TABLE English (Ing VARCHAR(40), Anlam VARCHAR(80))"));
        f()->RxLabel1->setText(QStringLiteral("önceki"));
        // Set up before the double-click, because the modal box would otherwise wait with nothing
        // to press its OK button.
        auto seen = lvtest::pressOnModal(QStringLiteral("OK"));
        doubleClick(QStringLiteral("flower"));
        QTRY_VERIFY(seen->seen);
        QCOMPARE(seen->objectName, QStringLiteral("ErrorDisplay"));
        QCOMPARE(seen->title, QStringLiteral("My Lorvessa"));
        QVERIFY2(seen->text.startsWith(QStringLiteral("tbIng: ")), qPrintable(seen->text));
        QCOMPARE(f()->RxLabel1->text(), QStringLiteral("önceki"));
    }
};

QTEST_MAIN(TestWordLookup)
#include "tst_wordlookup.moc"
