#pragma once

#include <QFlags>
#include <QString>

#include <cstdint>
#include <exception>

namespace lv {

// Results of a modal display, with the platform's values.
enum ModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrYes = 6,
    mrNo = 7,
};

enum class MsgDlgType { Warning, Information, Confirmation };

enum class MsgDlgBtn : unsigned { Yes = 0x1, No = 0x2, OK = 0x4 };
Q_DECLARE_FLAGS(MsgDlgButtons, MsgDlgBtn)
Q_DECLARE_OPERATORS_FOR_FLAGS(MsgDlgButtons)

// What a failure shows: its class name, its message and the code address
// that raised it (null when unknown).
struct FailureInfo
{
    QString className;
    QString message;
    const void* address = nullptr;
};
FailureInfo describeFailure(const std::exception& failure);

// The module (shared object or executable) holding a code address: its file
// name without folder and the address relative to its load address.
struct ModuleAddress
{
    QString moduleName;
    std::uintptr_t offset = 0;
};
ModuleAddress locateAddress(const void* address);

// The default error display's text: the message, with a full stop added when
// its last character's code is above that of ".".
QString errorDisplayText(const QString& message);

// "Exception %s in module %s at %p." and the message on a second line, with a
// full stop added when the message is not empty and does not end with one.
QString startupErrorText(const QString& className, const QString& moduleName, std::uintptr_t offset,
                         const QString& message);

// The application's default error display: modal, the application title as
// caption, error icon, one OK button. Object name "ErrorDisplay".
void showErrorDisplay(const std::exception& failure);
void showErrorDisplay(const QString& message);

// The start-up error box: task-modal, no owner, "Application Error", error
// icon, one OK button. Object name "ApplicationErrorBox".
void showStartupErrorBox(const std::exception& failure);

// The plain message box: the text, one OK button, the application title as
// caption. Object name "MessageBox".
void showMessage(const QString& text);

// The message dialog: the type's caption ("Warning", "Information",
// "Confirm") and icon, the given buttons in the order Yes, No, OK. Returns
// the button pressed (mrYes, mrNo, mrOk); Escape or the close box answer with
// No when it is offered, else with the only button. Object name "MessageDlg".
ModalResult messageDlg(const QString& text, MsgDlgType type, MsgDlgButtons buttons);

} // namespace lv
