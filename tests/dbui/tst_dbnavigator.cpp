/*
 * Checks a row of ten database buttons: their look and layout, which of them are enabled for each
 * position and state of the query, and what a click does to the query and the table. Each button
 * is found by its object name, and one array of names fixes the order that the tests use. The
 * enabled buttons are compared as a string of ones and zeros in that order, so a single comparison
 * covers the whole row. Deleting and failed posts raise modal dialogs, whose answers are arranged
 * before the click.
 */
#include "DbuiFixture.h"
#include "ModalAnswer.h"

#include "dbui/DBNavigator.h"

#include "db/Field.h"

#include <QTest>
#include <QToolButton>

using namespace lvtest;

namespace {

// These must equal the buttons' object names. The order matters as well: the list of hints, the
// left-to-right layout check and the string from enabled() all go by it.
const char* const names[] = {"nbFirst",  "nbPrior", "nbNext", "nbLast",   "nbInsert",
                             "nbDelete", "nbEdit",  "nbPost", "nbCancel", "nbRefresh"};

} // namespace

class TestDBNavigator : public QObject
{
    Q_OBJECT

private:
    struct Setup
    {
        // The navigator is connected while it is still to receive the rows, so it must update its
        // buttons when open() comes. A row count of 0 gives an empty table, and live false a
        // result that cannot be modified.
        explicit Setup(int rows = 3, bool live = true) : notes(rowsOf(rows), live)
        {
            nav = new lv::DBNavigator(&window);
            nav->setObjectName(QStringLiteral("DBNavigator1"));
            nav->setGeometry(0, 0, 240, 25);
            nav->setFlat(true);
            nav->setDataSource(notes.source.get());
            notes.query->open();
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
        }
        static QStringList rowsOf(int n)
        {
            QStringList out;
            for (int i = 1; i <= n; ++i)
                out << QStringLiteral("Topic %1").arg(i);
            return out;
        }
        // findChild() gives null for an unknown name, which is why the first test checks the
        // pointer before using it.
        QToolButton* b(const char* name) { return nav->findChild<QToolButton*>(QString::fromLatin1(name)); }
        // The buttons enabled now, as a string of ten 0/1 in button order.
        QString enabled()
        {
            QString out;
            for (const char* n : names)
                out += b(n)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
            return out;
        }
        void press(const char* name) { QTest::mouseClick(b(name), Qt::LeftButton); }
        lv::Query& q() { return *notes.query; }
        NotesQuery notes;
        QWidget window;
        lv::DBNavigator* nav = nullptr;
    };

private Q_SLOTS:
    void tenFlatButtonsWithTheirHints()
    {
        Setup s;
        const QStringList hints = {QStringLiteral("İlk"),    QStringLiteral("Önceki"), QStringLiteral("Sonraki"),
                                   QStringLiteral("Son"),    QStringLiteral("Yeni"),   QStringLiteral("Sil"),
                                   QStringLiteral("Düzelt"), QStringLiteral("Kaydet"), QStringLiteral("Vazgeç"),
                                   QStringLiteral("Tazele")};
        QCOMPARE(s.nav->findChildren<QToolButton*>().size(), 10);
        for (int i = 0; i < 10; ++i) {
            QToolButton* button = s.b(names[i]);
            QVERIFY2(button, names[i]);
            QCOMPARE(button->toolTip(), hints.at(i));
            QVERIFY(button->autoRaise());
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);
            QVERIFY(!button->icon().isNull());
        }
    }

    void theButtonsShareTheWidthAndFillTheHeight()
    {
        lv::DBNavigator navigator;
        // 634 does not divide by ten, so the buttons must share out the rest: six of 63 pixels and
        // four of 64 make 634.
        navigator.resize(634, 28);
        navigator.show();
        QVERIFY(QTest::qWaitForWindowExposed(&navigator));
        int x = 0;
        for (int i = 0; i < lv::DBNavigator::buttonCount; ++i) {
            QToolButton* b = navigator.findChild<QToolButton*>(QString::fromLatin1(names[i]));
            QCOMPARE(b->geometry().left(), x);
            QCOMPARE(b->height(), 28);
            QVERIFY(b->width() == 63 || b->width() == 64);
            // QRect::right() is the last pixel inside the button, so the next one starts one
            // further on. The sum reaches 634 only if there are no gaps or overlaps.
            x = b->geometry().right() + 1;
        }
        QCOMPARE(x, 634);
        QVERIFY(navigator.confirmDelete());
        QCOMPARE(navigator.dataSource(), nullptr);
        // Without a data source every button is disabled.
        for (const char* n : names)
            QVERIFY(!navigator.findChild<QToolButton*>(QString::fromLatin1(n))->isEnabled());
    }

    void buttonsFollowPositionAndState()
    {
        // On the first of three rows First and Prior are off, and Post and Cancel stay off until
        // an edit starts.
        Setup s;
        //                   F P N L I D E P C R
        QCOMPARE(s.enabled(), QStringLiteral("0011111001"));
        s.press("nbNext");
        QCOMPARE(s.q().recNo(), 2);
        QCOMPARE(s.enabled(), QStringLiteral("1111111001"));
        s.press("nbLast");
        QCOMPARE(s.q().recNo(), 3);
        QCOMPARE(s.enabled(), QStringLiteral("1100111001"));
        s.press("nbPrior");
        QCOMPARE(s.q().recNo(), 2);
        s.press("nbFirst");
        QCOMPARE(s.q().recNo(), 1);
        QCOMPARE(s.enabled(), QStringLiteral("0011111001"));
        s.press("nbEdit");
        QCOMPARE(s.q().state(), lv::DataSetState::Edit);
        // mid(4) skips the four movement buttons and leaves Insert, Delete, Edit, Post, Cancel and
        // Refresh. While editing, Edit goes off and Post and Cancel come on.
        QCOMPARE(s.enabled().mid(4), QStringLiteral("110111"));
        s.press("nbCancel");
        QCOMPARE(s.q().state(), lv::DataSetState::Browse);
        QCOMPARE(s.enabled().mid(4), QStringLiteral("111001"));
        s.q().close();
        QCOMPARE(s.enabled(), QStringLiteral("0000000000"));
    }

    void insertAndPostWriteANewNote()
    {
        Setup s;
        s.press("nbNext");
        s.press("nbInsert");
        QCOMPARE(s.q().state(), lv::DataSetState::Insert);
        // A row that is not stored yet has no record number and reports -1.
        QCOMPARE(s.q().recNo(), -1);
        s.q().fieldByName(QStringLiteral("Question"))->setAsString(QStringLiteral("Yeni not"));
        s.press("nbPost");
        QCOMPARE(s.q().state(), lv::DataSetState::Browse);
        QCOMPARE(s.notes.stored(QStringLiteral("select count(*) from notbook")).toInt(), 4);
        QCOMPARE(s.q().fieldByName(QStringLiteral("Question"))->asString(), QStringLiteral("Yeni not"));
    }

    void refreshReadsTheTableAgain()
    {
        Setup s;
        s.notes.folder.exec(QStringLiteral("notbook.DB"),
                            QStringLiteral("UPDATE notbook SET Question = 'Outside' WHERE rowid = 1"));
        // The table was changed behind the query's back, and the refresh must bring the new value
        // into the current row.
        s.press("nbRefresh");
        QCOMPARE(s.q().fieldByName(QStringLiteral("Question"))->asString(), QStringLiteral("Outside"));
    }

    void deleteAsksFirst_data()
    {
        QTest::addColumn<QString>("answer");
        // The rows expected to remain of the three, in the query and in the table alike.
        QTest::addColumn<int>("left");
        QTest::newRow("OK") << QStringLiteral("OK") << 2;
        QTest::newRow("Cancel") << QStringLiteral("Cancel") << 3;
    }
    void deleteAsksFirst()
    {
        QFETCH(QString, answer);
        QFETCH(int, left);
        Setup s;
        // Set up before the click, because the modal question holds up press() until it is
        // answered.
        auto seen = lvtest::pressOnModal(answer);
        s.press("nbDelete");
        QVERIFY(seen->seen);
        QCOMPARE(seen->title, QStringLiteral("Confirm"));
        QCOMPARE(seen->text, QStringLiteral("Delete record?"));
        QCOMPARE(s.q().recordCount(), left);
        QCOMPARE(s.notes.stored(QStringLiteral("select count(*) from notbook")).toInt(), left);
    }

    void deleteWithoutConfirmation()
    {
        Setup s;
        // No dialog answer is arranged here, since the click must delete at once without asking.
        s.nav->setConfirmDelete(false);
        s.press("nbDelete");
        QCOMPARE(s.q().recordCount(), 2);
    }

    void aReadOnlyResultOnlyMoves()
    {
        Setup s(3, false);
        // Next, Last and Refresh are on; the buttons that change rows are all off.
        QCOMPARE(s.enabled(), QStringLiteral("0011000001"));
    }

    void anEmptyResultCanOnlyStartARow()
    {
        Setup s(0);
        // With no rows there is nothing to move to or delete, which leaves Insert, Edit and
        // Refresh.
        QCOMPARE(s.enabled(), QStringLiteral("0000101001"));
        s.press("nbEdit"); // edit on no rows starts a new one
        QCOMPARE(s.q().state(), lv::DataSetState::Insert);
        // The query is in Insert and not in Edit, with Insert, Post, Cancel and Refresh enabled;
        // Delete stays off, as there is still no stored row.
        QCOMPARE(s.enabled().mid(4), QStringLiteral("100111"));
    }

    void aFailedPostIsReportedAndTheRowStays()
    {
        Setup s;
        // The trigger acts on updates alone, so the test edits a stored note. Its coalesce treats
        // null like empty text, and the post is refused whichever of the two the field sends.
        s.notes.folder.exec(QStringLiteral("notbook.DB"),
                            QStringLiteral("CREATE TRIGGER noempty BEFORE UPDATE ON notbook WHEN "
                                           "coalesce(NEW.Question, '') = '' BEGIN SELECT RAISE(ABORT, 'empty topic'); "
                                           "END;"));
        s.press("nbEdit");
        s.q().fieldByName(QStringLiteral("Question"))->setAsString(QString());
        auto seen = lvtest::pressOnModal(QStringLiteral("OK"));
        s.press("nbPost");
        QVERIFY(seen->seen);
        QVERIFY2(seen->text.contains(QStringLiteral("empty topic")), qPrintable(seen->text));
        // The failed post must not end the edit: the row stays open and Post stays enabled, so the
        // user can correct the text and try again.
        QCOMPARE(s.q().state(), lv::DataSetState::Edit);
        QVERIFY(s.b("nbPost")->isEnabled());
    }
};

QTEST_MAIN(TestDBNavigator)
#include "tst_dbnavigator.moc"
