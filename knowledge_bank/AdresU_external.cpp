// TForm3: the outside programs (word processor, spreadsheet, web browser,
// media player) and the help.

#include "AdresU.h"

#include "com/Automation.h"
#include "os/PlayerPath.h"
#include "os/ProcessStart.h"
#include "os/ShellExecute.h"
#include "ui/Dialogs.h"
#include "ui/HandlerCall.h"
#include "ui/Help.h"

#include <QCoreApplication>

namespace {

const QString helpFileName = QStringLiteral("Halvern.hlp");
const int helpTopic = 333;

void warn(const QString& text)
{
    lv::messageDlg(text, lv::MsgDlgType::Warning, lv::MsgDlgBtn::OK);
}

} // namespace

void TForm3::connectExternalHandlers()
{
    // The window's own help: F1 in any of its controls opens the same topic as
    // the help button.
    lv::setWindowHelp(this, helpFileName, helpTopic);
    lv::installHelpKey(this);

    const auto bind = [this](QToolButton* button, QAction* twin, void (TForm3::*handler)()) {
        lv::connectHandler(button, &QToolButton::clicked, this, handler);
        // The menu entries of like names run their twins' commands.
        lv::connectHandler(twin, &QAction::triggered, this, handler);
    };
    bind(ToolButton14, MSWord1, &TForm3::ToolButton14Click);
    bind(ToolButton15, MSExcel1, &TForm3::ToolButton15Click);
    bind(ToolButton16, InternetExplorer1, &TForm3::ToolButton16Click);
    bind(ToolButton21, WinAmp1, &TForm3::ToolButton21Click);
    bind(ToolButton28, YardmDosyas1, &TForm3::ToolButton28Click);
}

void TForm3::ToolButton14Click()
{
    bool failed = false;
    try {
        lv::OleObject word = lv::createOleObject(QStringLiteral("Word.Basic"));
        word.call(QStringLiteral("AppShow"));
        word.call(QStringLiteral("FileNew"));
    } catch (const std::exception&) {
        failed = true;
    }
    // The object has been released on the way out of the block.
    if (failed)
        warn(QStringLiteral("Microsoft Word Bulunamadı!"));
}

void TForm3::ToolButton15Click()
{
    bool failed = false;
    try {
        lv::OleObject excel = lv::createOleObject(QStringLiteral("Excel.Application"));
        lv::OleObject workbooks = excel.getObject(QStringLiteral("WorkBooks"));
        workbooks.call(QStringLiteral("Add"));
        // Shown only once the new workbook exists.
        excel.set(QStringLiteral("visible"), lv::OleVariant::fromBool(true));
    } catch (const std::exception&) {
        failed = true;
    }
    if (failed)
        warn(QStringLiteral("Microsoft Excel bulunamadı!"));
}

void TForm3::ToolButton16Click()
{
    // Whatever the shell answers, the program shows nothing of its own.
    lv::shellExecute(this, QStringLiteral("Open"), QStringLiteral("Iexplore"), QStringLiteral(""), QString(),
                     lv::SW_SHOW);
}

void TForm3::ToolButton21Click()
{
    bool started = false;
    try {
        const QString player = lv::mapToFileSystem(lv::winampPath(QCoreApplication::applicationFilePath()));
        started = lv::startProgram(player, {}, lv::SW_SHOWNORMAL);
    } catch (const std::exception&) {
        started = false;
    }
    if (!started)
        warn(QStringLiteral("WinAmp programı yüklü değil !"));
}

void TForm3::ToolButton28Click()
{
    lv::setApplicationHelpFile(helpFileName);
    lv::helpContext(helpTopic);
}
