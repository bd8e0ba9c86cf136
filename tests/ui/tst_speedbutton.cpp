/*
 * Checks a flat button that leaves the keyboard focus alone, stays down only as part of a group,
 * and takes its pictures from a strip. The mouse tests show a real window first and then click the
 * buttons directly. The glyph test needs no window: it reads the pictures back from the button's
 * icon and samples one pixel of each.
 */
#include "ui/SpeedButton.h"

#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

class TestSpeedButton : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void neverTakesTheFocus()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* edit = new QLineEdit(&window);
        auto* button = new lv::SpeedButton(&window);
        layout->addWidget(edit);
        layout->addWidget(button);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        // focusWidget() is null while no window of the application is active, so the test waits
        // for activation before giving the edit the focus.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        QSignalSpy clicks(button, &QAbstractButton::clicked);
        QTest::mouseClick(button, Qt::LeftButton);
        // Proves that the click arrived; a missed click would leave the focus unchanged too.
        QCOMPARE(clicks.size(), 1);
        QCOMPARE(QApplication::focusWidget(), edit);
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        QVERIFY(button->isFlat());
    }

    void withoutGroupItSpringsBack()
    {
        lv::SpeedButton button;
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        QTest::mouseClick(&button, Qt::LeftButton);
        QVERIFY(!button.isChecked());
        // With no group index set, the button is not even checkable, so a click has no state to
        // leave behind.
        QVERIFY(!button.isCheckable());
    }

    void groupedButtons_data()
    {
        QTest::addColumn<bool>("allowAllUp");
        // Tells whether b is still down after being clicked twice: the second click releases it
        // only when the group may have all its buttons up.
        QTest::addColumn<bool>("downAfterSecondClick");
        QTest::newRow("all up allowed") << true << false;
        QTest::newRow("one stays down") << false << true;
    }

    void groupedButtons()
    {
        QFETCH(bool, allowAllUp);
        QFETCH(bool, downAfterSecondClick);
        QWidget parent;
        auto* a = new lv::SpeedButton(&parent);
        auto* b = new lv::SpeedButton(&parent);
        auto* other = new lv::SpeedButton(&parent);
        a->setGeometry(0, 0, 23, 22);
        b->setGeometry(30, 0, 23, 22);
        other->setGeometry(60, 0, 23, 22);
        for (auto* button : {a, b}) {
            button->setGroupIndex(1);
            button->setAllowAllUp(allowAllUp);
        }
        other->setGroupIndex(2);
        other->setAllowAllUp(true);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));

        // The handler sees the new state.
        QList<bool> seen;
        connect(a, &QAbstractButton::clicked, a, [&]() { seen << a->isChecked(); });
        // Pressed first so that group 2 already has a button down when a in group 1 is clicked.
        QTest::mouseClick(other, Qt::LeftButton);
        QTest::mouseClick(a, Qt::LeftButton);
        QVERIFY(a->isChecked());
        QVERIFY(other->isChecked()); // another group is left alone
        QTest::mouseClick(b, Qt::LeftButton);
        QVERIFY(b->isChecked());
        QVERIFY(!a->isChecked());
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(b->isChecked(), downAfterSecondClick);
        // One entry, and it is true: a was clicked once and was already checked when the handler
        // ran. Its release by the click on b sends no clicked signal from a.
        QCOMPARE(seen, QList<bool>{true});

        // Setting a button down from code releases the others of its group.
        a->setChecked(true);
        QVERIFY(!b->isChecked());
    }

    void glyphWithDisabledPicture()
    {
        QPixmap glyph(32, 16);
        glyph.fill(Qt::red);
        {
            QPainter p(&glyph);
            p.fillRect(16, 0, 16, 16, Qt::gray);
        }
        lv::SpeedButton button;
        button.setGlyph(glyph, 2);
        QCOMPARE(button.numGlyphs(), 2);
        // The strip is divided by the number of glyphs: 32 / 2 gives 16 pixels a picture.
        QCOMPARE(button.iconSize(), QSize(16, 16));
        const QImage normal = button.icon().pixmap(QSize(16, 16), QIcon::Normal).toImage();
        const QImage disabled = button.icon().pixmap(QSize(16, 16), QIcon::Disabled).toImage();
        QCOMPARE(QColor(normal.pixel(8, 8)), QColor(Qt::red));
        // Pixel (8, 8) of the disabled picture is x = 16 + 8 = 24 in the strip, inside the gray
        // half.
        QCOMPARE(QColor(disabled.pixel(8, 8)), QColor(Qt::gray));

        QPixmap single(18, 18);
        single.fill(Qt::blue);
        // A second glyph has to replace the first completely, icon size included.
        button.setGlyph(single, 1);
        QCOMPARE(button.iconSize(), QSize(18, 18));
        QCOMPARE(QColor(button.icon().pixmap(QSize(18, 18)).toImage().pixel(9, 9)), QColor(Qt::blue));
    }
};

QTEST_MAIN(TestSpeedButton)
#include "tst_speedbutton.moc"
