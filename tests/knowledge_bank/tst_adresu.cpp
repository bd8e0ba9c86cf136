/*
 * Runs the main window TForm3 through its state after creation and its answers to clicks, keys and
 * drags. One window over one temporary bank is opened on first use by form() and then shared, so
 * control passes through it in the order the slots are declared. A test that moves the splitter,
 * switches a page or presses a button therefore puts the start state back for the tests behind it.
 * The close commands hide the window and show it again for the next row. The application object's
 * test then drops the shared window, since it creates a main window of its own in the global
 * Form3.
 */
#include "BankFixture.h"
#include "MainWindow.h"

#include "knowledge_bank/AdresU.h"
#include "knowledge_bank/splash.h"

#include "ModalAnswer.h"
#include "Painted.h"

#include "ui/Application.h"
#include "ui/ComboBox.h"
#include "ui/CommonDialogs.h"
#include "ui/FindDialog.h"
#include "ui/ImageList.h"
#include "ui/Panel.h"
#include "ui/ToolButtonGroup.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSignalSpy>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

// A control's place inside its panel's client area, as the layout gives it.
static QRect clientGeometry(const QWidget* w)
{
    // A widget's geometry counts from its parent's outer corner, frame included, while the
    // expected numbers count from inside the frame. If the contents begin at (2, 2), a control at
    // (4, 4) comes out as (2, 2).
    return w->geometry().translated(-w->parentWidget()->contentsRect().topLeft());
}

// Qt Test makes one object of this class and calls its private slots in order, so the members
// outlive a single test. A slot ending in _data supplies the rows for the slot of the same name.
class TestAdresU : public QObject
{
    Q_OBJECT

    // The window opens its data sets as it is created.
    std::unique_ptr<lvtest::Bank> m_bank = std::make_unique<lvtest::Bank>();
    // Must stay below m_bank: members are built in order and destroyed in reverse, so the bank
    // exists before the window opens its data sets and is still there when the window goes.
    lvfixture::MainWindow m_form;

    // Tests get the window through here and not from m_form, so any one of them can also be run
    // alone.
    TForm3* form()
    {
        // Exposed is enough for sizes and painting. Tests that need the keyboard activate the
        // window themselves.
        if (!m_form)
            m_form.open(lvfixture::MainWindow::Wait::Exposed);
        return m_form.get();
    }

    static bool endsTheLoop(const std::function<void()>& action) { return lvtest::endsTheLoop(action, 5000); }

private Q_SLOTS:
    void windowProperties()
    {
        auto* f = form();
        QCOMPARE(f->objectName(), QStringLiteral("Form3"));
        QCOMPARE(f->windowTitle(), QStringLiteral("My Lorvessa v.1.2"));
        QVERIFY(f->isVisible());
        // The frame geometry includes the window's decoration, so this is the outer size and not
        // that of the client area.
        QCOMPARE(f->frameGeometry().size(), QSize(640, 484));
        const QRect area = f->screen()->geometry();
        // One pixel of slack covers whole-number halving. On a screen 1367 wide, a 640 wide frame
        // placed at 363 ends at 1002 and has its centre at 682, while the screen's centre is 683.
        QVERIFY(qAbs(f->frameGeometry().center().x() - area.center().x()) <= 1);
        QVERIFY(qAbs(f->frameGeometry().center().y() - area.center().y()) <= 1);
        // QMainWindow creates an empty menu bar or status bar when asked for one it lacks, so a
        // null check would prove nothing. Comparing the pointers shows that the form's own bars
        // were installed.
        QCOMPARE(f->menuBar(), f->MainMenu1);
        QCOMPARE(f->statusBar(), f->StatusBar2);
        QCOMPARE(f->StatusBar2->panelCount(), 2);
        QCOMPARE(f->StatusBar2->panelWidth(0), 420);
        QCOMPARE(f->StatusBar2->panelText(0), QString());
        QCOMPARE(f->CoolBar1->height(), 50);
        QCOMPARE(f->StatusBar2->height(), 19);
    }

    // A label's size hint grows with its text, which could widen the status bar and with it the
    // window. The test therefore writes long texts into the clock's panel and measures the frame
    // again after each.
    void outerSizeStaysWhateverTheClockShows()
    {
        auto* f = form();
        const QRect area = f->screen()->geometry();
        // The panel may still be empty just after creation. The timer's interval is 1000 ms, so
        // 3000 leaves room for more than one tick.
        QTRY_VERIFY_WITH_TIMEOUT(!f->StatusBar2->panelText(1).isEmpty(), 3000);
        // Lets the layout requests caused by the new text run first; a size read before that would
        // be the old one and prove nothing.
        QApplication::processEvents();
        QCOMPARE(f->frameGeometry().size(), QSize(640, 484));
        // The longest names a date may carry, in Turkish and in English.
        for (const QString& shown : {QStringLiteral("30 Ağustos 2026, Cumartesi   23:59:59"),
                                     QStringLiteral("29 September 2027, Wednesday   23:59:59")}) {
            f->StatusBar2->setPanelText(1, shown);
            QApplication::processEvents();
            QCOMPARE(f->frameGeometry().size(), QSize(640, 484));
            QVERIFY(qAbs(f->frameGeometry().center().x() - area.center().x()) <= 1);
            // Cut off at the bar's end: the panel shows the text's beginning and
            // its ink runs on to the panel's edge.
            QLabel* panel = f->StatusBar2->panel(1);
            // right() is the last column inside the rectangle, so it has to be smaller than the
            // width: in a bar 640 wide, 639 is the last value that passes.
            QVERIFY(panel->geometry().right() < f->StatusBar2->width());
            const QRect inner = panel->contentsRect();
            const QRect ink = lvtest::inkBox(lvtest::grabbed(panel), inner);
            // Ink close to the left edge rules out a centred or right-aligned text, which would
            // lose its beginning when cut.
            QVERIFY2(ink.left() - inner.left() <= 2, qPrintable(QString::number(ink.left())));
            // The few pixels allowed here cover a gap between two letters falling on the edge.
            // With an inner right edge of 200, ink ending at 197 passes and ink ending at 196
            // fails.
            QVERIFY2(inner.right() - ink.right() <= 3, qPrintable(QString::number(ink.right())));
        }
    }

