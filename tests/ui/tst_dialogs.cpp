/*
 * Checks the program's message boxes and the texts they show, including those made from
 * exceptions. The pure text functions are compared directly. The boxes run through answered(),
 * which queues a click, opens the box and returns a record of what was shown. A fresh
 * lv::Application stands behind every test, and its title is the caption that the error display
 * and the plain message box must carry. Message dialogs and the startup error box have captions of
 * their own.
 */
#include "os/Exception.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"

#include "ModalAnswer.h"

#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>

#include <stdexcept>

namespace {

// Runs `show` with the next modal answered by `answer`, returning what it showed.
std::shared_ptr<lvtest::SeenDialog> answered(const QString& button, const std::function<void()>& show,
                                             QMessageBox::Icon* icon = nullptr, Qt::WindowModality* modality = nullptr,
                                             bool* owned = nullptr)
{
    // Held by both this function and the queued handler, so the record stays valid whichever of
    // them ends first.
    auto seen = std::make_shared<lvtest::SeenDialog>();
    lvtest::whenModal(
        [=](QWidget* dialog) {
            // The three pointers are optional, and each result is written only when asked for. The
            // icon exists only on a QMessageBox; for another window the caller's starting value
            // stays.
            if (auto* box = qobject_cast<QMessageBox*>(dialog); box && icon)
                *icon = box->icon();
            if (modality)
                *modality = dialog->windowModality();
            if (owned)
                *owned = dialog->parentWidget() != nullptr;
            // A label that is not on the box closes it instead. The row "confirm closed" relies on
            // this, and it also keeps a wrong label from blocking the run.
            if (auto* b = lvtest::findButton(dialog, button))
                b->click();
            else
                dialog->close();
        },
        seen);
    // Blocks until the handler has answered, so the record and the pointed-to values are complete
    // on return.
    show();
    return seen;
}

} // namespace

class TestDialogs : public QObject
{
    Q_OBJECT
    std::unique_ptr<lv::Application> m_app;

private Q_SLOTS:
    // Runs before every test function and every data row, with cleanup() after it, so no row sees
    // an application used by another.
    void init()
    {
        m_app = std::make_unique<lv::Application>();
        m_app->setTitle(QStringLiteral("My Lorvessa"));
    }
    void cleanup() { m_app.reset(); }

