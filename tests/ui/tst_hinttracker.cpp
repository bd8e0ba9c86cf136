#include "ui/HintTracker.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

class TestHintTracker : public QObject
{
    Q_OBJECT

    static void enter(QWidget* w)
    {
        QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(w, &event);
    }

private Q_SLOTS:
    void hintOfTheWidgetOrItsParent()
    {
        QWidget window;
        auto* page = new QWidget(&window);
        page->setToolTip(QStringLiteral("Bilgi Bankası"));
        auto* inner = new QLabel(page);
        auto* button = new QLabel(&window);
        button->setToolTip(QStringLiteral("Çık"));
        auto* bare = new QLabel(&window);

        auto* tracker = lv::HintTracker::instance();
        QCOMPARE(lv::HintTracker::instance(), tracker);
        QSignalSpy changes(tracker, &lv::HintTracker::hintChanged);
        enter(button);
        QCOMPARE(tracker->hint(), QStringLiteral("Çık"));
        enter(inner);
        QCOMPARE(tracker->hint(), QStringLiteral("Bilgi Bankası"));
        enter(page); // the same text: no new event
        enter(bare);
        QCOMPARE(tracker->hint(), QString());
        QCOMPARE(changes.size(), 3);
        QCOMPARE(changes.at(1).at(0).toString(), QStringLiteral("Bilgi Bankası"));
    }
};

QTEST_MAIN(TestHintTracker)
#include "tst_hinttracker.moc"