    void layoutTextsOfTheBoxes()
    {
        // What the boxes show when the creation handler stops before filling them.
        QMainWindow window;
        // The layout is applied to a plain QMainWindow, so no code of TForm3 runs and the values
        // are those of the layout alone. fontBoxes checks the same boxes after the window's
        // creation has filled them.
        Ui::TForm3 layout;
        layout.setupUi(&window);
        QCOMPARE(layout.ComboBox1->text(), QStringLiteral("ComboBox1"));
        QCOMPARE(layout.ComboBox2->text(), QStringLiteral("ComboBox2"));
        QCOMPARE(layout.ComboBox1->count(), 0);
        QCOMPARE(layout.ComboBox2->count(), 0);
        QVERIFY(layout.DBRichEdit1->hideSelection());
    }

    void fileMenuDrawsItsSeparator()
    {
        auto* f = form();
        // popup() returns at once, where exec() would block until the menu closed and leave
        // nothing to measure.
        f->Dosya1->popup(f->mapToGlobal(QPoint(0, f->MainMenu1->height())));
        QVERIFY(QTest::qWaitForWindowExposed(f->Dosya1));
        const QRect line = f->Dosya1->actionGeometry(f->N1);
        const QRect entry = f->Dosya1->actionGeometry(f->k1);
        QVERIFY(line.height() > 0);
        // bottom() is the entry's last row, so a separator directly below passes: an entry in rows
        // 4 to 25 is followed by a line starting at 26.
        QVERIFY(line.top() >= entry.bottom());
        // The separator's row holds a line of another colour than the menu's ground.
        const QImage menu = lvtest::grabbed(f->Dosya1);
        // The ground colour is taken from the top row of the separator's area, near its left end.
        // The loop then walks down the middle column and counts the pixels that differ from it.
        const QColor ground(menu.pixel(line.left() + 2, line.top()));
        int drawn = 0;
        for (int y = line.top(); y <= line.bottom(); ++y)
            if (QColor(menu.pixel(line.center().x(), y)) != ground)
                ++drawn;
        // Closed before the last check, because a failing QVERIFY leaves the function at once and
        // would leave the popup open over the following tests.
        f->Dosya1->close();
        QVERIFY(drawn > 0);
    }

    void notesPageShownWithoutTabs()
    {
        auto* f = form();
        QCOMPARE(f->PageControl1->count(), 4);
        QCOMPARE(f->PageControl1->currentWidget(), f->TabSheet2);
        QVERIFY(f->TabSheet2->isVisible());
        // The bar and its tabs are checked separately: hiding the bar does not change the tabs'
        // own visible flags, and hidden tabs alone need not hide the bar.
        QVERIFY(!f->PageControl1->tabBar()->isVisible());
        for (int i = 0; i < f->PageControl1->count(); ++i)
            QVERIFY(!f->PageControl1->isTabVisible(i));
        QCOMPARE(f->PageControl2->currentWidget(), f->TabSheet6);
        // The trailing spaces belong to the title and widen the tab. They count in the comparison:
        // 6 characters and 21 spaces here, 6 and 19 on the next tab.
        QCOMPARE(f->PageControl2->tabText(0), QStringLiteral("&Liste") + QString(21, QLatin1Char(' ')));
        QCOMPARE(f->PageControl2->tabText(1), QStringLiteral("&Sorgu") + QString(19, QLatin1Char(' ')));
        QCOMPARE(f->TabSheet6->toolTip(), QStringLiteral("Bilgi Bankası"));
    }

