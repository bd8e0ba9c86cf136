#pragma once

#include <QString>
#include <QStringList>

namespace lv {

class AutomationRegistry;

// The desktop's office suite, which serves the word-processor and spreadsheet
// ProgIDs here: the first of "libreoffice" and "soffice" found on the PATH;
// empty when none is installed.
QString officeSuiteProgram();

// Registers "Word.Basic" and "Excel.Application". Creating either object fails
// with "Server execution failed" when no office suite is installed. The
// objects keep the application hidden until it is shown; then every new
// document or workbook opens in the suite.
//
//   Word.Basic:        AppShow, FileNew
//   Excel.Application: Workbooks (its Add and Count), Visible (read and write)
void registerOfficeServers(AutomationRegistry& registry);

} // namespace lv
