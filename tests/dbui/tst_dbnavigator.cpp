#include "dbui/DBNavigator.h"
#include "ui/SpeedButton.h"

#include <QTest>

class TestDBNavigator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tenButtonsWithTheirHints()
    {
        lv::DBNavigator navigator;
        navigator.setFlat(true);
        navigator.resize(634, 28);
        navigator.show();
        QVERIFY(QTest::qWaitForWindowExposed(&navigator));
        const QStringList hints = {QStringLiteral("İlk"),    QStringLiteral("Önceki"), QStringLiteral("Sonraki"),
                                   QStringLiteral("Son"),    QStringLiteral("Yeni"),   QStringLiteral("Sil"),
                                   QStringLiteral("Düzelt"), QStringLiteral("Kaydet"), QStringLiteral("Vazgeç"),
                                   QStringLiteral("Tazele")};
        int x = 0;
        for (int i = 0; i < lv::DBNavigator::buttonCount; ++i) {
            auto* b = navigator.button(lv::DBNavigator::Button(i));
            QCOMPARE(b->toolTip(), hints[i]);
            QVERIFY(b->isFlat());
            QCOMPARE(b->focusPolicy(), Qt::NoFocus);
            QCOMPARE(b->geometry().left(), x);
            QCOMPARE(b->height(), 28);
            x = b->geometry().right() + 1;
        }
        QCOMPARE(x, 634);
        QVERIFY(navigator.confirmDelete());
        QCOMPARE(navigator.dataSource(), nullptr);
    }
};

QTEST_MAIN(TestDBNavigator)
#include "tst_dbnavigator.moc"