    void menuEntries()
    {
        auto* f = form();
        // Menus and entries are written as object name, colon, text, so one comparison covers both
        // the name and the caption. A separator has no caption and appears as "-", as in "N1:-".
        // The order of the entries counts too.
        const QList<std::pair<QString, QStringList>> menus = {
            {QStringLiteral("Dosya1:&Dosya"), {QStringLiteral("k1:Çık"), QStringLiteral("N1:-")}},
            {QStringLiteral("Grnm1:&Görünüm"), {QStringLiteral("pucu1:İpucu")}},
            {QStringLiteral("Sayfa1:&Sayfa"), {}},
            {QStringLiteral("Rapor1:&Rapor"),
             {QStringLiteral("KaytSE1:Kayıt Seç"), QStringLiteral("EtiketSe1:Etiket Seç")}},
            {QStringLiteral("Ara1:&Araç"),
             {QStringLiteral("MSWord1:MS Word"), QStringLiteral("MSExcel1:MS Excel"),
              QStringLiteral("InternetExplorer1:Internet Explorer"), QStringLiteral("WinAmp1:WinAmp"),
              QStringLiteral("HesapMakinesi1:Hesap Makinesi")}},
            {QStringLiteral("Yardm1:&Yardım"),
             {QStringLiteral("ProgramHakknda1:Program Hakkında"), QStringLiteral("YardmDosyas1:Yardım Dosyası")}},
        };
        const QList<QAction*> bar = f->MainMenu1->actions();
        QCOMPARE(bar.size(), menus.size());
        for (int i = 0; i < menus.size(); ++i) {
            QMenu* menu = bar[i]->menu();
            QVERIFY(menu);
            const QString expected = menus[i].first;
            QCOMPARE(menu->objectName() + QLatin1Char(':') + menu->title(), expected);
            QStringList entries;
            for (QAction* a : menu->actions())
                entries << a->objectName() + QLatin1Char(':') + (a->isSeparator() ? QStringLiteral("-") : a->text());
            QCOMPARE(entries, menus[i].second);
        }
        // The menu entry starts unchecked although ToolButton2, the button with the matching hint,
        // starts down, as buttonGroupsAtStart checks.
        QVERIFY(!f->pucu1->isChecked());
    }

    // The three lists run in parallel: position i in each describes the same control, so an added
    // button needs an entry in all of them. The image number -1 stands for a control without a
    // picture, and toolButtons does not compare it.
    void toolButtons_data()
    {
        QTest::addColumn<QString>("bar");
        QTest::addColumn<QStringList>("controls");
        QTest::addColumn<QStringList>("hints");
        QTest::addColumn<QList<int>>("images");
        QTest::newRow("ToolBar1") << QStringLiteral("ToolBar1")
                                  << QStringList{QStringLiteral("ToolButton1"),  QStringLiteral("ToolButton6"),
                                                 QStringLiteral("ToolButton2"),  QStringLiteral("ToolButton7"),
                                                 QStringLiteral("ToolButton4"),  QStringLiteral("ToolButton5"),
                                                 QStringLiteral("ToolButton10"), QStringLiteral("ToolButton11"),
                                                 QStringLiteral("ToolButton12"), QStringLiteral("ToolButton30"),
                                                 QStringLiteral("ToolButton28")}
                                  << QStringList{QStringLiteral("Çık"),
                                                 QString(),
                                                 QStringLiteral("İpuçları"),
                                                 QString(),
                                                 QStringLiteral("Bilgi Bankası"),
                                                 QStringLiteral("Web Adres Bankası"),
                                                 QStringLiteral("Sözlük"),
                                                 QStringLiteral("Çevirmen"),
                                                 QString(),
                                                 QStringLiteral("Program Hakkında"),
                                                 QStringLiteral("Yardım")}
                                  << QList<int>{0, -1, 1, -1, 18, 10, 11, 12, -1, 26, 9};
        // Panel1 is listed because it sits on the bar like a button. Its size is left to
        // notesPageArrangement.
        QTest::newRow("ToolBar2") << QStringLiteral("ToolBar2")
                                  << QStringList{QStringLiteral("ToolButton14"), QStringLiteral("ToolButton15"),
                                                 QStringLiteral("ToolButton16"), QStringLiteral("ToolButton21"),
                                                 QStringLiteral("Panel1")}
                                  << QStringList{QStringLiteral("Ms Word"), QStringLiteral("Ms Excel"),
                                                 QStringLiteral("Internet Explorer"), QStringLiteral("WinAmp"),
                                                 QString()}
                                  << QList<int>{14, 15, 16, 17, -1};
    }

    void toolButtons()
    {
        QFETCH(QString, bar);
        QFETCH(QStringList, controls);
        QFETCH(QStringList, hints);
        QFETCH(QList<int>, images);
        auto* f = form();
        auto* toolBar = f->findChild<QToolBar*>(bar);
        QVERIFY(toolBar);
        QStringList names;
        // The bar's actions give the order in which the controls stand on it, separators included.
        // A search by child objects would follow the order of creation instead.
        for (QAction* a : toolBar->actions())
            names << toolBar->widgetForAction(a)->objectName();
        QCOMPARE(names, controls);
        for (int i = 0; i < controls.size(); ++i) {
            auto* w = toolBar->findChild<QWidget*>(controls[i]);
            QCOMPARE(w->toolTip(), hints[i]);
            // Three kinds of control meet here: buttons, which get the full set of checks,
            // separators, which must be 8 wide, and Panel1, for which the hint alone is compared.
            if (auto* button = qobject_cast<QToolButton*>(w)) {
                QCOMPARE(button->size(), QSize(23, 22));
                QCOMPARE(button->property("imageIndex").toInt(), images[i]);
                QVERIFY(!button->icon().isNull());
                // Equal cache keys mean that the button's icon shares its contents with the list's
                // icon. A separate icon that merely looks the same would fail.
                QCOMPARE(button->icon().cacheKey(), f->ImageList1->icon(images[i]).cacheKey());
                QCOMPARE(button->focusPolicy(), Qt::NoFocus);
                QVERIFY(button->autoRaise());
            } else if (w->objectName() != QLatin1String("Panel1")) {
                QCOMPARE(w->width(), 8);
            }
        }
    }

