/*
 * Types a text into an editable combo box, moves the focus to a line edit beside it, and checks
 * that leaving the box raises no further event and doesn't alter the text. Handlers count changes
 * and clicks, so the counts before and after the move can be compared.
 */
#include "ui/ComboBox.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

// A typed text that matches an entry is no choice of the list when the box
// loses the focus.
class TestComboBoxFocus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void typedEntryIsNoChoiceOnFocusLoss_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("same text as an entry") << QStringLiteral("12");
        // Equal to the entry "AB" only when case is ignored. The text must stay "ab" and not take
        // the spelling of the entry.
        QTest::newRow("entry in other letters") << QStringLiteral("ab");
    }

    void typedEntryIsNoChoiceOnFocusLoss()
    {
        QFETCH(QString, typed);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* box = new lv::ComboBox(&window);
        auto* other = new QLineEdit(&window);
        layout->addWidget(box);
        layout->addWidget(other);
        box->addItems({QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("AB")});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        int changes = 0;
        int clicks = 0;
        box->setChangeHandler([&]() { ++changes; });
        box->setClickHandler([&]() { ++clicks; });
        // Starts from empty, so the typed keys make up the whole text. The handlers are already
        // set, but text from code doesn't count as a change.
        box->setText(QString());
        box->setFocus();
        QVERIFY(QTest::qWaitFor([&]() { return box->hasFocus(); }));
        QTest::keyClicks(box, typed);
        // One change for each key, so 2 for "12".
        QCOMPARE(changes, int(typed.size()));
        other->setFocus();
        QVERIFY(QTest::qWaitFor([&]() { return other->hasFocus(); }));
        QCOMPARE(clicks, 0);
        // Still 2: losing the focus has added no change.
        QCOMPARE(changes, int(typed.size()));
        QCOMPARE(box->text(), typed);
    }
};

QTEST_MAIN(TestComboBoxFocus)
#include "tst_comboboxfocus.moc"
