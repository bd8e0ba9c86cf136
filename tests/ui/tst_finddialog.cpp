/*
 * Checks a find dialog by setting it up through its public calls and then typing and clicking as a
 * user would. Child controls are fetched by object name or by type, so the tests depend on those
 * names. The dialog is modeless and execute() returns while it is still open, so a test that looks
 * at visibility or sends input first waits until the window is exposed. Each test builds its own
 * dialog and shares no state with the others.
 */
#include "ui/FindDialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

class TestFindDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void modelessWithItsControls()
    {
        QWidget owner;
        owner.show();
        lv::FindDialog dialog(&owner);
        QVERIFY(dialog.execute());
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(!dialog.isModal());
        QVERIFY(owner.isEnabled());
        QCOMPARE(dialog.findNextButton()->text(), QStringLiteral("&Find Next"));
        QCOMPARE(dialog.cancelButton()->text(), QStringLiteral("Cancel"));
        QVERIFY(dialog.options().testFlag(lv::FindDialog::Down));
        QVERIFY(dialog.findChild<QRadioButton*>(QStringLiteral("down"))->isChecked());
    }

    void findTextIsLimited()
    {
        lv::FindDialog dialog;
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("findText"));
        QCOMPARE(edit->maxLength(), 255);
        // Text set from code is held to the limit too: 300 characters go in and findText() gives
        // back 255.
        dialog.setFindText(QString(300, QLatin1Char('a')));
        QCOMPARE(dialog.findText().size(), 255);
    }

    void optionsAndHiddenBoxes_data()
    {
        QTest::addColumn<int>("options");
        QTest::addColumn<bool>("wholeWordShown");
        QTest::addColumn<bool>("matchCaseShown");
        QTest::addColumn<bool>("directionShown");
        QTest::newRow("defaults") << int(lv::FindDialog::Down) << true << true << true;
        QTest::newRow("whole word hidden")
            << int(lv::FindDialog::HideWholeWord | lv::FindDialog::MatchCase) << false << true << true;
        // Down is absent from this value, which is how searching up is expressed, and the
        // direction box must still show.
        QTest::newRow("up, nothing hidden") << int(lv::FindDialog::WholeWord) << true << true << true;
        QTest::newRow("all hidden") << int(lv::FindDialog::HideWholeWord | lv::FindDialog::HideMatchCase |
                                           lv::FindDialog::HideUpDown)
                                    << false << false << false;
    }

    void optionsAndHiddenBoxes()
    {
        QFETCH(int, options);
        QFETCH(bool, wholeWordShown);
        QFETCH(bool, matchCaseShown);
        QFETCH(bool, directionShown);
        lv::FindDialog dialog;
        dialog.setOptions(lv::FindDialog::Options(options));
        dialog.execute();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(int(dialog.options()), options);
        // isVisible() is true just when the widget and its parents are shown, so the dialog has to
        // be executed and exposed before these checks.
        QCOMPARE(dialog.findChild<QCheckBox*>(QStringLiteral("wholeWord"))->isVisible(), wholeWordShown);
        QCOMPARE(dialog.findChild<QCheckBox*>(QStringLiteral("matchCase"))->isVisible(), matchCaseShown);
        // Looked up by type alone, so a second group box in the dialog could make this check the
        // wrong one.
        QCOMPARE(dialog.findChild<QGroupBox*>()->isVisible(), directionShown);
    }

    void findNextRaisesFindAndStaysOpen()
    {
        lv::FindDialog dialog;
        QSignalSpy finds(&dialog, &lv::FindDialog::find);
        dialog.execute();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(!dialog.findNextButton()->isEnabled());
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("findText"));
        QTest::keyClicks(edit, QStringLiteral("kelime"));
        QVERIFY(dialog.findNextButton()->isEnabled());
        dialog.findChild<QCheckBox*>(QStringLiteral("matchCase"))->setChecked(true);
        dialog.findChild<QRadioButton*>(QStringLiteral("up"))->setChecked(true);
        QTest::mouseClick(dialog.findNextButton(), Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_Return);
        // The click raises one signal and Return in the edit raises the other.
        QCOMPARE(finds.size(), 2);
        QCOMPARE(dialog.findText(), QStringLiteral("kelime"));
        // Choosing up clears the Down flag that is set by default, and the checked box adds
        // MatchCase, so MatchCase is the whole value.
        QCOMPARE(int(dialog.options()), int(lv::FindDialog::MatchCase));
        QVERIFY(dialog.isVisible());

        QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(finds.size(), 2);
        // Opened again, it keeps the text and options.
        dialog.execute();
        QCOMPARE(dialog.findText(), QStringLiteral("kelime"));
        QCOMPARE(int(dialog.options()), int(lv::FindDialog::MatchCase));
    }
};

QTEST_MAIN(TestFindDialog)
#include "tst_finddialog.moc"
