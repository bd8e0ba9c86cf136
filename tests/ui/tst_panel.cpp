/*
 * Checks where a panel's border and bevels lie and which clicks it reports. One test compares
 * contentsRect() and alignRect() as the border and inner bevel are switched on. The other clicks
 * one window point per data row and counts clicked signals.
 */
#include "ui/Panel.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

class TestPanel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void borderLiesOutsideClientArea()
    {
        lv::Panel panel;
        panel.resize(70, 189);
        QCOMPARE(panel.contentsRect(), QRect(0, 0, 70, 189));
        QCOMPARE(panel.alignRect(), QRect(1, 1, 68, 187));
        panel.setBorderStyle(lv::Panel::bsSingle);
        // The border takes two pixels a side, so 70 becomes 66; the outer bevel takes one more,
        // leaving 64 to align in.
        QCOMPARE(panel.contentsRect(), QRect(2, 2, 66, 185));
        QCOMPARE(panel.alignRect(), QRect(3, 3, 64, 183));
        panel.setBevelInner(lv::Panel::bvRaised);
        QCOMPARE(panel.alignRect(), QRect(4, 4, 62, 181));
    }

    void clickOnlyOnBareBackground_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("clicks");
        QTest::newRow("background") << QPoint(100, 60) << 1;
        QTest::newRow("bevel") << QPoint(2, 40) << 1;
        QTest::newRow("border") << QPoint(0, 40) << 0;
        QTest::newRow("label") << QPoint(25, 25) << 0;
        QTest::newRow("inner panel") << QPoint(125, 85) << 0;
        QTest::newRow("label in inner panel") << QPoint(113, 83) << 0;
    }
    void clickOnlyOnBareBackground()
    {
        QFETCH(QPoint, at);
        QFETCH(int, clicks);
        lv::Panel outer;
        outer.setBorderStyle(lv::Panel::bsSingle);
        outer.resize(200, 120);
        auto* label = new QLabel(QStringLiteral("Label"), &outer);
        label->setGeometry(20, 20, 40, 15);
        auto* inner = new lv::Panel(&outer);
        inner->setGeometry(100, 70, 60, 30);
        auto* innerLabel = new QLabel(QStringLiteral("x"), inner);
        innerLabel->setGeometry(10, 10, 20, 12);
        QSignalSpy outerClicks(&outer, &lv::Panel::clicked);
        outer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&outer));

        // The click goes to the window, not to the panel, so that Qt itself picks the child under
        // the point; sent to the panel directly, it would bypass the labels.
        QTest::mouseClick(outer.window()->windowHandle(), Qt::LeftButton, {}, at);
        QCOMPARE(outerClicks.count(), clicks);
    }
};

QTEST_MAIN(TestPanel)
#include "tst_panel.moc"
