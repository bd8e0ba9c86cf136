/*
 * Drives the file, colour and font dialog wrappers through the windows they really open, then
 * checks what the wrapper objects hold. A test that opens a window first queues an answer with
 * lvtest::whenModal or pressOnModal and then calls execute(), which blocks until that answer has
 * closed the window. The handler finds child widgets by object name, works them as a user would
 * and copies what it saw into the test's locals. The checks follow execute(), because the window's
 * own state is read while it is still shown. Renaming a child widget or a button label therefore
 * breaks these tests even when the dialogs behave the same.
 */
#include "ModalAnswer.h"
#include "ui/ColorSelectDialog.h"
#include "ui/CommonDialogs.h"
#include "ui/FontSelectDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QSet>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Runs the font dialog; `act` works on the shown dialog as a user would, then
// the button labelled `button` is pressed.
bool runFontDialog(lv::FontDialog& dialog, const std::function<void(lv::FontSelectDialog*)>& act, const QString& button,
                   std::shared_ptr<lvtest::SeenDialog> seen = {})
{
    // The answer has to be queued before execute(), since nothing after that call runs until the
    // dialog is closed. `act` and `button` are captured by copy because the handler is called
    // later, from inside the modal loop.
    lvtest::whenModal(
        [act, button](QWidget* modal) {
            // A window of another class skips `act` but still goes on to the closing steps below,
            // so an unexpected window cannot block the run.
            auto* shown = qobject_cast<lv::FontSelectDialog*>(modal);
            if (shown && act)
                act(shown);
            // When the label is not found the dialog is rejected instead: a wrong label shows up
            // as a cancelled dialog, not as a test that hangs.
            if (QAbstractButton* b = lvtest::findButton(modal, button))
                b->click();
            else if (auto* d = qobject_cast<QDialog*>(modal))
                d->reject();
        },
        seen);
    return dialog.execute();
}