    void enabledButtonsDrawTheirGlyphsInColour()
    {
        // Every enabled button with a picture, on the tool bars, the note's
        // tool bar and both side pages, paints it as an enabled button's.
        auto* f = form();
        // Widgets on a page that is not current are not visible and would be skipped below, so
        // both side pages are brought forward in turn. Buttons outside the side pages are simply
        // checked twice.
        for (QWidget* page : {static_cast<QWidget*>(f->TabSheet6), static_cast<QWidget*>(f->TabSheet7)}) {
            f->PageControl2->setCurrentWidget(page);
            QApplication::processEvents();
            for (QToolButton* button : f->findChildren<QToolButton*>()) {
                if (!button->isVisible() || !button->isEnabled() || button->icon().isNull())
                    continue;
                // The picture alone, centred in the button.
                const QString text = button->text();
                const Qt::ToolButtonStyle style = button->toolButtonStyle();
                // With a caption beside it the picture would not be in the middle, where the area
                // below looks for it. The style is put back right after the grab because later
                // tests share the button.
                button->setToolButtonStyle(Qt::ToolButtonIconOnly);
                const QImage image = lvtest::grabbed(button);
                button->setToolButtonStyle(style);
                button->setText(text);
                const QSize icon = button->iconSize().boundedTo(button->size());
                // Whole-number division gives the picture's corner: a 16 by 16 icon in a 23 by 22
                // button starts at (3, 3), since 7 / 2 is rounded down. The area handed to the
                // check is one pixel wider on each side, here 18 by 18 from (2, 2), which absorbs
                // that rounding.
                const QRect area(QPoint((image.width() - icon.width()) / 2, (image.height() - icon.height()) / 2),
                                 icon);
                QVERIFY2(!lvtest::paintedGreyed(image, area.adjusted(-1, -1, 1, 1)),
                         qPrintable(button->objectName() + QLatin1Char(' ') + button->toolTip()));
            }
        }
        // The window starts on this side page, and the tests after this one rely on it being in
        // front.
        f->PageControl2->setCurrentWidget(f->TabSheet6);
    }

