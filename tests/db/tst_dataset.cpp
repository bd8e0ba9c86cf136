/*
 * Exercises the lv data set classes against real table files: opening, moving, editing, searching,
 * parameters, live results, errors, and the signals that controls depend on. A database test first
 * makes a temporary folder of tables, then opens a query or table on it, drives it through its
 * public calls and compares state, row numbers and field values. Where a write matters, the result
 * is also asked of the folder, so a value held only in the data set cannot pass. Row numbers from
 * recNo start at 1 and display rows at 0, and an unposted new row counts only among the display
 * rows.
 */
#include "DbFixture.h"
#include "Unprivileged.h"

#include "db/DataSource.h"
#include "db/Query.h"
#include "db/Table.h"
#include "os/Exception.h"
#include "text/CaseFold.h"

#include <QSignalSpy>
#include <QTest>

using namespace lv;

namespace {

using lvtest::notesQuery;

// Runs f and hands back the message of the lv::Exception it throws, so a test can compare error
// text in one line. An empty result means nothing was thrown. An exception of another type is not
// caught here and reaches the test framework.
QString errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Exception& e) {
        return e.message();
    }
    return QString();
}

// Records what a data link hears, in order.
class RecordingLink : public DataLink
{
public:
    // The list grows until a test clears it. Tests that compare the whole list clear it just
    // before the step under test, because attaching the link and earlier steps may already have
    // added entries.
    QStringList events;
    // Optional hook that stands in for a control writing its text back into the field. It runs
    // after "update" has been recorded, and an unset hook is skipped.
    std::function<void()> onUpdate;

protected:
    void activeChanged() override { events << QStringLiteral("active"); }
    void dataSetChanged() override { events << QStringLiteral("changed"); }
    void dataSetScrolled(int d) override { events << QStringLiteral("scrolled %1").arg(d); }
    // A null field is accepted and recorded as "field " with an empty name, so such a notice can
    // still be told from one for a named field.
    void recordChanged(Field* f) override { events << QStringLiteral("field %1").arg(f ? f->name() : QString()); }
    void editingChanged() override { events << QStringLiteral("state"); }
    void updateData() override
    {
        events << QStringLiteral("update");
        if (onUpdate)
            onUpdate();
    }
};

} // namespace