// On its box: the middle of a wide check box row is outside what it answers to.
void clickCheckBox(QCheckBox* box)
{
    // QVERIFY returns from this helper only. A missing box is recorded as a failure, and the
    // caller goes on with its next line.
    QVERIFY(box);
    // Without a position mouseClick aims at the centre of the widget. Six pixels from the left
    // edge at half height lands on the box itself.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// Keeps the order of the entries, so comparing the result checks the sequence as well as the
// names.
QStringList itemTexts(const QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// The common starting font: 10 points, with no bold, italic, underline or strike-out set. Rows
// that expect 10 points or "DejaVu Serif" after an edit rely on these values, so a change here has
// to be carried into those tables.
QFont sampleFont()
{
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPointSize(10);
    return font;
}

} // namespace

#include <memory>

// Has no fields: each test builds its own dialog object, so nothing set on one is carried to the
// next. A slot ending in `_data` fills the table for the slot of the same name, which then runs
// once for each row.
class TestCommonDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The filter is one string of description and pattern pairs separated by "|". It is read back
    // both as bare descriptions and as Qt name filters.
    void filterPairs()
    {
        lv::FileDialog dialog(lv::FileDialog::Mode::Open);
        // Six fields make three pairs. In the last one "*.txt;*.rtf" holds two patterns; Qt
        // separates patterns by spaces, so the name filter becomes "Hepsi (*.txt *.rtf)".
        dialog.setFilter(QStringLiteral("Metin Dosyaları [*.txt]|*.txt|Zengin Metin Dosyaları [*.rtf]|*.rtf|"
                                        "Hepsi|*.txt;*.rtf"));
        QCOMPARE(dialog.filterDescriptions(),
                 (QStringList{QStringLiteral("Metin Dosyaları [*.txt]"),
                              QStringLiteral("Zengin Metin Dosyaları [*.rtf]"), QStringLiteral("Hepsi")}));
        // The brackets in "[*.txt]" belong to the description and are kept as they are; the
        // patterns are added behind them in parentheses.
        QCOMPARE(dialog.nameFilters(), (QStringList{QStringLiteral("Metin Dosyaları [*.txt] (*.txt)"),
                                                    QStringLiteral("Zengin Metin Dosyaları [*.rtf] (*.rtf)"),
                                                    QStringLiteral("Hepsi (*.txt *.rtf)")}));
        // A description with no pattern after it makes no pair. The empty result also shows that
        // setFilter replaces the earlier three filters instead of adding to them.
        dialog.setFilter(QStringLiteral("dangling"));
        QVERIFY(dialog.nameFilters().isEmpty());
    }

    // Three spellings of an extension come down to the bare suffix: "*.txt" loses two characters,
    // ".rtf" loses one and "sql" stays whole. With no extension set there is no suffix either.
    void defaultSuffix_data()
    {
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("pattern") << QStringLiteral("*.txt") << QStringLiteral("txt");
        QTest::newRow("dotted") << QStringLiteral(".rtf") << QStringLiteral("rtf");
        QTest::newRow("bare") << QStringLiteral("sql") << QStringLiteral("sql");
        QTest::newRow("none") << QString() << QString();
    }

    void defaultSuffix()
    {
        QFETCH(QString, ext);
        QFETCH(QString, suffix);
        lv::FileDialog dialog(lv::FileDialog::Mode::Save);
        dialog.setDefaultExt(ext);
        QCOMPARE(dialog.defaultSuffix(), suffix);
    }

    // Goes through a whole save: the object name reaches the window, the type list shows
    // descriptions without the added patterns, and a name given without a suffix gets the default
    // one.
    void saveDialogShowsDescriptionsAndKeepsTheChoice()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        lv::FileDialog dialog(lv::FileDialog::Mode::Save);
        dialog.setObjectName(QStringLiteral("savedialog1"));
        dialog.setFilter(QStringLiteral("Salt Metin Dosyaları [*.txt]|*.txt|Zengin Metin Dosyaları [*.rtf]|*.rtf"));
        dialog.setDefaultExt(QStringLiteral("*.txt"));
        dialog.setInitialDir(dir.path());

        QStringList shown;
        QString objectName;
        // Capturing the locals by reference works because the handler runs inside execute(), while
        // this function is still on the stack.
        lvtest::whenModal([&](QWidget* modal) {
            auto* fileDialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(fileDialog);
            objectName = fileDialog->objectName();
            // "fileTypeCombo" is the object name used inside Qt's own widget-based file dialog. A
            // platform's native dialog has no such child; `shown` would then stay empty and the
            // comparison below would fail.
            if (auto* types = fileDialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
                for (int i = 0; i < types->count(); ++i)
                    shown << types->itemText(i);
            // No suffix is given here: "not" has to come back as "not.txt" through the default
            // extension, which was set as "*.txt".
            fileDialog->selectFile(dir.filePath(QStringLiteral("not")));
            // accept() is protected in QFileDialog, so it is called by name through the
            // meta-object system.
            QMetaObject::invokeMethod(fileDialog, "accept");
        });
        QVERIFY(dialog.execute());
        QCOMPARE(objectName, QStringLiteral("savedialog1"));
        QCOMPARE(shown, (QStringList{QStringLiteral("Salt Metin Dosyaları [*.txt]"),
                                     QStringLiteral("Zengin Metin Dosyaları [*.rtf]")}));
        QCOMPARE(dialog.fileName(), dir.filePath(QStringLiteral("not.txt")));
        // filterIndex counts from 1, so 1 is the first pair of the filter string.
        QCOMPARE(dialog.filterIndex(), 1);
    }

    // Open mode must not insist on an existing file: "yok.htm" is never created, yet the dialog is
    // accepted and hands the path back.
    void openTakesANameThatDoesNotExist()
    {
        QTemporaryDir dir;
        lv::FileDialog dialog(lv::FileDialog::Mode::Open);
        dialog.setFilter(QStringLiteral("Metin Dosyaları [*.txt]|*.txt|HTM Dosyaları [*.htm]|*.htm"));
        const QString missing = dir.filePath(QStringLiteral("yok.htm"));
        lvtest::whenModal([&](QWidget* modal) {
            auto* fileDialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(fileDialog);
            // The list counts from 0 and filterIndex from 1: value(1) is the second filter, the
            // one for "*.htm", and it is reported below as 2.
            fileDialog->selectNameFilter(dialog.nameFilters().value(1));
            fileDialog->selectFile(missing);
            QMetaObject::invokeMethod(fileDialog, "accept");
        });
        QVERIFY(dialog.execute());
        QCOMPARE(dialog.fileName(), missing);
        QCOMPARE(dialog.filterIndex(), 2);
    }

    // Saving over an existing file must go through without a question. The test lies in wait for a
    // second modal window and passes only if none was seen.
    void saveReplacesWithoutAsking()
    {
        QTemporaryDir dir;
        const QString existing = dir.filePath(QStringLiteral("var.txt"));
        QFile f(existing);
        // Opening for writing creates the empty file, so that the chosen name is already taken
        // when the dialog is accepted.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        lv::FileDialog dialog(lv::FileDialog::Mode::Save);
        // Shared with the inner watcher, which may still be waiting when this test has returned; a
        // plain local would be gone by then.
        auto question = std::make_shared<lvtest::SeenDialog>();
        lvtest::whenModal([&](QWidget* modal) {
            auto* fileDialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(fileDialog);
            // A question would be a second modal window: it is closed and the dialog cancelled.
            lvtest::whenModal(
                [dialogLeft = QPointer<QFileDialog>(fileDialog)](QWidget* box) {
                    // Gone: the modal window is another test's.
                    if (!dialogLeft)
                        return;
                    // The question goes first, as it lies on top of the file dialog. Rejecting the
                    // dialog then makes execute() return false, so a question fails the test
                    // instead of blocking it.
                    box->close();
                    dialogLeft->reject();
                },
                question, 2000, fileDialog);
            fileDialog->selectFile(existing);
            // The watcher is queued before this call because a question would open inside accept()
            // and hold it there until answered.
            QMetaObject::invokeMethod(fileDialog, "accept");
        });
        QVERIFY(dialog.execute());
        QVERIFY(!question->seen);
        QCOMPARE(dialog.fileName(), existing);
    }

    // After Cancel the wrapper keeps the name it was given, with no need for that file to exist.
    void cancelKeepsTheLastName()
    {
        lv::FileDialog dialog(lv::FileDialog::Mode::Open);
        dialog.setFileName(QStringLiteral("/tmp/onceki.txt"));
        lvtest::pressOnModal(QStringLiteral("Cancel"));
        QVERIFY(!dialog.execute());
        QCOMPARE(dialog.fileName(), QStringLiteral("/tmp/onceki.txt"));
    }

    void colorDialogKeepsColourOnCancel()
    {
        lv::ColorDialog dialog;
        dialog.setColor(Qt::red);
        // All sixteen custom slots exist before the dialog was ever opened, so callers can index
        // them without checking how many the user has filled.
        QCOMPARE(dialog.customColors().size(), 16);
        lvtest::pressOnModal(QStringLiteral("Cancel"));
        QVERIFY(!dialog.execute());
        QCOMPARE(dialog.color(), QColor(Qt::red));
    }

    // Opens the same wrapper twice. The first run compares pictures of the basic and the full form
    // and stores a custom colour; the second shows that the form is folded again while the stored
    // colour remains.
    void colorDialogOpensInItsBasicForm()
    {
        lv::ColorDialog dialog;
        dialog.setObjectName(QStringLiteral("ColorDialog1"));
        QImage basicForm, fullForm, reopened;
        QList<QColor> basic;
        bool spectrumShown = true;
        QRect firstCustom;
        lvtest::whenModal([&](QWidget* modal) {
            auto* shown = qobject_cast<lv::ColorSelectDialog*>(modal);
            QVERIFY(shown);
            QVERIFY(!shown->isFullOpen());
            // Grabbed before the button below widens the window, since this picture is the measure
            // for both later ones.
            basicForm = shown->grab().toImage();
            basic = lv::ColorSelectDialog::basicColors();
            // Read here and checked after execute(), because the spectrum becomes visible further
            // down in this same handler.
            spectrumShown = shown->findChild<QWidget*>(QStringLiteral("ColorSpectrum"))->isVisible();
            auto* custom = shown->findChild<lv::ColorWell*>(QStringLiteral("CustomColors"));
            // cellRect is relative to the well, while the grabbed picture shows the whole dialog.
            // Adding the well's offset makes the rectangle usable for reading a pixel from the
            // picture later.
            firstCustom = custom->cellRect(0).translated(custom->mapTo(shown, QPoint(0, 0)));
            // The user opens the rest, makes a colour and adds it to the custom colours.
            QTest::mouseClick(lvtest::findButton(shown, QStringLiteral("Define Custom Colors >>")), Qt::LeftButton);
            // Lets the pending layout and paint events run, so that the next picture shows the
            // window at its new width.
            QCoreApplication::processEvents();
            fullForm = shown->grab().toImage();
            // The three boxes together make up the current colour. 12, 34 and 56 differ from one
            // another, so channels that were mixed up would be noticed.
            shown->findChild<QSpinBox*>(QStringLiteral("Red"))->setValue(12);
            shown->findChild<QSpinBox*>(QStringLiteral("Green"))->setValue(34);
            shown->findChild<QSpinBox*>(QStringLiteral("Blue"))->setValue(56);
            QTest::mouseClick(lvtest::findButton(shown, QStringLiteral("Add to Custom Colors")), Qt::LeftButton);
            lvtest::findButton(shown, QStringLiteral("OK"))->click();
        });
        QVERIFY(dialog.execute());
        QCOMPARE(dialog.color(), QColor(12, 34, 56));
        QVERIFY(!spectrumShown);

        // The basic form: every basic colour painted, and no spectrum, which
        // alone would bring in hundreds of other colours.
        const auto coloursIn = [](const QImage& image) {
            // The mask drops the alpha byte, so that only red, green and blue count: an opaque
            // (12, 34, 56) is stored as 0x0C2238.
            QSet<QRgb> colours;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    colours.insert(image.pixel(x, y) & 0xFFFFFF);
            return colours;
        };
        const QSet<QRgb> basicShown = coloursIn(basicForm);
        // Checked before the loop, which would pass without testing anything if the list were
        // empty.
        QCOMPARE(basic.size(), 48);
        for (const QColor& c : basic)
            QVERIFY2(basicShown.contains(c.rgb() & 0xFFFFFF), qPrintable(c.name()));
        // The smoothed letters bring in some hundreds of shades; the spectrum thousands.
        const qsizetype fullShown = coloursIn(fullForm).size();
        // A margin instead of an exact number, since the count of shades changes with the font and
        // the way text is smoothed. On failure both counts are printed.
        QVERIFY2(fullShown > basicShown.size() + 5000,
                 qPrintable(QStringLiteral("%1 and %2").arg(basicShown.size()).arg(fullShown)));
        QVERIFY(fullForm.width() > basicForm.width() + 100);

        // Opened again: basic form once more, the custom colour still there.
        lvtest::whenModal([&](QWidget* modal) {
            // Both conditions are needed: the window has to be of the right class, and it must not
            // remember that it was opened fully the last time.
            auto* shown = qobject_cast<lv::ColorSelectDialog*>(modal);
            QVERIFY(shown && !shown->isFullOpen());
            reopened = shown->grab().toImage();
            lvtest::findButton(shown, QStringLiteral("Cancel"))->click();
        });
        QVERIFY(!dialog.execute());
        // Adding to the custom colours filled the first slot. This second run ended with Cancel,
        // which must not empty it again.
        QCOMPARE(dialog.customColors().value(0), QColor(12, 34, 56));
        // Equal sizes come first: the rectangle was measured in the first window and is only
        // meaningful in the second if the layout is the same.
        QCOMPARE(reopened.size(), basicForm.size());
        // The centre of the cell is read, away from its frame, to show that the colour is painted
        // and not merely stored.
        QCOMPARE(QColor(reopened.pixel(firstCustom.center())), QColor(12, 34, 56));
    }

    // Checks the font window from the outside: its class, title, buttons and colour names, the
    // values it starts with, and that OK without any edit changes nothing.
    void fontDialogShowsItsOwnDialog()
    {
        lv::FontDialog dialog;
        dialog.setObjectName(QStringLiteral("FontDialog1"));
        dialog.setFont(sampleFont());
        dialog.setColor(Qt::black);
        auto seen = std::make_shared<lvtest::SeenDialog>();
        QStringList colours;
        QString family;
        QString size;
        bool effects = false;
        QVERIFY(runFontDialog(
            dialog,
            [&](lv::FontSelectDialog* shown) {
                auto* box = shown->findChild<QComboBox*>(QStringLiteral("colorBox"));
                QVERIFY(box);
                colours = itemTexts(box);
                family = shown->findChild<QLineEdit*>(QStringLiteral("familyEdit"))->text();
                size = shown->findChild<QLineEdit*>(QStringLiteral("sizeEdit"))->text();
                // The colour choice sits among the effects.
                auto* effectsBox = shown->findChild<QWidget*>(QStringLiteral("effects"));
                // False as well when the group is missing, so one flag covers three conditions:
                // the group exists, it holds the colour list and it holds the strike-out box.
                effects = effectsBox && effectsBox->isAncestorOf(box) &&
                          effectsBox->isAncestorOf(shown->findChild<QCheckBox*>(QStringLiteral("strikeOutBox")));
            },
            QStringLiteral("OK"), seen));
        QCOMPARE(seen->objectName, QStringLiteral("FontDialog1"));
        QCOMPARE(seen->className, QStringLiteral("lv::FontSelectDialog"));
        QCOMPARE(seen->title, QStringLiteral("Font"));
        QVERIFY(seen->buttons.contains(QStringLiteral("OK")));
        QVERIFY(seen->buttons.contains(QStringLiteral("Cancel")));
        QVERIFY(effects);
        // The order matters beyond this test: others select by position, 4 for Navy and 9 for Red.
        // Black is one of the sixteen, so no "Custom" entry follows here.
        QCOMPARE(colours, (QStringList{QStringLiteral("Black"), QStringLiteral("Maroon"), QStringLiteral("Green"),
                                       QStringLiteral("Olive"), QStringLiteral("Navy"), QStringLiteral("Purple"),
                                       QStringLiteral("Teal"), QStringLiteral("Gray"), QStringLiteral("Silver"),
                                       QStringLiteral("Red"), QStringLiteral("Lime"), QStringLiteral("Yellow"),
                                       QStringLiteral("Blue"), QStringLiteral("Fuchsia"), QStringLiteral("Aqua"),
                                       QStringLiteral("White")}));
        QCOMPARE(family, QStringLiteral("DejaVu Serif"));
        QCOMPARE(size, QStringLiteral("10"));
        // OK on an untouched dialog gives back what it was given.
        QCOMPARE(dialog.font(), sampleFont());
        QCOMPARE(dialog.color(), QColor(Qt::black));
    }

    // The rows walk the list both ways. Black to Red is 9 steps down from entry 0, Red to Black 9
    // steps up. The custom colour starts on the extra last entry, number 16, so reaching Olive at
    // 3 takes 13 steps up.
    void fontDialogColourListPicksAColour_data()
    {
        QTest::addColumn<QColor>("start");
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("black to red") << QColor(Qt::black) << QStringLiteral("Red") << QColor(255, 0, 0);
        QTest::newRow("black to navy") << QColor(Qt::black) << QStringLiteral("Navy") << QColor(0, 0, 128);
        QTest::newRow("teal to white") << QColor(0, 128, 128) << QStringLiteral("White") << QColor(255, 255, 255);
        QTest::newRow("custom to olive") << QColor(1, 2, 3) << QStringLiteral("Olive") << QColor(128, 128, 0);
        QTest::newRow("red to black") << QColor(255, 0, 0) << QStringLiteral("Black") << QColor(0, 0, 0);
    }

    void fontDialogColourListPicksAColour()
    {
        QFETCH(QColor, start);
        QFETCH(QString, picked);
        QFETCH(QColor, expected);
        lv::FontDialog dialog;
        dialog.setFont(sampleFont());
        dialog.setColor(start);
        QColor sampleColour;
        QVERIFY(runFontDialog(
            dialog,
            [&](lv::FontSelectDialog* shown) {
                auto* box = shown->findChild<QComboBox*>(QStringLiteral("colorBox"));
                QVERIFY(box);
                box->setFocus();
                // Walk the list with the keyboard to the named entry.
                const int target = box->findText(picked);
                // findText gives -1 for an unknown name. Leaving here matters, because the second
                // loop could never get down to -1 with the Up key and would not end.
                QVERIFY(target >= 0);
                // Only one of the two loops does any work, depending on which side of the target
                // the list starts.
                while (box->currentIndex() < target)
                    QTest::keyClick(box, Qt::Key_Down);
                while (box->currentIndex() > target)
                    QTest::keyClick(box, Qt::Key_Up);
                QCOMPARE(box->currentText(), picked);
                // Taken while the window is open, as the label is out of reach after execute().
                // WindowText is the palette role a label draws its text with.
                sampleColour =
                    shown->findChild<QLabel*>(QStringLiteral("sample"))->palette().color(QPalette::WindowText);
            },
            QStringLiteral("OK")));
        QCOMPARE(dialog.color(), expected);
        QCOMPARE(sampleColour, expected); // the sample shows the colour
        QCOMPARE(dialog.font(), sampleFont());
    }

    // Changes the effects, family, style, size and colour in the window and then cancels; none of
    // it may reach the wrapper.
    void fontDialogCancelLeavesFontAndColour()
    {
        lv::FontDialog dialog;
        dialog.setFont(sampleFont());
        dialog.setColor(QColor(0, 128, 0));
        QVERIFY(!runFontDialog(
            dialog,
            [](lv::FontSelectDialog* shown) {
                clickCheckBox(shown->findChild<QCheckBox*>(QStringLiteral("strikeOutBox")));
                clickCheckBox(shown->findChild<QCheckBox*>(QStringLiteral("underlineBox")));
                auto* families = shown->findChild<QListWidget*>(QStringLiteral("familyList"));
                // Liberation Mono has to be installed for this test, as the first exact match is
                // used directly.
                families->setCurrentItem(families->findItems(QStringLiteral("Liberation Mono"), Qt::MatchExactly)[0]);
                // Row 3 is bold italic, the same row the first entry of
                // fontDialogFamilyStyleAndSize_data relies on.
                shown->findChild<QListWidget*>(QStringLiteral("styleList"))->setCurrentRow(3);
                QTest::keyClicks(shown->findChild<QLineEdit*>(QStringLiteral("sizeEdit")), QStringLiteral("4"));
                shown->findChild<QComboBox*>(QStringLiteral("colorBox"))->setCurrentIndex(9);
                // Shows that the edits did take effect inside the window. Without this the checks
                // after Cancel would also pass if none of the clicks had worked.
                QVERIFY(shown->currentFont() != sampleFont());
                QCOMPARE(shown->currentColor(), QColor(255, 0, 0));
            },
            QStringLiteral("Cancel")));
        QCOMPARE(dialog.font(), sampleFont());
        QCOMPARE(dialog.color(), QColor(0, 128, 0));
    }

    // Colours that come close to a listed one without being it: one step away from black, or red
    // in all but its alpha of 128. An invalid QColor stands for no colour at all.
    void fontDialogKeepsACustomColour_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::newRow("near black") << QColor(1, 0, 0);
        QTest::newRow("window text of a dark theme") << QColor(0xfc, 0xfc, 0xfc);
        QTest::newRow("translucent red") << QColor(255, 0, 0, 128);
        QTest::newRow("none") << QColor();
    }

    // A colour outside the list must survive OK exactly, not be rounded to the nearest listed one,
    // even when another part of the font was changed.
    void fontDialogKeepsACustomColour()
    {
        QFETCH(QColor, colour);
        lv::FontDialog dialog;
        dialog.setFont(sampleFont());
        dialog.setColor(colour);
        QStringList shown;
        QString current;
        QVERIFY(runFontDialog(
            dialog,
            [&](lv::FontSelectDialog* d) {
                auto* box = d->findChild<QComboBox*>(QStringLiteral("colorBox"));
                shown = itemTexts(box);
                current = box->currentText();
                // Other effects may change; the colour list is not touched.
                clickCheckBox(d->findChild<QCheckBox*>(QStringLiteral("underlineBox")));
            },
            QStringLiteral("OK")));
        // The sixteen basic names plus one entry for the colour that is not among them.
        QCOMPARE(shown.size(), 17);
        QCOMPARE(shown.constLast(), QStringLiteral("Custom"));
        QCOMPARE(current, QStringLiteral("Custom"));
        // In the row without a colour both sides are invalid, so OK must not turn "no colour" into
        // black.
        QCOMPARE(dialog.color(), colour);
        QCOMPARE(dialog.color().alpha(), colour.alpha());
        // Proves that OK did carry the edit over, so the kept colour is not just the result of
        // nothing having been written back.
        QVERIFY(dialog.font().underline());
    }

    void fontDialogCustomEntryGoesWithItsColour()
    {
        // After a basic colour was chosen over a custom one, the next opening lists no custom entry.
        lv::FontDialog dialog;
        // Not a basic colour, so the first opening has the extra entry at the end; the positions
        // of the sixteen before it do not move.
        dialog.setColor(QColor(10, 20, 30));
        QVERIFY(runFontDialog(
            dialog,
            [](lv::FontSelectDialog* d) { d->findChild<QComboBox*>(QStringLiteral("colorBox"))->setCurrentIndex(4); },
            QStringLiteral("OK")));
        // Entry 4 is Navy, which is (0, 0, 128).
        QCOMPARE(dialog.color(), QColor(0, 0, 128));
        int count = 0;
        // The second opening starts from Navy, which is listed, so 16 entries are expected where a
        // custom colour would give 17.
        QVERIFY(runFontDialog(
            dialog,
            [&](lv::FontSelectDialog* d) { count = d->findChild<QComboBox*>(QStringLiteral("colorBox"))->count(); },
            QStringLiteral("OK")));
        QCOMPARE(count, 16);
        QCOMPARE(dialog.color(), QColor(0, 0, 128));
    }

    // The click columns say whether a box is pressed, not how it should end up. In "swapped"
    // strike-out starts on and underline off; both are clicked, and each ends up the other way
    // round.
    void fontDialogEffectsComeBack_data()
    {
        QTest::addColumn<bool>("startStrike");
        QTest::addColumn<bool>("startUnderline");
        QTest::addColumn<bool>("clickStrike");
        QTest::addColumn<bool>("clickUnderline");
        QTest::newRow("strike-out on") << false << false << true << false;
        QTest::newRow("underline on") << false << false << false << true;
        QTest::newRow("both on") << false << false << true << true;
        QTest::newRow("both off") << true << true << true << true;
        QTest::newRow("kept untouched") << true << true << false << false;
        QTest::newRow("swapped") << true << false << true << true;
    }

    void fontDialogEffectsComeBack()
    {
        QFETCH(bool, startStrike);
        QFETCH(bool, startUnderline);
        QFETCH(bool, clickStrike);
        QFETCH(bool, clickUnderline);
        QFont start = sampleFont();
        start.setStrikeOut(startStrike);
        start.setUnderline(startUnderline);
        lv::FontDialog dialog;
        dialog.setFont(start);
        dialog.setColor(Qt::black);
        QFont sample;
        QVERIFY(runFontDialog(
            dialog,
            [&](lv::FontSelectDialog* d) {
                if (clickStrike)
                    clickCheckBox(d->findChild<QCheckBox*>(QStringLiteral("strikeOutBox")));
                if (clickUnderline)
                    clickCheckBox(d->findChild<QCheckBox*>(QStringLiteral("underlineBox")));
                // Read after the clicks and before OK, so it shows that the sample follows the
                // boxes at once.
                sample = d->findChild<QLabel*>(QStringLiteral("sample"))->font();
            },
            QStringLiteral("OK")));
        // On two bools `!=` is true when exactly one is true, which is what a click does to a box:
        // on and clicked gives off, on and left alone stays on.
        QCOMPARE(dialog.font().strikeOut(), startStrike != clickStrike);
        QCOMPARE(dialog.font().underline(), startUnderline != clickUnderline);
        QCOMPARE(sample.strikeOut(), startStrike != clickStrike);
        QCOMPARE(sample.underline(), startUnderline != clickUnderline);
        QCOMPARE(dialog.font().family(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(dialog.font().pointSize(), 10);
    }

    // Style rows run 0 regular, 1 italic, 2 bold, 3 bold italic. An empty family or size means
    // that field is left alone, so the start values of "DejaVu Serif" and 10 points are expected
    // back.
    void fontDialogFamilyStyleAndSize_data()
    {
        QTest::addColumn<QString>("typedFamily");
        QTest::addColumn<int>("styleRow");
        QTest::addColumn<QString>("typedSize");
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<int>("points");
        QTest::newRow("whole name, bold italic") << QStringLiteral("Liberation Mono") << 3 << QStringLiteral("14")
                                                 << QStringLiteral("Liberation Mono") << true << true << 14;
        // A lower-case beginning is enough: "liberation ser" has to settle on "Liberation Serif".
        QTest::newRow("part of a name, bold") << QStringLiteral("liberation ser") << 2 << QStringLiteral("9")
                                              << QStringLiteral("Liberation Serif") << true << false << 9;
        // A name that matches nothing must not end up in the font; the family from before the
        // typing comes back, while the chosen style still counts.
        QTest::newRow("unknown name keeps the family") << QStringLiteral("Yok Boyle Bir Yazi") << 1 << QString()
                                                       << QStringLiteral("DejaVu Serif") << false << true << 10;
        // The size list only offers common values. 99 is typed and has to be taken all the same.
        QTest::newRow("a size outside the list")
            << QString() << 0 << QStringLiteral("99") << QStringLiteral("DejaVu Serif") << false << false << 99;
    }

    void fontDialogFamilyStyleAndSize()
    {
        QFETCH(QString, typedFamily);
        QFETCH(int, styleRow);
        QFETCH(QString, typedSize);
        QFETCH(QString, family);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFETCH(int, points);
        lv::FontDialog dialog;
        QFont start = sampleFont();
        start.setBold(true); // the style list decides both flags
        dialog.setFont(start);
        QVERIFY(runFontDialog(
            dialog,
            [&](lv::FontSelectDialog* d) {
                if (!typedFamily.isEmpty()) {
                    auto* edit = d->findChild<QLineEdit*>(QStringLiteral("familyEdit"));
                    // With everything selected the first key replaces the old name; otherwise the
                    // new text would be added to it.
                    edit->selectAll();
                    QTest::keyClicks(edit, typedFamily);
                }
                auto* styles = d->findChild<QListWidget*>(QStringLiteral("styleList"));
                // Item views take mouse input on their viewport, and visualItemRect is given in
                // the viewport's coordinates, so both the target and the point have to refer to
                // it.
                QTest::mouseClick(styles->viewport(), Qt::LeftButton, {},
                                  styles->visualItemRect(styles->item(styleRow)).center());
                if (!typedSize.isEmpty()) {
                    auto* edit = d->findChild<QLineEdit*>(QStringLiteral("sizeEdit"));
                    edit->selectAll();
                    QTest::keyClicks(edit, typedSize);
                }
            },
            QStringLiteral("OK")));
        QCOMPARE(dialog.font().family(), family);
        QCOMPARE(dialog.font().bold(), bold);
        QCOMPARE(dialog.font().italic(), italic);
        QCOMPARE(dialog.font().pointSize(), points);
    }

    // Builds the window directly and never shows it: the family list is already filled once the
    // constructor is done.
    void fontDialogListsEachFamilyOnceByItsName()
    {
        lv::FontSelectDialog shown;
        auto* families = shown.findChild<QListWidget*>(QStringLiteral("familyList"));
        QStringList names;
        for (int i = 0; i < families->count(); ++i)
            names << families->item(i)->text();
        // Also guards the two checks below, which an empty list would pass.
        QVERIFY(names.contains(QStringLiteral("DejaVu Serif")));
        // A set drops repeated names, so the two sizes agree only when every name occurs once.
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
        // Qt's font database appends the foundry in brackets, as in "Family [Foundry]", when
        // several supply the same family. Such an ending would mean that the raw name was listed.
        for (const QString& name : std::as_const(names))
            QVERIFY2(!name.endsWith(QLatin1Char(']')), qPrintable(name));
    }

    // Guards against rebuilding a font from what the window displays, which would lose both the
    // family that is not installed and the exact pixel height.
    void fontDialogKeepsAnUntouchedPixelFont()
    {
        // The stored setting: a face that is not installed, its height in pixels.
        QFont start(QStringLiteral("MS Sans Serif"));
        start.setPixelSize(11);
        lv::FontDialog dialog;
        dialog.setFont(start);
        QString shownSize;
        QVERIFY(runFontDialog(
            dialog,
            [&](lv::FontSelectDialog* d) { shownSize = d->findChild<QLineEdit*>(QStringLiteral("sizeEdit"))->text(); },
            QStringLiteral("OK")));
        // At 96 dots per inch 11 pixels are 11 * 72 / 96 = 8.25 points, shown as 8. The text is
        // rounded, so it cannot serve to restore the font.
        QCOMPARE(shownSize, QStringLiteral("8"));
        QCOMPARE(dialog.font().family(), QStringLiteral("MS Sans Serif"));
        // pixelSize() gives -1 for a font set in points, so a font remade from the shown 8 would
        // fail here.
        QCOMPARE(dialog.font().pixelSize(), 11);
    }

    // Digits outside 1 to 1638 bring a warning, and the font stays at 10 points. Other characters
    // never enter the field: "-5" leaves 5, while "abc" leaves it empty, which keeps the old size
    // without a warning.
    void fontDialogSizeOutOfRange_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("warned");
        QTest::addColumn<int>("points");
        QTest::newRow("zero") << QStringLiteral("0") << true << 10;
        QTest::newRow("too large") << QStringLiteral("99999") << true << 10;
        QTest::newRow("largest") << QStringLiteral("1638") << false << 1638;
        QTest::newRow("sign not taken") << QStringLiteral("-5") << false << 5;
        QTest::newRow("letters not taken, size kept") << QStringLiteral("abc") << false << 10;
    }

    void fontDialogSizeOutOfRange()
    {
        QFETCH(QString, typed);
        QFETCH(bool, warned);
        QFETCH(int, points);
        lv::FontDialog dialog;
        dialog.setFont(sampleFont());
        auto warning = std::make_shared<lvtest::SeenDialog>();
        auto stayedOpen = std::make_shared<bool>(false);
        // The watcher outlives this row when no warning comes; it must not answer a later dialog.
        auto running = std::make_shared<bool>(true);
        const bool ok = runFontDialog(
            dialog,
            [=](lv::FontSelectDialog* d) {
                auto* edit = d->findChild<QLineEdit*>(QStringLiteral("sizeEdit"));
                edit->selectAll();
                // Empties the field before typing. For "abc", where no key is accepted, the old
                // "10" would otherwise remain and the row would not test an empty field.
                QTest::keyClick(edit, Qt::Key_Backspace);
                QTest::keyClicks(edit, typed);
                // A refused size: the warning is answered, then the dialog is cancelled.
                QPointer<lv::FontSelectDialog> shown(d);
                // Queued before runFontDialog presses OK. The warning opens during that click and
                // blocks it, so nothing after the click could answer it.
                lvtest::whenModal(
                    [=](QWidget* box) {
                        // Either sign is enough to stay away: the row has finished, or its dialog
                        // has been destroyed.
                        if (!*running || !shown)
                            return;
                        if (QAbstractButton* b = lvtest::findButton(box, QStringLiteral("OK")))
                            b->click();
                        // Waits for the next turn of the event loop, when the warning is closed
                        // and the OK click has been dealt with; only then can it be told whether
                        // the dialog stayed open. With `shown` as context the call is dropped if
                        // the dialog goes first.
                        QTimer::singleShot(0, shown, [=]() {
                            *stayedOpen = shown->isVisible();
                            // Ends the still open dialog, so that execute() returns false in the
                            // warned rows.
                            shown->reject();
                        });
                    },
                    warning, 2000, d);
            },
            QStringLiteral("OK"));
        *running = false;
        // A refused size ends in the reject above, an accepted one in OK, so the result is always
        // the opposite of `warned`.
        QCOMPARE(ok, !warned);
        QCOMPARE(warning->seen, warned);
        if (warned) {
            QVERIFY(*stayedOpen);
            QCOMPARE(warning->text, QStringLiteral("Size must be a number between 1 and 1638."));
        }
        QCOMPARE(dialog.font().pointSize(), points);
    }
};

// The test class is defined in a source file, so the code moc generates for its Q_OBJECT macro has
// to be included below.
QTEST_MAIN(TestCommonDialogs)
#include "tst_commondialogs.moc"
