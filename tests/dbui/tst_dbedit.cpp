/*
 * Runs a bound line edit against a stored notes table and checks both directions of the binding:
 * the field's value into the edit as the query moves, closes or changes, and typed text back into
 * the field and the table. Each test builds its own Setup, so rows, text and focus start afresh.
 * Typed text passes through stages that the tests tell apart: in the edit alone, in the field once
 * the focus leaves, and in the stored row after a post or a move. The last stage is checked with a
 * separate SELECT.
 */
#include "DbuiFixture.h"

#include "dbui/DBEdit.h"

#include "db/Field.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using namespace lvtest;

class TestDBEdit : public QObject
{
    Q_OBJECT

private:
    struct Setup
    {
        // The source and the field name are set before open(), so the edit has to fill itself when
        // the rows arrive. The edit takes the focus last, after the window is exposed, because the
        // typing and focus tests start from a focused edit.
        explicit Setup(bool live = true) : notes({QStringLiteral("Alpha"), QStringLiteral("Beta")}, live)
        {
            window.resize(300, 80);
            edit = new lv::DBEdit(&window);
            edit->setObjectName(QStringLiteral("DBEdit6"));
            edit->setGeometry(0, 0, 200, 24);
            other = new QLineEdit(&window);
            other->setGeometry(0, 30, 200, 24);
            edit->setDataSource(notes.source.get());
            edit->setDataField(QStringLiteral("Question"));
            notes.query->open();
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            edit->setFocus();
        }
        lv::Query& q() { return *notes.query; }
        NotesQuery notes;
        // Members are destroyed in reverse order: the window goes before notes and takes its child
        // widgets along, so the edit is gone before its data source.
        QWidget window;
        lv::DBEdit* edit = nullptr;
        QLineEdit* other = nullptr;
    };

private Q_SLOTS:
    void showsAndFollowsTheCurrentRow()
    {
        Setup s;
        QCOMPARE(s.edit->text(), QStringLiteral("Alpha"));
        QVERIFY(s.edit->isEnabled());
        s.q().next();
        QCOMPARE(s.edit->text(), QStringLiteral("Beta"));
        // A change of the field by someone else shows at once.
        s.q().edit();
        // The lower-case name must find the Question column, so the lookup ignores case.
        s.q().fieldByName(QStringLiteral("question"))->setAsString(QStringLiteral("Gamma"));
        QCOMPARE(s.edit->text(), QStringLiteral("Gamma"));
        s.q().cancel();
        QCOMPARE(s.edit->text(), QStringLiteral("Beta"));
        s.q().insert();
        QCOMPARE(s.edit->text(), QString());
        s.q().cancel();
        QCOMPARE(s.edit->text(), QStringLiteral("Beta"));
    }

    void emptyAndDisabledWhileClosed()
    {
        Setup s;
        s.q().close();
        QCOMPARE(s.edit->text(), QString());
        QVERIFY(!s.edit->isEnabled());
        s.q().open();
        QCOMPARE(s.edit->text(), QStringLiteral("Alpha"));
        QVERIFY(s.edit->isEnabled());
        // A statement with other rows: the edit follows it.
        s.q().close();
        s.q().sql().clear();
        s.q().sql().add(QStringLiteral("select * from notbook where Question = 'Beta'"));
        s.q().open();
        QCOMPARE(s.edit->text(), QStringLiteral("Beta"));
    }

    void typingStartsEditAndPostWritesTheText()
    {
        Setup s;
        // Puts the cursor at the end without a selection, so that the key appends to Alpha instead
        // of replacing it.
        s.edit->end(false);
        QTest::keyClicks(s.edit, QStringLiteral("x"));
        QCOMPARE(s.q().state(), lv::DataSetState::Edit);
        QCOMPARE(s.edit->text(), QStringLiteral("Alphax"));
        s.q().post();
        QCOMPARE(s.notes.stored(QStringLiteral("select Question from notbook where rowid = 1")).toString(),
                 QStringLiteral("Alphax"));
        QCOMPARE(s.edit->text(), QStringLiteral("Alphax"));
    }

    void aMoveSettlesTheTypedText()
    {
        Setup s;
        s.edit->selectAll();
        QTest::keyClicks(s.edit, QStringLiteral("Yeni"));
        // No post is called here: next() itself has to take the text from the edit and post the
        // row, or rowid 1 would still read Alpha.
        s.q().next();
        QCOMPARE(s.notes.stored(QStringLiteral("select Question from notbook where rowid = 1")).toString(),
                 QStringLiteral("Yeni"));
        QCOMPARE(s.edit->text(), QStringLiteral("Beta"));
    }

    void leavingTheEditWritesTheField()
    {
        Setup s;
        s.edit->end(false);
        QTest::keyClick(s.edit, Qt::Key_Backspace);
        // The edit has already lost a letter, but the field keeps its value until the focus
        // leaves. Leaving then writes the field and posts nothing, so the row stays in Edit.
        QCOMPARE(s.q().fieldByName(QStringLiteral("Question"))->asString(), QStringLiteral("Alpha"));
        s.other->setFocus();
        QCOMPARE(s.q().fieldByName(QStringLiteral("Question"))->asString(), QStringLiteral("Alph"));
        QCOMPARE(s.q().state(), lv::DataSetState::Edit);
        QVERIFY(s.q().modified());
    }

    void escapePutsTheValueBackAndSelectsIt()
    {
        Setup s;
        s.edit->end(false);
        QTest::keyClicks(s.edit, QStringLiteral("zz"));
        // The typed letters are still in the edit alone, so the field can give Alpha back.
        QTest::keyClick(s.edit, Qt::Key_Escape);
        QCOMPARE(s.edit->text(), QStringLiteral("Alpha"));
        QCOMPARE(s.edit->selectedText(), QStringLiteral("Alpha"));
        // Nothing was written: a move cancels the untouched row.
        s.q().next();
        QCOMPARE(s.notes.stored(QStringLiteral("select Question from notbook where rowid = 1")).toString(),
                 QStringLiteral("Alpha"));
    }

    void typingIsRefusedOnAReadOnlyResult()
    {
        // With live false the query cannot be modified, and keys must change neither the text nor
        // the state.
        Setup s(false);
        QVERIFY(!s.q().canModify());
        s.edit->end(false);
        QTest::keyClicks(s.edit, QStringLiteral("abc"));
        QTest::keyClick(s.edit, Qt::Key_Backspace);
        QCOMPARE(s.edit->text(), QStringLiteral("Alpha"));
        QCOMPARE(s.q().state(), lv::DataSetState::Browse);
        // A paste that bypasses the keys is taken back as well.
        s.edit->insert(QStringLiteral("pasted"));
        s.edit->paste();
        QCOMPARE(s.q().state(), lv::DataSetState::Browse);
    }

    void anUnknownFieldShowsNothing()
    {
        Setup s;
        // A wrong name blanks and disables the edit without breaking it: the next valid name, in
        // either case, fills it again.
        s.edit->setDataField(QStringLiteral("NoSuchField"));
        QCOMPARE(s.edit->text(), QString());
        QVERIFY(!s.edit->isEnabled());
        s.edit->setDataField(QStringLiteral("category"));
        QCOMPARE(s.edit->text(), QStringLiteral("Genel"));
    }
};

QTEST_MAIN(TestDBEdit)
#include "tst_dbedit.moc"
