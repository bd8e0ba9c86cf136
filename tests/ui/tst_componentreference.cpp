/*
 * Checks that lv::findForm and lv::findComponent look up windows and their children by object
 * name, not by class name. Each test creates an application, names a window, hands it over with
 * adopt(), does its lookups and ends with destroyForms().
 */
#include "ui/Application.h"
#include "ui/ComponentReference.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

// A window class named after the program's rule: "T" and the window's name.
class TProbefrm : public QWidget
{
    Q_OBJECT
};

class TestComponentReference : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windowsAndComponentsAreFoundByTheirObjectNames()
    {
        lv::Application app;
        auto* window = new TProbefrm;
        window->setObjectName(QStringLiteral("Probefrm"));
        auto* timer = new QTimer(window);
        timer->setObjectName(QStringLiteral("Timer1"));
        app.adopt(window);
        QCOMPARE(lv::findForm(QStringLiteral("Probefrm")), window);
        // The part before the dot names the window, the part after it the component inside.
        QCOMPARE(lv::findComponent(QStringLiteral("Probefrm.Timer1")), timer);
        QCOMPARE(lv::findComponent(QStringLiteral("Probefrm.Timer2")), nullptr);
        // A missing component name gives null, not the window itself.
        QCOMPARE(lv::findComponent(QStringLiteral("Probefrm.")), nullptr);
        app.destroyForms();
    }

    void aClassNameIsNoWindowName()
    {
        // The window's name is its object name; its class's name finds nothing.
        lv::Application app;
        auto* window = new TProbefrm;
        window->setObjectName(QStringLiteral("Other"));
        app.adopt(window);
        QCOMPARE(lv::findForm(QStringLiteral("Probefrm")), nullptr);
        QCOMPARE(lv::findForm(QStringLiteral("TProbefrm")), nullptr);
        // An empty name must not match anything.
        QCOMPARE(lv::findForm(QString()), nullptr);
        app.destroyForms();
    }
};

QTEST_MAIN(TestComponentReference)
#include "tst_componentreference.moc"
