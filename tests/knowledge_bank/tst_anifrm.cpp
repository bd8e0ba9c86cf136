/*
 * Exercises a small fixed-size dialog that shows a wait message beside a running animation. Most
 * tests build the form on the stack and read its properties directly, without an application
 * object of the program's own kind. The last one goes through the program's creation list instead,
 * so it also covers the global pointer anifrm, which is set once the window is created and null
 * again after the application destroys its windows.
 */
#include "app/CreationList.h"
#include "knowledge_bank/anifrmu.h"

#include "ui/Animate.h"
#include "ui/Application.h"
#include "ui/Panel.h"

#include <QPointer>
#include <QScreen>
#include <QTest>

namespace {

// A control's position inside its parent's client area (inside the border).
QPoint clientPos(QWidget* control)
{
    // pos() counts from the parent's outer corner, border included, so the border's width has to
    // come off. With a border 3 pixels wide, a control at (11, 35) is reported at (8, 32).
    return control->pos() - control->parentWidget()->contentsRect().topLeft();
}

} // namespace

class TestAnifrm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void window()
    {
        Tanifrm form;
        QCOMPARE(form.objectName(), QStringLiteral("anifrm"));
        QCOMPARE(form.windowTitle(), QStringLiteral("Tolvane v1.1"));
        QVERIFY(!form.isVisible());
        QCOMPARE(form.size(), QSize(182, 61));
        QCOMPARE(form.minimumSize(), QSize(182, 61));
        QCOMPARE(form.maximumSize(), QSize(182, 61));
        const Qt::WindowFlags flags = form.windowFlags();
        // The type is compared as a whole value under its mask, because Qt's window types share
        // bits: a single flag test for Dialog would accept Drawer as well.
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(form.backgroundRole(), QPalette::Button);
        QCOMPARE(form.font().family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(form.font().pixelSize(), 11);
    }

    void controls()
    {
        Tanifrm form;
        auto* panel = form.findChild<lv::Panel*>(QStringLiteral("Panel1"));
        QVERIFY(panel);
        QCOMPARE(panel->parentWidget(), &form);
        QCOMPARE(panel->geometry(), QRect(0, 0, 182, 61));
        QCOMPARE(panel->bevelInner(), lv::Panel::bvRaised);
        QCOMPARE(panel->bevelOuter(), lv::Panel::bvRaised);
        QCOMPARE(panel->borderStyle(), lv::Panel::bsSingle);

        QCOMPARE(form.Label1->parentWidget(), panel);
        QCOMPARE(clientPos(form.Label1), QPoint(8, 32));
        QCOMPARE(form.Label1->text(), QStringLiteral("Lütfen Bekleyiniz !"));
        QCOMPARE(form.Label1->font(), form.font());
        // Sized to its text, which fits beside the animation.
        QCOMPARE(form.Label1->size(), form.Label1->sizeHint());
        // Both controls have the same parent, so their geometries can be compared directly.
        // right() is the last pixel column inside the label, so a strict comparison rules out any
        // overlap.
        QVERIFY(form.Label1->geometry().right() < form.Animate1->geometry().left());

        QCOMPARE(form.Animate1->parentWidget(), panel);
        QCOMPARE(clientPos(form.Animate1), QPoint(122, 5));
        QCOMPARE(form.Animate1->size(), QSize(48, 45));
        QCOMPARE(form.Animate1->commonAvi(), lv::Animate::aviFindComputer);
        QVERIFY(form.Animate1->active());
        QCOMPARE(form.Animate1->startFrame(), 1);
        QCOMPARE(form.Animate1->stopFrame(), 8);
        QVERIFY(form.Animate1->center());
        QVERIFY(form.Animate1->transparent());
        QVERIFY(form.Animate1->autoSize());
    }

    void centredWheneverShown()
    {
        Tanifrm form;
        // The same form is moved off centre and shown twice, so centring it on the first show
        // alone would fail the second pass.
        for (const QPoint& at : {QPoint(312, 224), QPoint(0, 0)}) {
            form.move(at);
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            QCOMPARE(form.frameGeometry().center(), form.screen()->geometry().center());
            form.hide();
        }
    }

    void animationRunsWhileHidden()
    {
        Tanifrm form;
        const int first = form.Animate1->currentFrame();
        QVERIFY(first >= 1 && first <= 8);
        // Waits for any change rather than for a set time, since the frames repeat within 1 to 8
        // and a fixed wait could end on the starting frame again.
        QVERIFY(QTest::qWaitFor([&]() { return form.Animate1->currentFrame() != first; }, 10000));
        QVERIFY(!form.isVisible());
    }

    void createdHiddenAsTheLastWindow()
    {
        const CreationList& list = creationList();
        QCOMPARE(QLatin1String(list.back().name), QLatin1String("anifrm"));
        QCOMPARE(QLatin1String(list.front().name), QLatin1String("Form3"));

        // A QPointer turns null when its object is deleted, so it can still be asked after the
        // application is gone.
        QPointer<Tanifrm> created;
        {
            lv::Application app;
            // Any first window takes the main window's place.
            app.createForm([]() -> QWidget* { return new QWidget; });
            list.back().create(app);
            QVERIFY(anifrm);
            created = anifrm;
            QVERIFY(!anifrm->isVisible());
            QCOMPARE(app.ownedWindows().last(), anifrm);
            QVERIFY(app.mainForm() != anifrm);
            app.destroyForms();
        }
        // Freed with the application's windows.
        QVERIFY(created.isNull());
        // Checked apart from the QPointer, because a plain pointer keeps its old value when its
        // object is deleted unless something clears it.
        QCOMPARE(anifrm, nullptr);
    }
};

QTEST_MAIN(TestAnifrm)
#include "tst_anifrm.moc"
