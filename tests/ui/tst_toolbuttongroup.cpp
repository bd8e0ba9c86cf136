/*
 * Checks button groups with simulated mouse clicks, in both modes of the group's second
 * constructor argument. With false, one button must stay down even when it is clicked again; with
 * true, a click on the pressed button must lift it. Each case adds its buttons to the group first
 * and shows the window before it clicks.
 */
#include "ui/ToolButtonGroup.h"

#include <QHBoxLayout>
#include <QTest>
#include <QToolButton>

class TestToolButtonGroup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void exclusiveGroupKeepsExactlyOneDown()
    {
        QWidget bar;
        auto* layout = new QHBoxLayout(&bar);
        lv::ToolButtonGroup group(&bar, false);
        QList<QToolButton*> buttons;
        for (int i = 0; i < 4; ++i) {
            auto* b = new QToolButton(&bar);
            layout->addWidget(b);
            group.addButton(b);
            buttons << b;
        }
        // A QToolButton is not checkable by default and ignores setChecked until it is, so this
        // has to come after addButton, which must make it checkable.
        buttons[0]->setChecked(true);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QVERIFY(buttons[2]->isCheckable());

        QTest::mouseClick(buttons[2], Qt::LeftButton);
        QCOMPARE(group.checkedButton(), buttons[2]);
        QVERIFY(!buttons[0]->isChecked());
        // The second click hits the button that is already down; a plain checkable button would
        // pop up here and leave none checked.
        QTest::mouseClick(buttons[2], Qt::LeftButton);
        QCOMPARE(group.checkedButton(), buttons[2]);
        int down = 0;
        for (auto* b : buttons)
            down += b->isChecked() ? 1 : 0;
        QCOMPARE(down, 1);
    }

    void mayBeNoneGroup()
    {
        QWidget bar;
        auto* layout = new QHBoxLayout(&bar);
        lv::ToolButtonGroup group(&bar, true);
        auto* a = new QToolButton(&bar);
        auto* b = new QToolButton(&bar);
        layout->addWidget(a);
        layout->addWidget(b);
        group.addButton(a);
        group.addButton(b);
        QVERIFY(group.allowAllUp());
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));

        QTest::mouseClick(a, Qt::LeftButton);
        QVERIFY(a->isChecked());
        QTest::mouseClick(b, Qt::LeftButton);
        QVERIFY(b->isChecked());
        QVERIFY(!a->isChecked());
        // Clicking the pressed button again must leave both up, not bring the other one back down.
        QTest::mouseClick(b, Qt::LeftButton);
        QVERIFY(!a->isChecked() && !b->isChecked());
    }

    void switchOfOneButton()
    {
        QToolButton button;
        lv::ToolButtonGroup group(&button, true);
        group.addButton(&button);
        // A group of one starts pressed here, so the first click must release it and the second
        // press it again.
        button.setChecked(true);
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        QTest::mouseClick(&button, Qt::LeftButton);
        QVERIFY(!button.isChecked());
        QTest::mouseClick(&button, Qt::LeftButton);
        QVERIFY(button.isChecked());
    }
};

QTEST_MAIN(TestToolButtonGroup)
#include "tst_toolbuttongroup.moc"