    // The two texts follow different rules. The display adds a full stop when the last character
    // lies above "." in the code table; the startup text adds one unless the message is empty or
    // already ends in one.
    void fullStopRule_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("startup");
        QTest::newRow("letter") << QStringLiteral("Cannot open file a.txt") << QStringLiteral("Cannot open file a.txt.")
                                << QStringLiteral("Cannot open file a.txt.");
        QTest::newRow("full stop") << QStringLiteral("Done.") << QStringLiteral("Done.") << QStringLiteral("Done.");
        QTest::newRow("empty") << QString() << QString() << QString();
        // "!" and "-" lie below "." in the code table: the display adds nothing.
        QTest::newRow("exclamation") << QStringLiteral("Sayfa Boş !") << QStringLiteral("Sayfa Boş !")
                                     << QStringLiteral("Sayfa Boş !.");
        QTest::newRow("hyphen") << QStringLiteral("a -") << QStringLiteral("a -") << QStringLiteral("a -.");
        // "/" comes directly after "." in the table, 0x2F against 0x2E, so it is the nearest
        // character that still gets a full stop in both texts.
        QTest::newRow("slash") << QStringLiteral("c:/") << QStringLiteral("c:/.") << QStringLiteral("c:/.");
        QTest::newRow("quote") << QStringLiteral("'x' is not a valid integer value")
                               << QStringLiteral("'x' is not a valid integer value.")
                               << QStringLiteral("'x' is not a valid integer value.");
        QTest::newRow("Turkish letter") << QStringLiteral("Kayıt ı") << QStringLiteral("Kayıt ı.")
                                        << QStringLiteral("Kayıt ı.");
        // A line break lies below "." too: the display leaves it, while the startup text puts its
        // full stop on the next line.
        QTest::newRow("line break") << QStringLiteral("a\n") << QStringLiteral("a\n") << QStringLiteral("a\n.");
    }
    void fullStopRule()
    {
        QFETCH(QString, message);
        QFETCH(QString, display);
        QFETCH(QString, startup);
        QCOMPARE(lv::errorDisplayText(message), display);
        // The address 0 still fills eight digits, and the message begins on a line of its own.
        QCOMPARE(lv::startupErrorText(QStringLiteral("E"), QStringLiteral("m"), 0, message),
                 QStringLiteral("Exception E in module m at 00000000.\n") + startup);
    }

    // The address is written as eight upper-case hexadecimal digits with leading zeros: 0x4a3b2
    // becomes 0004A3B2.
    void startupErrorTextFormatsAddress()
    {
        QCOMPARE(lv::startupErrorText(QStringLiteral("EDBEngineError"), QStringLiteral("Tolvik"), 0x4a3b2,
                                      QStringLiteral("x")),
                 QStringLiteral("Exception EDBEngineError in module Tolvik at 0004A3B2.\nx."));
    }

    // The program's own exceptions and the standard ones take different C++ types into the same
    // call and must look alike to the user.
    void errorDisplayShowsFailure_data()
    {
        QTest::addColumn<bool>("own");
        QTest::newRow("program failure") << true;
        QTest::newRow("standard failure") << false;
    }
    void errorDisplayShowsFailure()
    {
        QFETCH(bool, own);
        QMessageBox::Icon icon{};
        const auto seen = answered(
            QStringLiteral("OK"),
            [own]() {
                if (own)
                    lv::showErrorDisplay(lv::EFOpenError(QStringLiteral("Cannot open file C:\\x.txt")));
                else
                    lv::showErrorDisplay(std::runtime_error("Cannot open file C:\\x.txt"));
            },
            &icon);
        QVERIFY(seen->seen);
        QCOMPARE(seen->objectName, QStringLiteral("ErrorDisplay"));
        QCOMPARE(seen->title, QStringLiteral("My Lorvessa"));
        // The message ends in "t", so the display rule has added the full stop.
        QCOMPARE(seen->text, QStringLiteral("Cannot open file C:\\x.txt."));
        QCOMPARE(seen->buttons, QStringList{QStringLiteral("OK")});
        QCOMPARE(icon, QMessageBox::Critical);
    }

    // This box belongs to no window and blocks the whole application, unlike a box tied to one
    // form.
    void startupErrorBox()
    {
        QMessageBox::Icon icon{};
        Qt::WindowModality modality{};
        // Starts as true, so the check for no owner can only pass if the handler really looked at
        // the box.
        bool owned = true;
        const auto seen = answered(
            QStringLiteral("OK"),
            []() {
                // A real throw and catch through the base class: the box has to find out the
                // actual type, since `failure` is only known here as std::exception.
                try {
                    throw lv::EOleSysError(QStringLiteral("Class not registered"));
                } catch (const std::exception& failure) {
                    lv::showStartupErrorBox(failure);
                }
            },
            &icon, &modality, &owned);
        QCOMPARE(seen->objectName, QStringLiteral("ApplicationErrorBox"));
        QCOMPARE(seen->title, QStringLiteral("Application Error"));
        QCOMPARE(seen->buttons, QStringList{QStringLiteral("OK")});
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(modality, Qt::ApplicationModal);
        QVERIFY(!owned);
        // The address changes from build to build, so the pattern fixes its form and not its
        // value. The anchors at both ends rule out any extra text.
        const QRegularExpression text(QStringLiteral("^Exception EOleSysError in module test_ui_dialogs at "
                                                     "[0-9A-F]{8}\\.\nClass not registered\\.$"));
        QVERIFY2(text.match(seen->text).hasMatch(), qPrintable(seen->text));
    }

    void failureDescription()
    {
        // This failure is only built, never thrown, and must still carry an address.
        const lv::FailureInfo own = lv::describeFailure(lv::EDBEngineError(QStringLiteral("x")));
        QCOMPARE(own.className, QStringLiteral("EDBEngineError"));
        QVERIFY(own.address);
        const lv::FailureInfo standard = lv::describeFailure(std::out_of_range("y"));
        QCOMPARE(standard.className, QStringLiteral("std::out_of_range"));
        QCOMPARE(standard.message, QStringLiteral("y"));
        // A standard exception has no address of its own to report; its class name and message are
        // still filled in.
        QCOMPARE(standard.address, nullptr);
    }

    void plainMessageBox()
    {
        // Starts as Critical because NoIcon is also the zero value: had it started there, a
        // handler that never ran would pass unnoticed.
        QMessageBox::Icon icon = QMessageBox::Critical;
        const auto seen = answered(
            QStringLiteral("OK"), []() { lv::showMessage(QStringLiteral("Lütfen Önce Yeni bir Kayıt Açınız !")); },
            &icon);
        QCOMPARE(seen->objectName, QStringLiteral("MessageBox"));
        QCOMPARE(seen->title, QStringLiteral("My Lorvessa"));
        // The text goes through as given. The full stop rule belongs to failures and is not
        // applied to plain messages.
        QCOMPARE(seen->text, QStringLiteral("Lütfen Önce Yeni bir Kayıt Açınız !"));
        QCOMPARE(seen->buttons, QStringList{QStringLiteral("OK")});
        QCOMPARE(icon, QMessageBox::NoIcon);
    }

    void messageDialog_data()
    {
        QTest::addColumn<lv::MsgDlgType>("type");
        QTest::addColumn<lv::MsgDlgButtons>("buttons");
        QTest::addColumn<QString>("press");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<int>("result");
        // Table cells must have exactly the type declared for their column. These locals turn a
        // single flag into the flag set the "buttons" column expects, and the int() casts below
        // serve the same purpose.
        const lv::MsgDlgButtons ok = lv::MsgDlgBtn::OK;
        const lv::MsgDlgButtons yesNo = lv::MsgDlgBtn::Yes | lv::MsgDlgBtn::No;
        QTest::newRow("warning") << lv::MsgDlgType::Warning << ok << QStringLiteral("OK") << QStringLiteral("Warning")
                                 << int(QMessageBox::Warning) << QStringList{QStringLiteral("OK")} << int(lv::mrOk);
        QTest::newRow("information") << lv::MsgDlgType::Information << ok << QStringLiteral("OK")
                                     << QStringLiteral("Information") << int(QMessageBox::Information)
                                     << QStringList{QStringLiteral("OK")} << int(lv::mrOk);
        // The labels keep the "&" that marks the shortcut letter, while the button to press is
        // named without it. If it were not found the box would be closed and give mrNo, failing
        // this row.
        QTest::newRow("confirm yes") << lv::MsgDlgType::Confirmation << yesNo << QStringLiteral("Yes")
                                     << QStringLiteral("Confirm") << int(QMessageBox::Question)
                                     << QStringList{QStringLiteral("&Yes"), QStringLiteral("&No")} << int(lv::mrYes);
        QTest::newRow("confirm no") << lv::MsgDlgType::Confirmation << yesNo << QStringLiteral("No")
                                    << QStringLiteral("Confirm") << int(QMessageBox::Question)
                                    << QStringList{QStringLiteral("&Yes"), QStringLiteral("&No")} << int(lv::mrNo);
        // Closing the box without a choice counts as No when the buttons are Yes and No.
        QTest::newRow("confirm closed") << lv::MsgDlgType::Confirmation << yesNo << QString()
                                        << QStringLiteral("Confirm") << int(QMessageBox::Question)
                                        << QStringList{QStringLiteral("&Yes"), QStringLiteral("&No")} << int(lv::mrNo);
    }
    void messageDialog()
    {
        QFETCH(lv::MsgDlgType, type);
        QFETCH(lv::MsgDlgButtons, buttons);
        QFETCH(QString, press);
        QFETCH(QString, caption);
        QFETCH(int, icon);
        QFETCH(QStringList, labels);
        QFETCH(int, result);

        QMessageBox::Icon shownIcon{};
        // Starts as a value that no row expects, so a result has to come from messageDlg.
        lv::ModalResult pressed = lv::mrNone;
        const auto seen = answered(
            press, [&]() { pressed = lv::messageDlg(QStringLiteral("Print to text?"), type, buttons); }, &shownIcon);
        QCOMPARE(seen->objectName, QStringLiteral("MessageDlg"));
        QCOMPARE(seen->title, caption);
        QCOMPARE(seen->text, QStringLiteral("Print to text?"));
        QStringList shown = seen->buttons;
        // The order of buttons in a box follows the platform's style. Sorting both lists compares
        // only which buttons there are.
        shown.sort();
        labels.sort();
        QCOMPARE(shown, labels);
        QCOMPARE(int(shownIcon), icon);
        QCOMPARE(int(pressed), result);
    }
};

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