    void theProgramsOwnIcon()
    {
        // The committed picture, compiled in, on the main window and the program.
        const QImage committed(QStringLiteral(LORVESSA_SOURCE_DIR "/resources/lorvessa.png"));
        // A file that could not be read gives a null image of size 0 by 0, so the test stops here
        // and not at a puzzling comparison further down.
        QCOMPARE(committed.size(), QSize(256, 256));
        QVERIFY(committed.hasAlphaChannel());
        // Asking for the picture's own size avoids scaling, which would change its pixels.
        const QImage shown = form()->windowIcon().pixmap(QSize(256, 256)).toImage();
        // Two images of different formats compare as unequal even when they look the same, and a
        // pixmap's format depends on the platform. Both sides are therefore brought to ARGB32
        // first.
        QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32), committed.convertToFormat(QImage::Format_ARGB32));
        QCOMPARE(TForm3::programIcon().pixmap(QSize(256, 256)).toImage().convertToFormat(QImage::Format_ARGB32),
                 committed.convertToFormat(QImage::Format_ARGB32));
    }

    void imageList()
    {
        auto* f = form();
        // The indexes run from 0 to 26, and 26 is in use: it is the image number of ToolButton30
        // in toolButtons_data.
        QCOMPARE(f->ImageList1->count(), 27);
        QCOMPARE(f->ImageList1->imageSize(), QSize(16, 16));
        // The size is taken in device-independent units, so a 32 by 32 pixmap with a pixel ratio
        // of 2 also counts as 16 by 16.
        for (int i = 0; i < 27; ++i)
            QCOMPARE(f->ImageList1->pixmap(i).deviceIndependentSize().toSize(), QSize(16, 16));
    }

    void buttonGroupsAtStart()
    {
        auto* f = form();
        QVERIFY(f->ToolButton4->isChecked());
        QVERIFY(f->ToolButton2->isChecked());
        // The group's own record is compared as well as the button's state, since the two are kept
        // in different objects.
        QCOMPARE(f->pageButtons()->checkedButton(), f->ToolButton4);
        for (auto* b : {f->ToolButton1, f->ToolButton30, f->ToolButton28, f->ToolButton14})
            QVERIFY(!b->isCheckable());

        // Exactly one page button stays down; the hint button may go up.
        QTest::mouseClick(f->ToolButton10, Qt::LeftButton);
        QCOMPARE(f->pageButtons()->checkedButton(), f->ToolButton10);
        QVERIFY(!f->ToolButton4->isChecked());
        // A second click on the button that is already down must not release it. The same second
        // click does release ToolButton2 further down, which is the difference between the two
        // kinds.
        QTest::mouseClick(f->ToolButton10, Qt::LeftButton);
        QVERIFY(f->ToolButton10->isChecked());
        // Goes back to the button that was down at the start, and so checks the group in the other
        // direction as well.
        QTest::mouseClick(f->ToolButton4, Qt::LeftButton);
        QCOMPARE(f->pageButtons()->checkedButton(), f->ToolButton4);
        QTest::mouseClick(f->ToolButton2, Qt::LeftButton);
        QVERIFY(!f->ToolButton2->isChecked());
        QTest::mouseClick(f->ToolButton2, Qt::LeftButton);
        QVERIFY(f->ToolButton2->isChecked());
    }

    void editorToolBar()
    {
        auto* f = form();
        const QStringList order = {
            QStringLiteral("SpeedButton23"), QStringLiteral("SpeedButton24"), QStringLiteral("SpeedButton90"),
            QStringLiteral("SpeedButton25"), QStringLiteral("SpeedButton26"), QStringLiteral("SpeedButton27"),
            QStringLiteral("SpeedButton28"), QStringLiteral("SpeedButton79"), QStringLiteral("SpeedButton97"),
            QStringLiteral("SpeedButton29"), QStringLiteral("SpeedButton30"), QStringLiteral("SpeedButton33"),
            QStringLiteral("SpeedButton34"), QStringLiteral("SpeedButton65"), QStringLiteral("SpeedButton66"),
            QStringLiteral("SpeedButton67"), QStringLiteral("SpeedButton5"),  QStringLiteral("SpeedButton8")};
        // Buttons 23 wide stand edge to edge where the step is 23, as in 2, 25, 48. A larger step
        // is a gap: 48 + 23 = 71, but the next button starts at 75, which leaves 4 pixels.
        const QList<int> lefts = {2, 25, 48, 75, 98, 121, 144, 167, 190, 219, 242, 265, 292, 315, 338, 365, 390, 416};
        for (int i = 0; i < order.size(); ++i) {
            auto* b = f->Panel3->findChild<lv::SpeedButton*>(order[i]);
            QVERIFY2(b, qPrintable(order[i]));
            QCOMPARE(clientGeometry(b), QRect(lefts[i], 2, 23, 22));
            QCOMPARE(b->focusPolicy(), Qt::NoFocus);
            QVERIFY(b->isFlat());
            QVERIFY(!b->toolTip().isEmpty());
            // Positions 12, 13 and 14 get the groups 1, 2 and 3, and the others 0. As the three
            // groups differ, none of these buttons shares a group with another, and they are the
            // ones expected to allow all up.
            const int group = i >= 12 && i <= 14 ? i - 11 : 0;
            QCOMPARE(b->groupIndex(), group);
            QCOMPARE(b->allowAllUp(), group != 0);
            QVERIFY(!b->isChecked());
        }
        QCOMPARE(f->SpeedButton97->toolTip(), QStringLiteral("Tümünü Seç!"));
        // The boxes continue the row: the last button ends at 416 + 23 = 439 and this box starts
        // at 440. It ends at 545, and the next one follows 4 pixels later at 549.
        QCOMPARE(clientGeometry(f->ComboBox1), QRect(440, 2, 105, 21));
        QCOMPARE(clientGeometry(f->ComboBox2), QRect(549, 2, 48, 21));
        QCOMPARE(f->Panel3->height(), 30);
        QCOMPARE(f->Panel5->height(), 29);
        QCOMPARE(f->Panel4->height(), 30);
    }

    void fontBoxes()
    {
        auto* f = form();
        QStringList sizes;
        for (int i = 0; i < f->ComboBox2->count(); ++i)
            sizes << f->ComboBox2->itemText(i);
        QCOMPARE(sizes,
                 (QStringList{QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("11"),
                              QStringLiteral("12"), QStringLiteral("13"), QStringLiteral("14"), QStringLiteral("15"),
                              QStringLiteral("16"), QStringLiteral("17"), QStringLiteral("18")}));
        QVERIFY(f->ComboBox1->findText(QStringLiteral("Default")) >= 0);
        QStringList names;
        for (int i = 0; i < f->ComboBox1->count(); ++i)
            names << f->ComboBox1->itemText(i);
        // The expected order is made from the box's own entries, because the installed fonts
        // differ between machines. Case is ignored, so "arial" comes before "Batang".
        QStringList sorted = names;
        std::sort(sorted.begin(), sorted.end(),
                  [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
        QCOMPARE(names, sorted);
        QCOMPARE(f->ComboBox1->text(), QStringLiteral("Verdana"));
        // The size of the note's selection: an RTF note without a size of its
        // own reads at the format's default of 12 points.
        QCOMPARE(f->ComboBox2->text(), QString::number(f->DBRichEdit1->selAttrSize()));
        // The line above ties the box to the selection; this one fixes the number, so that both
        // being wrong in the same way does not pass.
        QCOMPARE(f->DBRichEdit1->selAttrSize(), 12);
        QCOMPARE(f->ComboBox1->maxVisibleItems(), 8);
        // The bare layout has this property set, as layoutTextsOfTheBoxes checks, so the creation
        // of the window must have cleared it.
        QVERIFY(!f->DBRichEdit1->hideSelection());
    }

    void notesPageArrangement()
    {
        auto* f = form();
        QCOMPARE(f->Splitter1->orientation(), Qt::Horizontal);
        QVERIFY(!f->Splitter1->opaqueResize());
        QCOMPARE(f->Splitter1->handleWidth(), 4);
        QCOMPARE(f->Splitter1->widget(1), f->PageControl2);
        QCOMPARE(f->PageControl2->width(), 204);
        QCOMPARE(f->PageControl2->minimumWidth(), 30);
        QCOMPARE(f->editorArea->minimumWidth(), 30);
        // The splitter is painted navy over its height (the style draws its grip in the middle).
        const QImage bar = lvtest::grabbed(f->Splitter1->handle(1));
        // The heights keep away from the middle and from the outermost rows: a bar 400 high is
        // sampled at 2, 100, 300 and 397.
        for (int y : {2, bar.height() / 4, bar.height() * 3 / 4, bar.height() - 3})
            QCOMPARE(QColor(bar.pixel(bar.width() / 2, y)), QColor(0, 0, 128));
        // The note editor covers the staging editor exactly; both stay usable.
        QCOMPARE(f->DBRichEdit1->geometry(), f->RichEdit1->geometry());
        QVERIFY(f->RichEdit1->isVisible());
        QVERIFY(f->RichEdit1->isEnabled());
        // childAt() returns the topmost child at a point, so any answer other than RichEdit1 means
        // that something lies over it, although the widget itself counts as visible.
        QVERIFY(f->editorArea->childAt(f->RichEdit1->geometry().center()) != f->RichEdit1);
        QCOMPARE(f->DBRichEdit1->dataField(), QStringLiteral("Answer"));
        QCOMPARE(f->DBEdit2->dataField(), QStringLiteral("Category"));
        QCOMPARE(f->DBEdit6->dataField(), QStringLiteral("Question"));
        QCOMPARE(clientGeometry(f->DBEdit2), QRect(64, 2, 121, 21));
        QCOMPARE(clientGeometry(f->DBEdit6), QRect(232, 2, 365, 21));
        QCOMPARE(clientGeometry(f->Label16).topLeft(), QPoint(16, 6));
        QCOMPARE(clientGeometry(f->Label17).topLeft(), QPoint(200, 6));
        QCOMPARE(f->Label16->text(), QStringLiteral("Kategori"));
        QCOMPARE(f->Label17->text(), QStringLiteral("Konu"));
        QCOMPARE(f->Panel6->height(), 40);
        QCOMPARE(clientGeometry(f->Edit1).topLeft(), QPoint(7, 7));
        // With its left edge at 7 and a width 16 below the panel's, the field ends 9 pixels before
        // the right side.
        QCOMPARE(f->Edit1->size(), QSize(f->Panel6->contentsRect().width() - 16, 21));
        // Anchored to the panel's sides: it widens with the page.
        const int before = f->Edit1->width();
        // QSplitter shares out its real width in proportion to the given sizes and does not take
        // them literally. The expected width is therefore worked out from what the page actually
        // received and not from 300.
        f->Splitter1->setSizes({200, 300});
        QTRY_COMPARE(f->Edit1->width(), before + (f->PageControl2->width() - 204));
        // Restores the starting split. The handle's 4 pixels are taken off so that the sizes add
        // up to the full width and nothing is rescaled: a splitter 632 wide gives 424 + 4 + 204.
        f->Splitter1->setSizes({f->Splitter1->width() - 204 - 4, 204});
        QTRY_COMPARE(f->PageControl2->width(), 204);
        QVERIFY(f->Edit1->text().isEmpty());
        QCOMPARE(f->DBNavigator1->geometry(), f->Panel4->alignRect());
        QCOMPARE(f->Panel3->bevelInner(), lv::Panel::bvRaised);
        QCOMPARE(f->Panel3->borderStyle(), lv::Panel::bsSingle);
        QCOMPARE(f->Panel6->bevelOuter(), lv::Panel::bvNone);
        QCOMPARE(f->Panel1->size(), QSize(138, 22));
        // The meaning panel shows whole on the tool bar's band: the window
        // paints every pixel of it, its lower border and last rows too.
        const QImage window = lvtest::grabbed(f);
        const QRect panel(f->Panel1->mapTo(f, QPoint(0, 0)), f->Panel1->size());
        QVERIFY(window.rect().contains(panel));
        QCOMPARE(window.copy(panel), lvtest::grabbed(f->Panel1));
        QCOMPARE(clientGeometry(f->RxLabel1).topLeft(), QPoint(10, 3));
    }

    void splitterTakesEffectOnRelease()
    {
        auto* f = form();
        QSplitterHandle* handle = f->Splitter1->handle(1);
        QVERIFY(handle);
        const int before = f->PageControl2->width();
        // The point is in the handle's own coordinates, so it still hits the handle after the
        // first drag has moved it.
        const QPoint grip = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, {}, grip);
        QTest::mouseMove(handle, grip - QPoint(100, 0));
        // During the drag the page keeps its width, because the splitter does not resize opaquely.
        QCOMPARE(f->PageControl2->width(), before);
        // The handle has not moved yet, so the release point is given from the same origin as the
        // press. The page lies to the right of the handle, and 100 pixels to the left make it 100
        // wider.
        QTest::mouseRelease(handle, Qt::LeftButton, {}, grip - QPoint(100, 0));
        QTRY_COMPARE(f->PageControl2->width(), before + 100);

        // Neither side becomes narrower than 30 pixels.
        QTest::mousePress(handle, Qt::LeftButton, {}, grip);
        // 2000 pixels is more than the whole window, so the drag ends at the limit. A result of 30
        // and not 0 also shows that the side cannot be collapsed.
        QTest::mouseRelease(handle, Qt::LeftButton, {}, grip - QPoint(2000, 0));
        QTRY_COMPARE(f->editorArea->width(), 30);
        const QPoint left = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, {}, left);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, left + QPoint(2000, 0));
        QTRY_COMPARE(f->PageControl2->width(), 30);

        // The last drag left the page at 30 pixels; later tests need the usual 204.
        f->Splitter1->setSizes({f->Splitter1->width() - 204 - 4, 204});
        QTRY_COMPARE(f->PageControl2->width(), 204);
    }

    void dialogsAndTimer()
    {
        auto* f = form();
        QCOMPARE(f->OpenDialog1->filterDescriptions(), (QStringList{QStringLiteral("Metin Dosyaları [*.txt]"),
                                                                    QStringLiteral("Zengin Metin Dosyaları [*.rtf]"),
                                                                    QStringLiteral("HTM Dosyaları [*.htm]")}));
        QCOMPARE(f->OpenDialog1->filterIndex(), 1);
        QCOMPARE(f->OpenDialog1->defaultExt(), QStringLiteral("*.txt"));
        QCOMPARE(f->OpenDialog1->initialDir(), QDir::homePath());
        QCOMPARE(f->savedialog1->filterDescriptions(), (QStringList{QStringLiteral("Salt Metin Dosyaları [*.txt]"),
                                                                    QStringLiteral("Zengin Metin Dosyaları [*.rtf]")}));
        QVERIFY(f->savedialog1->initialDir().isEmpty());
        QCOMPARE(f->savedialog1->defaultSuffix(), QStringLiteral("txt"));
        QVERIFY(!f->FindDialog1->isVisible());
        QVERIFY(f->FindDialog1->options().testFlag(lv::FindDialog::Down));
        QCOMPARE(f->FontDialog1->font().family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(f->FontDialog1->font().pixelSize(), 11);
        QVERIFY(f->Timer1->isActive());
        QCOMPARE(f->Timer1->interval(), 1000);
        // The casts give the list's elements one common type, without which the loop could not
        // deduce it. The parent check matters for ownership: a QObject deletes its children, so
        // these go with the form.
        for (QObject* c : {static_cast<QObject*>(f->ImageList1), static_cast<QObject*>(f->OpenDialog1),
                           static_cast<QObject*>(f->savedialog1), static_cast<QObject*>(f->PrintDialog1),
                           static_cast<QObject*>(f->ColorDialog1), static_cast<QObject*>(f->FontDialog1),
                           static_cast<QObject*>(f->FindDialog1), static_cast<QObject*>(f->Timer1)})
            QCOMPARE(c->parent(), f);
    }

    void tabOrderOnTheNotesPage()
    {
        auto* f = form();
        f->activateWindow();
        // An inactive window has no focus widget, and the key clicks below would then have no
        // receiver.
        QVERIFY(QTest::qWaitForWindowActive(f));
        f->ComboBox1->setFocus();
        // The list is a full circle: it begins after ComboBox1 and ends at that box's line edit.
        // RichEdit1 is in it although the note editor covers it.
        const QList<QWidget*> expected = {f->ComboBox2, f->DBRichEdit1, f->DBEdit2,
                                          f->DBEdit6,   f->RichEdit1,   f->PageControl2->tabBar(),
                                          f->DBGrid2,   f->Edit1,       f->ComboBox1->lineEdit()};
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus == f->ComboBox1 || focus == f->ComboBox1->lineEdit());
        for (QWidget* next : expected) {
            // The topic list takes Tab for its cells; Ctrl+Tab goes on from it.
            QWidget* from = QApplication::focusWidget();
            QTest::keyClick(from, Qt::Key_Tab, from == f->DBGrid2 ? Qt::ControlModifier : Qt::NoModifier);
            QWidget* now = QApplication::focusWidget();
            // A composite control may hand the focus to an inner widget, such as the line edit of
            // a box. A proxy or a direct parent in either direction therefore counts as the
            // expected control.
            const bool same = now == next || now->focusProxy() == next || next->focusProxy() == now ||
                              now->parentWidget() == next || next->parentWidget() == now;
            QVERIFY2(same,
                     qPrintable(QStringLiteral("expected %1, got %2").arg(next->objectName(), now->objectName())));
        }
    }

    void aboutBoxOpensFromButtonAndMenu_data()
    {
        QTest::addColumn<bool>("fromMenu");
        QTest::newRow("tool button") << false;
        QTest::newRow("menu entry") << true;
    }

    void aboutBoxOpensFromButtonAndMenu()
    {
        QFETCH(bool, fromMenu);
        auto* f = form();
        // A QPointer becomes null when its object is deleted, which is how the end of the test can
        // tell a freed box from a hidden one.
        QPointer<Tsplashfrm> shown;
        bool centred = false;
        // Has to be set up before the command is given: the modal display does not return until
        // the box is closed, so this handler is what closes it.
        lvtest::whenModal([&](QWidget* modal) {
            shown = qobject_cast<Tsplashfrm*>(modal);
            // Any other modal window is closed at once so that the test does not hang. The centred
            // flag then stays false and the check below reports the failure.
            if (!shown) {
                modal->close();
                return;
            }
            const QRect screen = modal->screen()->availableGeometry();
            centred = qAbs(modal->geometry().center().x() - screen.center().x()) <= 1 &&
                      qAbs(modal->geometry().center().y() - screen.center().y()) <= 1;
            // A click on a text leaves it open; one on the bare background closes it.
            QTest::mouseClick(shown->Label1, Qt::LeftButton);
            QVERIFY(shown->isVisible());
            QTest::mouseClick(shown->Panel1, Qt::LeftButton, {}, QPoint(150, 155));
        });
        if (fromMenu)
            f->ProgramHakknda1->trigger();
        else
            QTest::mouseClick(f->ToolButton30, Qt::LeftButton);
        // This also proves that the box appeared at all. The check for a null pointer after it
        // would pass just as well if nothing had been opened.
        QVERIFY(centred);
        // The box was freed when its modal display ended.
        QVERIFY(!shown);
        QVERIFY(f->isVisible());
    }

    // The numbers are the case labels of the switch in closeCommandsEndTheProgram, so a new row
    // needs a case there.
    void closeCommandsEndTheProgram_data()
    {
        QTest::addColumn<int>("command");
        QTest::newRow("menu Çık") << 0;
        QTest::newRow("tool button Çık") << 1;
        QTest::newRow("close box") << 2;
        QTest::newRow("Alt+F4") << 3;
    }

    void closeCommandsEndTheProgram()
    {
        QFETCH(int, command);
        auto* f = form();
        // The previous row closed the shared window, which hides it without destroying it, so it
        // has to be shown again here.
        if (!f->isVisible()) {
            f->show();
            QVERIFY(QTest::qWaitForWindowExposed(f));
        }
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f));
        const bool ended = endsTheLoop([f, command]() {
            switch (command) {
            case 0:
                f->k1->trigger();
                break;
            case 1:
                QTest::mouseClick(f->ToolButton1, Qt::LeftButton);
                break;
            case 2:
                f->close();
                break;
            case 3:
                // The key goes straight to the widget and not through the desktop's window
                // manager, so the program itself has to act on Alt+F4.
                QTest::keyClick(f, Qt::Key_F4, Qt::AltModifier);
                break;
            }
        });
        QVERIFY(ended);
        QVERIFY(!f->isVisible());
        // Not destroyed: the window goes with the application at exit.
        QVERIFY(m_form);
    }

    void firstWindowOfTheApplicationObject()
    {
        // The shared window goes first, because createForm() below puts a new window into the
        // global Form3.
        m_form.reset();
        lv::Application app;
        app.setTitle(QStringLiteral("My Lorvessa"));
        TForm3* created = app.createForm(Form3);
        QCOMPARE(Form3, created);
        QCOMPARE(app.mainForm(), created);
        QVERIFY(created->isVisible());
        // Outlives the deletion that the last checks are about; the plain pointer could not be
        // tested after it.
        QPointer<TForm3> alive(created);
        // Queued before run() and carried out once the loop is running, so the close command meets
        // the state it has in the real program. With the window as context, the call is dropped if
        // the window is gone.
        QTimer::singleShot(0, created, [created]() { created->k1->trigger(); });
        app.run();
        QVERIFY(app.terminated());
        // Hidden, not destroyed: it goes with the application object at exit.
        QVERIFY(alive);
        QVERIFY(!alive->isVisible());
        // The checks on both sides of this call belong together: the window is alive before it and
        // gone after it, so this is the step that frees it.
        app.destroyForms();
        QVERIFY(!alive);
        // The global would otherwise keep pointing at the destroyed window.
        Form3 = nullptr;
    }

    void grabForTheRecord()
    {
        const QString dir = qEnvironmentVariable("LORVESSA_SCREENSHOT_DIR");
        // Without the variable the test counts as skipped, so an ordinary run writes no picture.
        if (dir.isEmpty())
            QSKIP("LORVESSA_SCREENSHOT_DIR not set");
        auto* f = form();
        // The tests before this one may have left the window hidden, and the grab is meant to show
        // it as it stands on the screen.
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        QVERIFY(f->grab().save(dir + QStringLiteral("/mainwindow.png")));
    }
};

QTEST_MAIN(TestAdresU)
#include "tst_adresu.moc"