// Each slot builds its own data, so the tests do not depend on their order. Database tests declare
// the folder before the data sets: locals are destroyed in reverse, so the data sets are gone
// before the folder is. A function whose name ends in _data fills the rows for the test of the
// same name, which Qt Test then runs once per row.
class TestDataSet : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void openMovesAndNumbers()
    {
        lvtest::DbFolder folder;
        folder.makeNotes({QStringLiteral("Bir"), QStringLiteral("İki"), QStringLiteral("Üç")});
        auto q = notesQuery();
        QVERIFY(!q->active());
        q->open();
        QVERIFY(q->active());
        QCOMPARE(q->state(), DataSetState::Browse);
        QCOMPARE(q->recordCount(), 3);
        QCOMPARE(q->recNo(), 1);
        QVERIFY(q->bof());
        QCOMPARE(q->fieldByName(QStringLiteral("question"))->asString(), QStringLiteral("Bir"));
        q->next();
        QCOMPARE(q->recNo(), 2);
        QCOMPARE(q->fieldByName(QStringLiteral("QUESTION"))->asString(), QStringLiteral("İki"));
        q->last();
        QVERIFY(q->eof());
        QCOMPARE(q->recNo(), 3);
        // A further next on the last row raises no error and changes nothing: eof stays set and
        // the row number stays 3.
        q->next();
        QVERIFY(q->eof());
        QCOMPARE(q->recNo(), 3);
        q->prior();
        QCOMPARE(q->recNo(), 2);
        // moveBy returns the distance really moved, not the one asked for. From row 2 only one
        // step back is possible, so -5 gives -1, stops on row 1 and sets bof.
        QCOMPARE(q->moveBy(-5), -1);
        QVERIFY(q->bof());
        q->setRecNo(3);
        QCOMPARE(q->fieldByName(QStringLiteral("Answer"))->asString(), QStringLiteral("body of Üç"));
        // Names come back in table order and in the table's own spelling, although the lookups
        // above found the field as "question" and as "QUESTION".
        QCOMPARE(q->fieldNames(),
                 QStringList({QStringLiteral("Category"), QStringLiteral("Question"), QStringLiteral("Answer")}));
        QCOMPARE(q->fieldByName(QStringLiteral("Category"))->size(), 30);
        QVERIFY(q->fieldByName(QStringLiteral("Answer"))->isMemo());
        q->close();
        QVERIFY(!q->active());
    }

    void closedDataSetErrors_data()
    {
        QTest::addColumn<int>("op");
        // The six rows are indexes into the ops array in the test below. Both must be changed
        // together, since an index past the array would read outside it.
        for (int i = 0; i < 6; ++i)
            QTest::addRow("op%d", i) << i;
    }
    void closedDataSetErrors()
    {
        QFETCH(int, op);
        lvtest::DbFolder folder;
        folder.makeNotes({QStringLiteral("a")});
        auto q = notesQuery();
        // The closures are only built here; the data row picks the single one that runs. A
        // separate run per call gives every one of them a fresh closed query, so one failure
        // cannot hide the next.
        const std::function<void()> ops[] = {
            [&] { q->first(); },
            [&] { q->edit(); },
            [&] { q->locate(QStringLiteral("question"), QStringLiteral("a"), LocateOption::PartialKey); },
            [&] { (void)q->recNo(); },
            [&] { (void)q->recordCount(); },
            [&] { q->insert(); },
        };
        // Moves, edits, searches and plain reads of the counts share one message, prefixed with
        // the object name of the data set.
        QCOMPARE(errorOf(ops[op]), QStringLiteral("Query1: Cannot perform this operation on a closed dataset"));
    }

    void editPostCancelPersist()
    {
        lvtest::DbFolder folder;
        folder.makeNotes({QStringLiteral("Bir"), QStringLiteral("İki")});
        auto q = notesQuery();
        q->open();
        q->edit();
        QCOMPARE(q->state(), DataSetState::Edit);
        q->fieldByName(QStringLiteral("Question"))->setAsString(QStringLiteral("Birinci"));
        QVERIFY(q->modified());
        q->post();
        QCOMPARE(q->state(), DataSetState::Browse);
        // Asks the table instead of the query, so this proves the post was stored and not merely
        // kept in the query's current row.
        QCOMPARE(
            folder.scalar(QStringLiteral("notbook.DB"), QStringLiteral("select Question from notbook where rowid=1")),
            QVariant(QStringLiteral("Birinci")));
        q->edit();
        q->fieldByName(QStringLiteral("Question"))->setAsString(QStringLiteral("boş"));
        // Cancel goes back to the last posted value. That is "Birinci" from the post above, not
        // the "Bir" the row was created with.
        q->cancel();
        QCOMPARE(q->fieldByName(QStringLiteral("Question"))->asString(), QStringLiteral("Birinci"));
        // The body is written too, and read back when the row needs it.
        q->edit();
        q->fieldByName(QStringLiteral("Answer"))->setAsString(QStringLiteral("{\\rtf1 yeni}"));
        q->post();
        // Closing and opening again makes the query fetch the row anew, so the comparison cannot
        // be met by a value left over from the edit.
        q->close();
        q->open();
        QCOMPARE(q->fieldByName(QStringLiteral("Answer"))->asString(), QStringLiteral("{\\rtf1 yeni}"));
        // Setting a field outside edit state is refused.
        QCOMPARE(errorOf([&] { q->fieldByName(QStringLiteral("Question"))->setAsString(QStringLiteral("x")); }),
                 QStringLiteral("Query1: Dataset not in edit or insert mode"));
    }

    void insertAppendDeleteRefresh()
    {
        lvtest::DbFolder folder;
        folder.makeNotes({QStringLiteral("A"), QStringLiteral("B")});
        auto q = notesQuery();
        q->open();
        q->next(); // on B
        // Insert places the new row before the current one. The display order is A, new, B: three
        // display rows with the new one at index 1, while recordCount stays 2 and recNo is -1
        // until the post.
        q->insert();
        QCOMPARE(q->state(), DataSetState::Insert);
        QCOMPARE(q->recNo(), -1);
        QCOMPARE(q->displayRowCount(), 3);
        QCOMPARE(q->currentDisplayRow(), 1);
        QCOMPARE(q->recordCount(), 2);
        q->fieldByName(QStringLiteral("Question"))->setAsString(QStringLiteral("Yeni"));
        // The post turns the new row into a numbered record at the place where it was shown:
        // display index 1 becomes record 2 of 3.
        q->post();
        QCOMPARE(q->recordCount(), 3);
        QCOMPARE(q->recNo(), 2);
        QCOMPARE(q->fieldByName(QStringLiteral("Question"))->asString(), QStringLiteral("Yeni"));
        // Append puts the new row after the last one whatever the current row is. With three
        // records it gets display index 3, and the post makes it record 4.
        q->append();
        QCOMPARE(q->currentDisplayRow(), 3);
        q->fieldByName(QStringLiteral("Question"))->setAsString(QStringLiteral("Son"));
        q->post();
        QCOMPARE(q->recNo(), 4);
        QCOMPARE(folder.scalar(QStringLiteral("notbook.DB"), QStringLiteral("select count(*) from notbook")),
                 QVariant(qint64(4)));
        // Deleting the first row leaves the cursor on the row that followed it, here "Yeni",
        // instead of on no row at all.
        q->first();
        q->deleteRecord();
        QCOMPARE(q->recordCount(), 3);
        QCOMPARE(q->fieldByName(QStringLiteral("Question"))->asString(), QStringLiteral("Yeni"));
        QCOMPARE(folder.scalar(QStringLiteral("notbook.DB"), QStringLiteral("select count(*) from notbook")),
                 QVariant(qint64(3)));
        // Another program changes the table; refresh reads it and keeps the current row.
        folder.exec(QStringLiteral("notbook.DB"), QStringLiteral("insert into notbook values ('x','Dış','');"
                                                                 "update notbook set Category='Değişti' where "
                                                                 "Question='Yeni'"));
        // Three rows plus the one added from outside make four. The current row is checked by its
        // text and not its number, because the rule is that the same row stays current. The new
        // Category shows that its values were read again too.
        q->refresh();
        QCOMPARE(q->recordCount(), 4);
        QCOMPARE(q->fieldByName(QStringLiteral("Question"))->asString(), QStringLiteral("Yeni"));
        QCOMPARE(q->fieldByName(QStringLiteral("Category"))->asString(), QStringLiteral("Değişti"));
    }

    // A posted new row is an ordinary row: the navigator's first/prior and
    // next/last must follow where it stands, not the flags of the last move.
    void postedNewRowIsNeitherBofNorEof()
    {
        lvtest::DbFolder folder;
        folder.makeNotes({QStringLiteral("A"), QStringLiteral("B")});
        auto q = notesQuery();
        q->open();
        // Opening sets bof, and that flag must not survive the append and post below, which leave
        // the cursor on row 3.
        QVERIFY(q->bof());
        q->append();
        q->fieldByName(QStringLiteral("Question"))->setAsString(QStringLiteral("Son"));
        q->post();
        QCOMPARE(q->recNo(), 3);
        QVERIFY(!q->bof());
        QVERIFY(!q->eof());
        // Standing on the last row is not yet eof: the flag is still false at record 3 of 3, and
        // it takes a next that finds nothing further to set it.
        q->next();
        QVERIFY(q->eof());
        q->first();
        // A new row in front of the first one clears bof as well, though it is shown at the top.
        // Cancelling takes it away and returns to record 1.
        q->insert();
        QVERIFY(!q->bof());
        q->cancel();
        QCOMPARE(q->recNo(), 1);
    }

    void editOnEmptyResultInserts()
    {
        lvtest::DbFolder folder;
        folder.makeNotes({});
        auto q = notesQuery();
        q->open();
        QVERIFY(q->isEmpty());
        QCOMPARE(q->recNo(), -1);
        // With no row to change, edit starts a new row instead of failing, so callers must be
        // ready for the Insert state after calling edit. Cancelling it leaves the result empty
        // again.
        q->edit();
        QCOMPARE(q->state(), DataSetState::Insert);
        q->cancel();
        QCOMPARE(q->state(), DataSetState::Browse);
        QCOMPARE(q->displayRowCount(), 0);
    }

    void everyMoveSettlesFirst()
    {
        lvtest::DbFolder folder;
        folder.makeNotes({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
        auto q = notesQuery();
        q->open();
        // A changed row is posted by the move.
        q->edit();
        q->fieldByName(QStringLiteral("Question"))->setAsString(QStringLiteral("A2"));
        // The move settles the pending edit before it leaves the row. Without that step the new
        // text would be lost or would land on the wrong row.
        q->next();
        QCOMPARE(q->state(), DataSetState::Browse);
        QCOMPARE(
            folder.scalar(QStringLiteral("notbook.DB"), QStringLiteral("select Question from notbook where rowid=1")),
            QVariant(QStringLiteral("A2")));
        // An untouched one is cancelled, and an untouched insert disappears.
        q->edit();
        q->first();
        QCOMPARE(q->state(), DataSetState::Browse);
        // The new row in front of A was never touched, so the search drops it instead of storing
        // an empty note. The count is therefore still 3, and "c" is found at record 3.
        q->insert();
        q->locate(QStringLiteral("question"), QStringLiteral("c"), LocateOption::CaseInsensitive);
        QCOMPARE(q->state(), DataSetState::Browse);
        QCOMPARE(q->recordCount(), 3);
        QCOMPARE(q->recNo(), 3);
        // A link's edit written back at the move counts as a change.
        DataSource source;
        source.setDataSet(q.get());
        RecordingLink link;
        link.setDataSource(&source);
        // The guard is needed because setting a field outside edit or insert state raises an
        // error, and the hook has no say in when it is called.
        link.onUpdate = [&] {
            if (q->isEditing())
                q->fieldByName(QStringLiteral("Category"))->setAsString(QStringLiteral("Linkten"));
        };
        q->edit();
        // No field has been set directly since edit, so the row looks untouched until the link
        // writes to it. The move must therefore ask the links for their data first and decide
        // between post and cancel afterwards; in the other order "Linkten" would be thrown away.
        q->first();
        QCOMPARE(
            folder.scalar(QStringLiteral("notbook.DB"), QStringLiteral("select Category from notbook where rowid=3")),
            QVariant(QStringLiteral("Linkten")));
        // Closing drops a pending change.
        q->edit();
        q->fieldByName(QStringLiteral("Question"))->setAsString(QStringLiteral("kaybolur"));
        // Close differs from a move: it discards the edit, so row 1 keeps "A2" from the earlier
        // post.
        q->close();
        QCOMPARE(
            folder.scalar(QStringLiteral("notbook.DB"), QStringLiteral("select Question from notbook where rowid=1")),
            QVariant(QStringLiteral("A2")));
    }

    void locate_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("options");
        // The expected numbers refer to the four notes made in the test: 1 bookcase, 2 Işık ve
        // renk, 3 İstanbul, 4 Çiçek.
        QTest::addColumn<int>("recNo"); // 0: not found
        const int ci = int(LocateOption::CaseInsensitive);
        const int pk = int(LocateOption::PartialKey);
        QTest::newRow("exact") << QStringLiteral("Işık ve renk") << 0 << 2;
        QTest::newRow("exact needs case") << QStringLiteral("ışık ve renk") << 0 << 0;
        QTest::newRow("prefix small letters") << QStringLiteral("ışı") << (ci | pk) << 2;
        // Folding turns ı, I, İ and i into a plain i. The note "Işık ve renk" becomes "işik ve
        // renk", which begins with the key "işik".
        QTest::newRow("dotless and dotted i are one letter") << QStringLiteral("işik") << (ci | pk) << 2;
        QTest::newRow("capital dotted I") << QStringLiteral("istanbul") << (ci | pk) << 3;
        // Here the dotted i is written as two characters, i and U+0307. The search must treat the
        // pair like the single letter, or text typed in that form would miss İstanbul.
        QTest::newRow("i with a combining dot") << QStringLiteral("i\u0307stanbul") << (ci | pk) << 3;
        QTest::newRow("capital ASCII I") << QStringLiteral("ISTANBUL") << ci << 3;
        QTest::newRow("Turkish capitals") << QStringLiteral("çİÇEK") << (ci | pk) << 4;
        // PartialKey matches only at the start of the value, so a word in the middle of note 2 is
        // not a hit.
        QTest::newRow("inside only is not found") << QStringLiteral("renk") << (ci | pk) << 0;
        // Without PartialKey the whole value has to match, so "book" does not find "bookcase".
        QTest::newRow("whole value, not prefix") << QStringLiteral("book") << ci << 0;
        QTest::newRow("whole value") << QStringLiteral("BOOKCASE") << ci << 1;
        QTest::newRow("empty prefix finds the first") << QString() << (ci | pk) << 1;
    }
    void locate()
    {
        QFETCH(QString, key);
        QFETCH(int, options);
        QFETCH(int, recNo);
        lvtest::DbFolder folder;
        folder.makeNotes({QStringLiteral("bookcase"), QStringLiteral("Işık ve renk"), QStringLiteral("İstanbul"),
                          QStringLiteral("Çiçek")});
        auto q = notesQuery();
        q->open();
        // Starts from the last row for two reasons. A hit on rows 1 to 3 shows that the search
        // covers rows before the cursor, and a miss can be seen to leave the cursor on row 4.
        q->last();
        const bool found = q->locate(QStringLiteral("question"), key, LocateOptions(options));
        QCOMPARE(found, recNo != 0);
        QCOMPARE(q->recNo(), recNo ? recNo : 4);
    }

    void likeFoldsTurkishLetters_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("count");
        QTest::newRow("ascii") << QStringLiteral("%RENK%") << 1;
        QTest::newRow("Turkish capitals") << QStringLiteral("%IŞIK%") << 1;
        QTest::newRow("dotted capital") << QStringLiteral("İSTAN%") << 1;
        QTest::newRow("dotted capital, small letters") << QStringLiteral("%stanbul") << 1;
        // LIKE folds both sides in the same way as locate: the pattern becomes "%işik%" and the
        // note "işik ve renk", so mixed capitals and dotless letters still meet.
        QTest::newRow("i letters inside") << QStringLiteral("%IşIk%") << 1;
        QTest::newRow("no wildcard, whole value") << QStringLiteral("BOOKCASE") << 1;
        QTest::newRow("i for every i") << QStringLiteral("%işik%") << 1;
        // The underscore stands for exactly one character, here the Ç, and the remaining "iÇEK"
        // matches "içek" after folding.
        QTest::newRow("underscore") << QStringLiteral("_iÇEK") << 1;
        QTest::newRow("percent alone") << QStringLiteral("%") << 4;
        QTest::newRow("no match") << QStringLiteral("%yok%") << 0;
    }
    void likeFoldsTurkishLetters()
    {
        QFETCH(QString, pattern);
        QFETCH(int, count);
        lvtest::DbFolder folder;
        folder.makeNotes({QStringLiteral("bookcase"), QStringLiteral("Işık ve renk"), QStringLiteral("İstanbul"),
                          QStringLiteral("Çiçek")});
        auto q = notesQuery(QStringLiteral("select * from notbook where Question like :w"));
        q->setParamValue(QStringLiteral("w"), pattern);
        q->open();
        QCOMPARE(q->recordCount(), count);
        // A where clause with LIKE and a parameter must still give a live result, otherwise notes
        // found by a search could not be edited.
        QVERIFY(q->canModify());
    }

    void likeEscape()
    {
        lvtest::DbFolder folder;
        folder.makeNotes({QStringLiteral("a_b"), QStringLiteral("axb")});
        // After the C++ escapes the statement holds the pattern A\_B with a backslash as escape
        // character, so the underscore is an ordinary character and only "a_b" fits. The same
        // pattern without the escape, further down, also takes "axb".
        auto q = notesQuery(QStringLiteral("select * from notbook where Question like 'A\\_B' escape '\\'"));
        q->open();
        QCOMPARE(q->recordCount(), 1);
        QCOMPARE(q->fieldByName(QStringLiteral("Question"))->asString(), QStringLiteral("a_b"));
        auto all = notesQuery(QStringLiteral("select * from notbook where Question like 'A_B'"));
        all->open();
        QCOMPARE(all->recordCount(), 2);
    }

    void boundValueIsPlainText_data()
    {
        QTest::addColumn<QString>("word");
        QTest::newRow("quote") << QStringLiteral("O'Neil");
        QTest::newRow("double quote and semicolon") << QStringLiteral("\"; drop table notbook; --");
        // The value looks like a parameter itself. It must not be scanned again after binding, or
        // open would complain about a missing value for x.
        QTest::newRow("colon") << QStringLiteral(":x");
    }
    void boundValueIsPlainText()
    {
        QFETCH(QString, word);
        lvtest::DbFolder folder;
        folder.makeNotes({word, QStringLiteral("other")});
        auto q = notesQuery(QStringLiteral("select * from notbook where Question like :w"));
        // The wildcards are added to the value and not to the statement. None of the words
        // contains a percent sign or an underscore, so each is searched for literally and only its
        // own note matches.
        q->setParamValue(QStringLiteral("w"), QStringLiteral("%") + word + QStringLiteral("%"));
        q->open();
        QCOMPARE(q->recordCount(), 1);
        QCOMPARE(q->fieldByName(QStringLiteral("Question"))->asString(), word);
    }

    void parameterScan_data()
    {
        // Each row gives the text as written, the statement expected after the scan, and the names
        // in order of their numbers. A name after a colon becomes ?1, ?2 and so on, counted from
        // 1, so the first name belongs to ?1.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("one") << QStringLiteral("select * from t where a = :word")
                             << QStringLiteral("select * from t where a = ?1") << QStringList{QStringLiteral("word")};
        // A doubled colon is the way to write a real one: it shrinks to a single colon and the x
        // after it is not taken as a name.
        QTest::newRow("two colons") << QStringLiteral("select 'a'::x") << QStringLiteral("select 'a':x")
                                    << QStringList{};
        QTest::newRow("single quotes") << QStringLiteral("select ':no' , :yes") << QStringLiteral("select ':no' , ?1")
                                       << QStringList{QStringLiteral("yes")};
        QTest::newRow("double quotes") << QStringLiteral("select \":no\"") << QStringLiteral("select \":no\"")
                                       << QStringList{};
        QTest::newRow("back quotes") << QStringLiteral("select `:no`") << QStringLiteral("select `:no`")
                                     << QStringList{};
        // Two quotes in a row stay inside the literal. A scan that ended it at the first of them
        // would lose track of the quoting and could take ":no" for a parameter.
        QTest::newRow("doubled quote inside")
            << QStringLiteral("select 'it''s :no' , :a, :b") << QStringLiteral("select 'it''s :no' , ?1, ?2")
            << QStringList{QStringLiteral("a"), QStringLiteral("b")};
        // A colon with no name directly behind it is copied unchanged.
        QTest::newRow("lone colon") << QStringLiteral("select 1 : 2") << QStringLiteral("select 1 : 2")
                                    << QStringList{};
        QTest::newRow("Turkish name") << QStringLiteral("where x=:sözcük") << QStringLiteral("where x=?1")
                                      << QStringList{QStringLiteral("sözcük")};
    }
    void parameterScan()
    {
        QFETCH(QString, text);
        QFETCH(QString, sql);
        QFETCH(QStringList, names);
        const ParameterScan scan = scanParameters(text);
        QCOMPARE(scan.sql, sql);
        QCOMPARE(scan.names, names);
    }

    void parameterWithoutValueFails()
    {
        lvtest::DbFolder folder;
        folder.makeNotes({QStringLiteral("a")});
        auto q = notesQuery(QStringLiteral("select * from notbook where Question = :x"));
        // The missing value is reported by open, before any result exists, so the query stays
        // closed.
        QCOMPARE(errorOf([&] { q->open(); }), QStringLiteral("Query1: No value for parameter 'x'"));
        QVERIFY(!q->active());
        // Inside quotes it is a literal and runs.
        auto q2 = notesQuery(QStringLiteral("select * from notbook where Question <> ':x'"));
        q2->open();
        QCOMPARE(q2->recordCount(), 1);
    }

    void liveAndReadOnlyResults_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("live");
        // A result is live when its rows and columns map straight back to one table. Conditions,
        // sorting and an alias keep that true; computed columns, grouping, distinct, joins and
        // unions break it.
        QTest::newRow("all columns") << QStringLiteral("select * from notbook") << true;
        QTest::newRow("some columns, where, order") << QStringLiteral("SELECT Question, Category FROM NOTBOOK WHERE "
                                                                      "Category = 'Genel' ORDER BY Question")
                                                    << true;
        QTest::newRow("alias") << QStringLiteral("select * from notbook n where n.Question like 'a%'") << true;
        QTest::newRow("expression") << QStringLiteral("select upper(Question) from notbook") << false;
        QTest::newRow("aggregate") << QStringLiteral("select count(*) from notbook") << false;
        QTest::newRow("distinct") << QStringLiteral("select distinct Category from notbook") << false;
        QTest::newRow("group by") << QStringLiteral("select Category from notbook group by Category") << false;
        QTest::newRow("join") << QStringLiteral("select * from notbook, URL") << false;
        QTest::newRow("compound") << QStringLiteral("select Question from notbook union select URL from URL") << false;
    }
    void liveAndReadOnlyResults()
    {
        QFETCH(QString, sql);
        QFETCH(bool, live);
        lvtest::DbFolder folder;
        folder.makeNotes({QStringLiteral("a"), QStringLiteral("b")});
        // The join and the union need a second table, which lives in a file of its own, so these
        // statements also reach across two files.
        folder.exec(QStringLiteral("URL.DB"), QStringLiteral("create table URL (URL VARCHAR(200)); insert into URL "
                                                             "values ('http://x');"));
        auto q = notesQuery(sql);
        q->open();
        QCOMPARE(q->canModify(), live);
        if (!live) {
            QCOMPARE(errorOf([&] { q->edit(); }), QStringLiteral("Query1: Cannot modify a read-only dataset"));
            QCOMPARE(q->state(), DataSetState::Browse);
        } else {
            q->edit();
            // In the alias case this edit makes the row stop matching its own condition, "a%"
            // against "değişti". The row must still stay current and show the new text after the
            // post.
            q->fieldByName(QStringLiteral("question"))->setAsString(QStringLiteral("değişti"));
            q->post();
            QCOMPARE(q->fieldByName(QStringLiteral("question"))->asString(), QStringLiteral("değişti"));
        }
        // A query that does not ask for a live result is read-only whatever its statement.
        auto plain = notesQuery(sql);
        plain->setRequestLive(false);
        plain->open();
        QVERIFY(!plain->canModify());
    }

    void statementWithoutResultRunsThenFails()
    {
        lvtest::DbFolder folder;
        folder.makeNotes({QStringLiteral("a"), QStringLiteral("b")});
        auto q = notesQuery(QStringLiteral("delete from notbook where Question = 'a'"));
        // The delete has already run when open reports that there is no cursor: one of the two
        // notes is gone afterwards. The error therefore does not mean that nothing happened, and
        // such statements belong in execSql.
        const QString error = errorOf([&] { q->open(); });
        QVERIFY2(error.startsWith(QStringLiteral("Error creating cursor handle")), qPrintable(error));
        QVERIFY(!q->active());
        QCOMPARE(folder.scalar(QStringLiteral("notbook.DB"), QStringLiteral("select count(*) from notbook")),
                 QVariant(qint64(1)));
    }

    void engineErrorsAndSingleStatement_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("error");
        QTest::newRow("syntax") << QStringLiteral("selec * from notbook")
                                << QStringLiteral("near \"selec\": syntax error");
        // The expected text is only the start of the message, because what follows "File: "
        // depends on the folder of the run.
        QTest::newRow("no table") << QStringLiteral("select * from yok")
                                  << QStringLiteral("no such table: yok. File: ");
        QTest::newRow("empty") << QStringLiteral("\n\n\n\n\n") << QStringLiteral("The statement is empty");
        QTest::newRow("two statements") << QStringLiteral("select * from notbook; delete from notbook")
                                        << QStringLiteral("Only one statement can run at a time");
    }
    void engineErrorsAndSingleStatement()
    {
        QFETCH(QString, sql);
        QFETCH(QString, error);
        lvtest::DbFolder folder;
        folder.makeNotes({QStringLiteral("a")});
        auto q = notesQuery(sql);
        // Uses its own try block instead of errorOf because the type matters here: a plain
        // lv::Exception would not be caught and would fail the test.
        try {
            q->open();
            QFAIL("open should fail");
        } catch (const EDBEngineError& e) {
            QVERIFY2(e.message().startsWith(error), qPrintable(e.message()));
        }
        QVERIFY(!q->active());
        // For the two-statement row this shows that the delete behind the semicolon never ran, so
        // the check comes before any part takes effect.
        QCOMPARE(folder.scalar(QStringLiteral("notbook.DB"), QStringLiteral("select count(*) from notbook")),
                 QVariant(qint64(1)));
    }

    void createTableMakesItsFile()
    {
        lvtest::DbFolder folder;
        folder.makeNotes({QStringLiteral("a")});
        Query q;
        q.setDatabaseName(QStringLiteral("Tolvane"));
        q.sql().add(QStringLiteral("create table Yeni (Ad VARCHAR(20))"));
        // The new table gets a file named after it, with the spelling of the statement. The table
        // below then opens it as "yeni", so finding it again does not depend on case.
        q.execSql();
        QVERIFY(QFile::exists(folder.file(QStringLiteral("Yeni.DB"))));
        Table t;
        t.setDatabaseName(QStringLiteral("Tolvane"));
        t.setTableName(QStringLiteral("yeni"));
        t.open();
        t.append();
        t.fieldByName(QStringLiteral("ad"))->setAsString(QStringLiteral("Ayşe"));
        t.post();
        QCOMPARE(folder.scalar(QStringLiteral("Yeni.DB"), QStringLiteral("select Ad from Yeni")),
                 QVariant(QStringLiteral("Ayşe")));
        // A name that is not a plain table name never becomes a path.
        Query bad;
        bad.setDatabaseName(QStringLiteral("Tolvane"));
        bad.sql().add(QStringLiteral("create table \"../kacak\" (a)"));
        // The table name becomes a file name, so "../kacak" would otherwise create a file one
        // level above the folder. The name is refused, and the next line looks in that outer place
        // to confirm it.
        QVERIFY(errorOf([&] { bad.execSql(); }).startsWith(QStringLiteral("Invalid table name")));
        QVERIFY(!QFile::exists(QDir(folder.path()).filePath(QStringLiteral("../kacak.DB"))));
    }

    void tableFindsItsFileWithoutRegardToCase()
    {
        lvtest::DbFolder folder;
        folder.exec(QStringLiteral("Urltext.db"),
                    QStringLiteral("create table Urltext (Baslik VARCHAR(60), Metin TEXT);"
                                   "insert into Urltext values ('a','b');"));
        folder.exec(QStringLiteral("English.DB"),
                    QStringLiteral("create table English (Ing VARCHAR(60), Tur VARCHAR(200));"
                                   "insert into English values ('house','ev');"));
        Table t1;
        t1.setDatabaseName(QStringLiteral("Tolvane"));
        // The name may carry the extension, and neither part has to match the case on disk:
        // URLTEXT.DB finds Urltext.db. The second table shows the same without an extension.
        t1.setTableName(QStringLiteral("URLTEXT.DB"));
        t1.open();
        QCOMPARE(t1.recordCount(), 1);
        Table t2;
        t2.setDatabaseName(QStringLiteral("Tolvane"));
        t2.setTableName(QStringLiteral("english"));
        t2.open();
        QVERIFY(t2.locate(QStringLiteral("Ing"), QStringLiteral("HOUSE"), LocateOption::CaseInsensitive));
        QCOMPARE(t2.fieldByName(QStringLiteral("tur"))->asString(), QStringLiteral("ev"));
        QVERIFY(t2.canModify());
    }

    void failedPostKeepsTheRow()
    {
        lvtest::DbFolder folder;
        // Makes its own table because the post has to fail inside the database: Question is NOT
        // NULL, and the test at first fills only Category.
        folder.exec(QStringLiteral("notbook.DB"), QStringLiteral("create table notbook (Category VARCHAR(30), Question "
                                                                 "VARCHAR(100) NOT NULL, Answer TEXT);"
                                                                 "insert into notbook values ('a','b','c');"));
        auto q = notesQuery();
        q->open();
        q->append();
        q->fieldByName(QStringLiteral("Category"))->setAsString(QStringLiteral("kalır"));
        QVERIFY(errorOf([&] { q->post(); }).contains(QStringLiteral("NOT NULL")));
        // A failed post leaves the row in Insert state with the typed text intact, so the user can
        // correct it and post again.
        QCOMPARE(q->state(), DataSetState::Insert);
        QCOMPARE(q->fieldByName(QStringLiteral("Category"))->asString(), QStringLiteral("kalır"));
        // And a move that cannot post does not move.
        QVERIFY(!errorOf([&] { q->first(); }).isEmpty());
        QCOMPARE(q->state(), DataSetState::Insert);
        q->fieldByName(QStringLiteral("Question"))->setAsString(QStringLiteral("tamam"));
        q->post();
        QCOMPARE(q->recordCount(), 2);
    }

    void tableOpenedReadOnly()
    {
        lvtest::DbFolder folder;
        folder.makeNotes({QStringLiteral("a")});
        // Taken before the table is opened, so the comparison at the end covers opening, reading,
        // the refused changes and closing. A read-only table must not alter a single byte of its
        // file.
        const QByteArray before = folder.bytes(QStringLiteral("notbook.DB"));
        Table t;
        t.setObjectName(QStringLiteral("Table1"));
        t.setDatabaseName(QStringLiteral("Tolvane"));
        t.setTableName(QStringLiteral("notbook"));
        t.setReadOnly(true);
        t.open();
        QVERIFY(!t.canModify());
        QVERIFY(t.fieldByName(QStringLiteral("Question"))->readOnly());
        QCOMPARE(errorOf([&] { t.edit(); }), QStringLiteral("Table1: Cannot modify a read-only dataset"));
        QCOMPARE(errorOf([&] { t.append(); }), QStringLiteral("Table1: Cannot modify a read-only dataset"));
        QCOMPARE(errorOf([&] { t.deleteRecord(); }), QStringLiteral("Table1: Cannot modify a read-only dataset"));
        QCOMPARE(t.fieldByName(QStringLiteral("Answer"))->asString(), QStringLiteral("body of a"));
        t.close();
        QCOMPARE(folder.bytes(QStringLiteral("notbook.DB")), before);
    }

    void readOnlyFileOpensReadOnly()
    {
        // Permission bits do not stop a privileged user, for whom the file would stay writable and
        // the checks below would fail.
        LVTEST_AS_UNPRIVILEGED_USER();
        lvtest::DbFolder folder;
        folder.makeNotes({QStringLiteral("a")});
        QFile::setPermissions(folder.file(QStringLiteral("notbook.DB")), QFile::ReadOwner);
        QVERIFY(!QFileInfo(folder.file(QStringLiteral("notbook.DB"))).isWritable());
        auto q = notesQuery();
        // Nobody asked for read-only here: the query opens normally and finds out from the file
        // that it cannot write. Reading works, and only edit is refused.
        q->open();
        QCOMPARE(q->recordCount(), 1);
        QVERIFY(!q->canModify());
        QCOMPARE(errorOf([&] { q->edit(); }), QStringLiteral("Query1: Cannot modify a read-only dataset"));
        QFile::setPermissions(folder.file(QStringLiteral("notbook.DB")), QFile::ReadOwner | QFile::WriteOwner);
    }

    void linksHearEveryChange()
    {
        lvtest::DbFolder folder;
        folder.makeNotes({QStringLiteral("A"), QStringLiteral("B")});
        auto q = notesQuery();
        DataSource source;
        QVERIFY(source.autoEdit());
        source.setDataSet(q.get());
        RecordingLink link;
        link.setDataSource(&source);
        link.events.clear();
        q->open();
        // Comparing the whole list also proves what is not sent: opening gives one "active" and no
        // extra scroll or change notice.
        QCOMPARE(link.events, QStringList{QStringLiteral("active")});
        link.events.clear();
        q->next();
        QCOMPARE(link.events, QStringList{QStringLiteral("scrolled 1")});
        link.events.clear();
        QVERIFY(link.edit());
        QCOMPARE(q->state(), DataSetState::Edit);
        q->fieldByName(QStringLiteral("Question"))->setAsString(QStringLiteral("B2"));
        q->post();
        // The order matters to controls. Edit reports the new state, the field set reports its
        // name, then post asks the links for their data while the row can still be written, and
        // only afterwards come the return to Browse and the changed row.
        QCOMPARE(link.events,
                 (QStringList{QStringLiteral("state"), QStringLiteral("field Question"), QStringLiteral("update"),
                              QStringLiteral("state"), QStringLiteral("changed")}));
        // Without automatic edit, the link cannot start it.
        source.setAutoEdit(false);
        // A refused edit is a plain false and not an exception, and the data set stays in Browse.
        QVERIFY(!link.edit());
        QCOMPARE(q->state(), DataSetState::Browse);
        link.events.clear();
        q->close();
        QCOMPARE(link.events, QStringList{QStringLiteral("active")});
    }

    void componentsMayGoInAnyOrder()
    {
        lvtest::DbFolder folder;
        folder.makeNotes({QStringLiteral("A")});
        auto link = std::make_unique<RecordingLink>();
        auto source = std::make_unique<DataSource>();
        auto q = notesQuery();
        source->setDataSet(q.get());
        link->setDataSource(source.get());
        q->open();
        link->events.clear();
        // The query is destroyed while open and still attached.
        q.reset(); // the data set first: the source forgets it, the link hears of it
        QCOMPARE(source->dataSet(), nullptr);
        QVERIFY(link->events.contains(QStringLiteral("active")));
        QVERIFY(!link->active());
        QCOMPARE(source->state(), DataSetState::Inactive);
        source.reset(); // then the source: the link forgets it
        QCOMPARE(link->dataSource(), nullptr);
        // And the other way round: a link and a source leaving an open data set.
        auto q2 = notesQuery();
        auto s2 = std::make_unique<DataSource>();
        s2->setDataSet(q2.get());
        RecordingLink l2;
        l2.setDataSource(s2.get());
        q2->open();
        // The source goes while its data set is open and must take itself off the data set's list.
        // Otherwise the next and close below would notify an object that no longer exists.
        s2.reset();
        QVERIFY(q2->dataSources().empty());
        q2->next();
        q2->close();
    }

    void gridReadsRowsWithoutMoving()
    {
        lvtest::DbFolder folder;
        folder.makeNotes({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
        auto q = notesQuery();
        q->open();
        q->next();
        QSignalSpy moved(q.get(), &DataSet::currentRowChanged);
        const int question = q->fieldByName(QStringLiteral("Question"))->index();
        QCOMPARE(q->displayValue(2, question).toString(), QStringLiteral("C"));
        {
            // While the scope lives, the query answers as if display row 2 were current, so recNo
            // is 3. Leaving the block puts the real row back, and the count of zero signals shows
            // that a grid can paint this way without making its cursor jump.
            DataSet::DisplayRowScope scope(q.get(), 2);
            QCOMPARE(q->recNo(), 3);
            QCOMPARE(q->fieldByName(QStringLiteral("Question"))->asString(), QStringLiteral("C"));
        }
        QCOMPARE(q->recNo(), 2);
        QCOMPARE(moved.count(), 0);
        // The display rows are now A, new, B, C. Their record numbers are 1, -1, 2 and 3, so from
        // the new row on a display index no longer equals the record number minus one.
        q->insert(); // before B
        QCOMPARE(q->recNoOfDisplayRow(0), 1);
        QCOMPARE(q->recNoOfDisplayRow(1), -1);
        QCOMPARE(q->recNoOfDisplayRow(2), 2);
        QCOMPARE(q->displayValue(2, question).toString(), QStringLiteral("B"));
        {
            DataSet::DisplayRowScope scope(q.get(), 1);
            QCOMPARE(q->recNo(), -1);
        }
    }

    // An item model keeps its own row count from the row signals; it must always agree.
    void rowSignalsKeepACountConsistent()
    {
        lvtest::DbFolder folder;
        folder.makeNotes({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
        auto q = notesQuery();
        int count = 0;
        int current = -1;
        // A full change makes the listener take the count afresh, while the two signals below
        // adjust it by one. If the data set sent both kinds for one change in the wrong order, or
        // left one out, the counts would drift apart.
        connect(q.get(), &DataSet::dataSetChanged, this, [&] { count = q->displayRowCount(); });
        connect(q.get(), &DataSet::rowInserted, this, [&](int row) {
            // An inserted row may have an index equal to the count, since an append goes behind
            // the last row. A removed row has to exist, so its index must be below the count.
            QVERIFY(row >= 0 && row <= count);
            ++count;
        });
        connect(q.get(), &DataSet::rowRemoved, this, [&](int row) {
            QVERIFY(row >= 0 && row < count);
            --count;
        });
        connect(q.get(), &DataSet::currentRowChanged, this, [&](int row) { current = row; });
        const auto check = [&] {
            QCOMPARE(count, q->displayRowCount());
            QCOMPARE(current, q->currentDisplayRow());
        };
        q->open();
        check();
        q->next();
        check();
        q->insert();
        check();
        q->cancel();
        check();
        q->append();
        check();
        q->fieldByName(QStringLiteral("Question"))->setAsString(QStringLiteral("D"));
        q->post();
        check();
        q->insert();
        // By this point the count has gone 3, 4 with the insert, 3 after cancel, 4 with the append
        // and its post, and 5 with the second insert. Dropping the untouched row must bring it
        // back to 4.
        q->first(); // the untouched insert goes away
        check();
        q->last();
        q->deleteRecord();
        check();
        q->refresh();
        check();
        q->close();
        check();
        QCOMPARE(count, 0);
    }

    void caseFoldRule()
    {
        QCOMPARE(foldCase(u"İSTANBUL Işık ÇĞÖŞÜ"), QStringLiteral("istanbul işik çğöşü"));
        // The first argument is raw text and the second must already be folded, so a search folds
        // its key once for all rows. "Işıklı" becomes "işikli", which begins with "işik" but is
        // not equal to it; the last argument selects the prefix test.
        QVERIFY(foldedEquals(u"Işıklı", foldCase(u"IŞIK"), true));
        QVERIFY(!foldedEquals(u"Işıklı", foldCase(u"IŞIK"), false));
    }
};

// Runs the tests with a QCoreApplication and no window system. The moc file has to be included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestDataSet)
#include "tst_dataset.moc"
