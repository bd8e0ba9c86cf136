/*
 * Checks, in two Qt Test cases that each build their own bar, how the status bar lays out its
 * panels and how it stores their texts. Panel indexes count from 0 in the order of the addPanel
 * calls.
 */
#include "ui/StatusBar.h"

#include <QLabel>
#include <QTest>

class TestStatusBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void panelsLeftToRightLastOneToTheEnd()
    {
        lv::StatusBar bar;
        bar.setSizeGripEnabled(false);
        QCOMPARE(bar.addPanel(420, Qt::AlignCenter), 0);
        QCOMPARE(bar.addPanel(50), 1);
        bar.resize(640, 19);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QCOMPARE(bar.panelCount(), 2);
        QCOMPARE(bar.panel(0)->width(), 420);
        QCOMPARE(bar.panel(0)->alignment(), Qt::AlignCenter);
        QVERIFY(bar.panel(1)->geometry().left() > bar.panel(0)->geometry().right());
        QVERIFY(bar.panel(1)->geometry().right() >= 630);
        // The last panel must grow with the bar while panel 0 keeps its 420 pixels. The new layout
        // may arrive with later events, hence the retrying check.
        bar.resize(800, 19);
        QTRY_VERIFY(bar.panel(1)->geometry().right() >= 790);
        QCOMPARE(bar.panel(0)->width(), 420);
    }

    void panelTexts()
    {
        lv::StatusBar bar;
        bar.addPanel(420);
        bar.addPanel(50);
        QCOMPARE(bar.panelText(0), QString());
        bar.setPanelText(1, QStringLiteral("18.12.2026 12:00:00"));
        // Index 5 is past both panels, so this write must change nothing and the read below must
        // give an empty string.
        bar.setPanelText(5, QStringLiteral("ignored"));
        QCOMPARE(bar.panelText(1), QStringLiteral("18.12.2026 12:00:00"));
        QCOMPARE(bar.panelText(5), QString());
        // A hint is text, never markup.
        bar.setPanelText(0, QStringLiteral("<b>Çık</b>"));
        QCOMPARE(bar.panel(0)->textFormat(), Qt::PlainText);
    }
};

QTEST_MAIN(TestStatusBar)
#include "tst_statusbar.moc"
