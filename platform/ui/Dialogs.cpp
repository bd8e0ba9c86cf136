/*
 * Shows the program's message boxes and builds the texts for failures. An exception passes through
 * describeFailure; the plain error display uses just the message from it, while the start-up box
 * also sends the address through locateAddress and joins the results in startupErrorText. Each box
 * is built on the stack, gets object names for itself and its buttons, and runs in exec(), so the
 * caller waits until it is closed. The texts are set as plain text, so markup in a message is
 * shown literally.
 */
#include "Dialogs.h"

#include "os/Exception.h"
#include "ui/Application.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include <cxxabi.h>
#include <dlfcn.h>
#include <typeinfo>

#include <cstdlib>
#include <memory>

namespace lv {

namespace {

QString demangledTypeName(const std::exception& failure)
{
    // Through a reference to a polymorphic type, typeid gives the object's actual class, not
    // std::exception.
    const char* mangled = typeid(failure).name();
    int status = 0;
    // __cxa_demangle returns memory from malloc, hence std::free; when it fails, the mangled name
    // is used instead.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return QString::fromUtf8(status == 0 && name ? name.get() : mangled);
}

QString ownModuleName()
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<const void*>(&ownModuleName), &info) && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).fileName();
    return {};
}

QPushButton* addButton(QMessageBox& box, const QString& text, QMessageBox::ButtonRole role, const char* name)
{
    QPushButton* button = box.addButton(text, role);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

// The program's Exception brings its own class name and raise address; any other exception gets
// its demangled type name, what() read as UTF-8 and a null address.
FailureInfo describeFailure(const std::exception& failure)
{
    if (const auto* own = dynamic_cast<const Exception*>(&failure))
        return {own->className(), own->message(), own->raiseAddress()};
    return {demangledTypeName(failure), QString::fromUtf8(failure.what()), nullptr};
}

ModuleAddress locateAddress(const void* address)
{
    Dl_info info{};
    if (address && ::dladdr(address, &info) && info.dli_fname) {
        QString name = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).fileName();
        // The main program is reported with an empty name by some loaders.
        if (name.isEmpty())
            name = ownModuleName();
        // Subtracting the load base makes the offset independent of where the module was loaded:
        // 0x7f0000001a2b in a module at 0x7f0000000000 gives 0x1a2b.
        return {name, reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(info.dli_fbase)};
    }
    // A null or unresolved address falls back to the program's file name and offset 0.
    return {QFileInfo(QCoreApplication::applicationFilePath()).fileName(), 0};
}

QString errorDisplayText(const QString& message)
{
    // The comparison is by character code: "Failed" gains a full stop, while "Failed!" stays as it
    // is because "!" comes before ".".
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + QLatin1Char('.');
    return message;
}

QString startupErrorText(const QString& className, const QString& moduleName, std::uintptr_t offset,
                         const QString& message)
{
    // The offset is padded to at least eight hexadecimal digits, 0x1a2b giving 00001A2B, and is
    // upper-cased alone so that the names keep their case.
    QString text = QStringLiteral("Exception %1 in module %2 at %3.\n")
                       .arg(className, moduleName, QStringLiteral("%1").arg(offset, 8, 16, QLatin1Char('0')).toUpper());
    text += message;
    // Unlike in errorDisplayText, any last character other than a full stop gets one added, "!"
    // included.
    if (!message.isEmpty() && !message.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    return text;
}

void showErrorDisplay(const std::exception& failure)
{
    showErrorDisplay(describeFailure(failure).message);
}

void showErrorDisplay(const QString& message)
{
    QMessageBox box(QMessageBox::Critical, applicationTitle(), errorDisplayText(message));
    box.setObjectName(QStringLiteral("ErrorDisplay"));
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(addButton(box, QStringLiteral("OK"), QMessageBox::AcceptRole, "OK"));
    box.exec();
}

void showStartupErrorBox(const std::exception& failure)
{
    const FailureInfo info = describeFailure(failure);
    const ModuleAddress where = locateAddress(info.address);
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Application Error"),
                    startupErrorText(info.className, where.moduleName, where.offset, info.message));
    box.setObjectName(QStringLiteral("ApplicationErrorBox"));
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.setDefaultButton(addButton(box, QStringLiteral("OK"), QMessageBox::AcceptRole, "OK"));
    box.exec();
}

void showMessage(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, applicationTitle(), text);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(addButton(box, QStringLiteral("OK"), QMessageBox::AcceptRole, "OK"));
    box.exec();
}

ModalResult messageDlg(const QString& text, MsgDlgType type, MsgDlgButtons buttons)
{
    QMessageBox::Icon icon = QMessageBox::Warning;
    QString caption = QStringLiteral("Warning");
    if (type == MsgDlgType::Information) {
        icon = QMessageBox::Information;
        caption = QStringLiteral("Information");
    } else if (type == MsgDlgType::Confirmation) {
        icon = QMessageBox::Question;
        caption = QStringLiteral("Confirm");
    }
    QMessageBox box(icon, caption, text);
    box.setObjectName(QStringLiteral("MessageDlg"));
    box.setTextFormat(Qt::PlainText);

    struct Choice
    {
        MsgDlgBtn flag;
        const char* label;
        const char* name;
        ModalResult result;
        QMessageBox::ButtonRole role;
    };
    // Table order is the order of adding, and the first button added becomes the default: with No
    // and OK asked for, that is No.
    static constexpr Choice choices[] = {
        {MsgDlgBtn::Yes, "&Yes", "Yes", mrYes, QMessageBox::YesRole},
        {MsgDlgBtn::No, "&No", "No", mrNo, QMessageBox::NoRole},
        {MsgDlgBtn::OK, "OK", "OK", mrOk, QMessageBox::AcceptRole},
    };
    QList<QPair<QAbstractButton*, ModalResult>> made;
    for (const Choice& choice : choices) {
        if (!buttons.testFlag(choice.flag))
            continue;
        QPushButton* button = addButton(box, QString::fromLatin1(choice.label), choice.role, choice.name);
        if (made.isEmpty())
            box.setDefaultButton(button);
        made.append({button, choice.result});
    }
    box.exec();
    for (const auto& [button, result] : made)
        if (box.clickedButton() == button)
            return result;
    // Reached when none of the buttons made here was clicked, as with an empty set of flags.
    return mrCancel;
}

} // namespace lv
