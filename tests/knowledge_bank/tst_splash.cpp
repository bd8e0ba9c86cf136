/*
 * Checks a splash form that doubles as an about box, first as a plain object and then as a running
 * modal dialog. The layout tests build the form on the stack and compare its window flags, panel
 * and label geometry, fonts, colours, stacking order and picture with fixed values. The about box
 * tests arm a callback through lvtest::whenModal and then call showAboutBox, so the clicks and
 * checks run while the dialog is up. What the callback saw is kept in locals and compared after
 * the call returns. Both kinds rely on an application object that is rebuilt around each test run.
 */
#include "knowledge_bank/splash.h"

#include "ui/Application.h"
#include "ui/Panel.h"

#include "ModalAnswer.h"

#include <QScreen>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// A control's position inside its parent's client area (inside the border).
QPoint clientPos(QWidget* control)
{
    // The parent's border is taken off so that expected positions stay independent of frame width.
    // With a contents rect starting at (2, 2), a child at (8, 8) gives (6, 6).
    return control->pos() - control->parentWidget()->contentsRect().topLeft();
}

} // namespace

// Qt Test pairs each slot with the one of the same name ending in _data and runs it once per row,
// so a failure is reported under the name of the panel or label.
class TestSplash : public QObject
{
    Q_OBJECT
    std::unique_ptr<lv::Application> m_app;

private Q_SLOTS:
    // Runs before every test function and every data row, so windows registered with one
    // application object cannot carry over into the next run.
    void init() { m_app = std::make_unique<lv::Application>(); }
    void cleanup() { m_app.reset(); }

    void window()
    {
        Tsplashfrm form;
        QCOMPARE(form.objectName(), QStringLiteral("splashfrm"));
        QVERIFY(!form.isVisible());
        QVERIFY(form.windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(form.size(), QSize(280, 205));
        QCOMPARE(form.font().pixelSize(), 11);
        QCOMPARE(form.font().family(), QStringLiteral("MS Sans Serif"));
        QVERIFY(!form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));

        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QRect screen = form.screen()->geometry();
        // QRect::center rounds down in whole pixels: a 280 by 205 window at the origin has its
        // centre at (139, 102). An exact match therefore needs the form placed with the same
        // rounding.
        QCOMPARE(form.frameGeometry().center(), screen.center());
    }

    void panels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<int>("inner");
        QTest::addColumn<int>("outer");
        // Panel1 has the same 280 by 205 size as the form and covers it entirely, so a click on
        // the form's bare background lands on Panel1. The bevel values are cast to int because
        // streamed values must match the declared column type.
        QTest::newRow("Panel1") << u"Panel1"_s << u"splashfrm"_s << QRect(0, 0, 280, 205) << int(lv::Panel::bvRaised)
                                << int(lv::Panel::bvRaised);
        QTest::newRow("Panel2") << u"Panel2"_s << u"Panel1"_s << QRect(6, 6, 70, 189) << int(lv::Panel::bvNone)
                                << int(lv::Panel::bvRaised);
        QTest::newRow("Panel3") << u"Panel3"_s << u"Panel1"_s << QRect(81, 6, 188, 25) << int(lv::Panel::bvNone)
                                << int(lv::Panel::bvRaised);
        QTest::newRow("Panel4") << u"Panel4"_s << u"Panel1"_s << QRect(81, 170, 188, 25) << int(lv::Panel::bvNone)
                                << int(lv::Panel::bvRaised);
    }
    void panels()
    {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, geometry);
        QFETCH(int, inner);
        QFETCH(int, outer);
        Tsplashfrm form;
        auto* panel = form.findChild<lv::Panel*>(name);
        QVERIFY(panel);
        QCOMPARE(panel->parentWidget()->objectName(), parent);
        // Panel1 sits directly on the form, so its plain position is used; the other panels are
        // measured inside Panel1's border.
        const QPoint pos = parent == QLatin1String("splashfrm") ? panel->pos() : clientPos(panel);
        QCOMPARE(QRect(pos, panel->size()), geometry);
        QCOMPARE(panel->borderStyle(), lv::Panel::bsSingle);
        QCOMPARE(int(panel->bevelInner()), inner);
        QCOMPARE(int(panel->bevelOuter()), outer);
    }

    void labels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("white");
        const QString verdana = QStringLiteral("Verdana");
        const QString sans = QStringLiteral("MS Sans Serif");
        const QString name = QStringLiteral("Lorvessa");
        const QString maker = QStringLiteral("Quendrel Software Development");
        const QString contact = QStringLiteral("Destek: Yardım menüsü");
        // Each text appears twice, a white label and a dark one shifted by a pixel, which gives an
        // engraved look. Label2 at (80, 80) is the white copy of Label1 at (81, 79).
        QTest::newRow("Label2") << u"Label2"_s << u"Panel1"_s << QPoint(80, 80) << verdana << 29 << name << true;
        QTest::newRow("Label1") << u"Label1"_s << u"Panel1"_s << QPoint(81, 79) << verdana << 29 << name << false;
        QTest::newRow("Label3") << u"Label3"_s << u"Panel1"_s << QPoint(80, 40) << verdana << 29 << u"My"_s << true;
        QTest::newRow("Label4") << u"Label4"_s << u"Panel1"_s << QPoint(81, 39) << verdana << 29 << u"My"_s << false;
        QTest::newRow("Label9") << u"Label9"_s << u"Panel1"_s << QPoint(192, 120) << verdana << 19 << u"v.1.2"_s
                                << true;
        QTest::newRow("Label10") << u"Label10"_s << u"Panel1"_s << QPoint(192, 119) << verdana << 19 << u"v.1.2"_s
                                 << false;
        QTest::newRow("Label5") << u"Label5"_s << u"Panel3"_s << QPoint(15, 3) << sans << 11 << maker << true;
        QTest::newRow("Label6") << u"Label6"_s << u"Panel3"_s << QPoint(16, 4) << sans << 11 << maker << false;
        QTest::newRow("Label7") << u"Label7"_s << u"Panel4"_s << QPoint(37, 3) << sans << 11 << contact << true;
        QTest::newRow("Label8") << u"Label8"_s << u"Panel4"_s << QPoint(38, 4) << sans << 11 << contact << false;
    }
    void labels()
    {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QPoint, pos);
        QFETCH(QString, family);
        QFETCH(int, pixels);
        QFETCH(QString, text);
        QFETCH(bool, white);
        Tsplashfrm form;
        auto* label = form.findChild<QLabel*>(name);
        QVERIFY(label);
        QCOMPARE(label->parentWidget()->objectName(), parent);
        QCOMPARE(clientPos(label), pos);
        QCOMPARE(label->text(), text);
        // QFont::family returns the requested name, not the font found for it, so this holds on
        // machines without Verdana or MS Sans Serif.
        QCOMPARE(label->font().family(), family);
        QCOMPARE(label->font().pixelSize(), pixels);
        // Sized to its text, and the text fits inside its panel with the fallback fonts.
        QCOMPARE(label->size(), label->sizeHint());
        QVERIFY2(label->parentWidget()->contentsRect().contains(label->geometry()),
                 qPrintable(QStringLiteral("%1 x %2").arg(label->width()).arg(label->height())));
        const QPalette pal = label->palette();
        // The white copy paints its own background in the button colour. The dark copy must stay
        // unfilled, or it would hide the white one beneath it.
        if (white) {
            QVERIFY(label->autoFillBackground());
            QCOMPARE(pal.color(QPalette::WindowText), QColor(Qt::white));
            QCOMPARE(pal.color(QPalette::Window), form.palette().color(QPalette::Button));
        } else {
            QVERIFY(!label->autoFillBackground());
            QCOMPARE(pal.color(QPalette::WindowText), form.palette().color(QPalette::WindowText));
        }
    }

    void stackingOrder()
    {
        Tsplashfrm form;
        QStringList order;
        // Qt keeps child widgets in stacking order, lowest first, so each white label must come
        // before its dark partner to be drawn underneath. Children that are not widgets have no
        // place in that order and are skipped.
        for (QObject* child : form.Panel1->children())
            if (child->isWidgetType())
                order << child->objectName();
        const QStringList expected = {u"Label2"_s,  u"Label1"_s, u"Label3"_s, u"Label4"_s, u"Label9"_s,
                                      u"Label10"_s, u"Panel2"_s, u"Panel3"_s, u"Panel4"_s};
        QCOMPARE(order, expected);
    }

    void picture()
    {
        const QImage picture = splashPicture();
        QCOMPARE(picture.size(), QSize(167, 396));
        QVERIFY(!picture.isGrayscale());
        Tsplashfrm form;
        QCOMPARE(form.Image1->parentWidget(), form.Panel2);
        // The image fills what the bevel leaves of Panel2: 70 by 189 becomes 64 by 183, six pixels
        // less each way.
        QCOMPARE(form.Image1->geometry(), form.Panel2->alignRect());
        QCOMPARE(form.Image1->size(), QSize(64, 183));
        QVERIFY(form.Image1->hasScaledContents());
        // The pixmap keeps its full 167 by 396 size and is scaled when drawn, without keeping its
        // proportions: 167/396 is about 0.42, 64/183 about 0.35.
        QCOMPARE(form.Image1->pixmap().size(), QSize(167, 396));
    }

    // Clicks twelve spots on labels, panels and the image, which must leave the box open, then a
    // bare point of Panel1, which must close it. The point (150, 150) lies right of Panel2, which
    // ends at x 76, and above Panel4, which starts at y 170.
    void aboutBoxClosesOnlyOnBackground()
    {
        QWidget mainWindow;
        mainWindow.setObjectName(QStringLiteral("Form3"));
        mainWindow.resize(640, 484);
        mainWindow.show();

        QStringList stayedOpenAfter;
        bool mainBlocked = false;
        QPointer<Tsplashfrm> shown;
        // Armed before showAboutBox, which does not return until the dialog ends. An unexpected
        // modal window is closed so the test can go on and fail on the count instead of hanging.
        lvtest::whenModal([&](QWidget* modal) {
            auto* form = qobject_cast<Tsplashfrm*>(modal);
            if (!form) {
                modal->close();
                return;
            }
            shown = form;
            mainBlocked = !mainWindow.isEnabled() || QApplication::activeModalWidget() == form;
            const QList<QWidget*> targets = {form->Label1, form->Label2,  form->Label3, form->Label4,
                                             form->Label9, form->Label10, form->Image1, form->Panel2,
                                             form->Panel3, form->Label5,  form->Panel4, form->Label8};
            for (QWidget* target : targets) {
                const QPoint at = target->mapTo(form, target->rect().center());
                // The click goes to the native window, so Qt picks the widget under the point as
                // it would for a real mouse. That is why the target's centre is first mapped to
                // form coordinates.
                QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, at);
                if (form->isVisible())
                    stayedOpenAfter << target->objectName();
            }
            // The bare background between the picture and the texts.
            QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, form->Panel1->mapTo(form, QPoint(150, 150)));
        });
        showAboutBox();

        // One entry per target; had the form closed early, the later targets would not be counted.
        QCOMPARE(stayedOpenAfter.size(), 12);
        QVERIFY(mainBlocked);
        // Freed once the modal display ends, and the owner no longer lists it.
        QVERIFY(shown.isNull());
        QCOMPARE(splashfrm, nullptr);
        QVERIFY(m_app->ownedWindows().isEmpty());
    }

    void aboutBoxIsFreshAndCentredEachTime()
    {
        QList<QPoint> centres;
        QList<QPointer<QWidget>> forms;
        for (int i = 0; i < 2; ++i) {
            lvtest::whenModal([&](QWidget* modal) {
                auto* form = qobject_cast<Tsplashfrm*>(modal);
                QVERIFY(form);
                QCOMPARE(splashfrm, form);
                // The position is read while the form is still shown, since the form is gone by
                // the time the centres are compared.
                centres << form->frameGeometry().center();
                forms << form;
                form->Panel1Click(form->Panel1);
            });
            showAboutBox();
        }
        // Guards the indexing below: a pass that recorded no form ends the test here. Both
        // pointers being null then shows that each form was destroyed, not merely hidden for
        // reuse.
        QCOMPARE(forms.size(), 2);
        QVERIFY(forms[0].isNull() && forms[1].isNull());
        const QPoint screenCentre = QGuiApplication::primaryScreen()->geometry().center();
        QCOMPARE(centres[0], screenCentre);
        QCOMPARE(centres[1], screenCentre);
    }
};

// Supplies main and creates the Qt application before any slot runs. The moc output is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestSplash)
#include "tst_splash.moc"
