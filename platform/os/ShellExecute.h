#pragma once

#include "os/ProcessStart.h"

#include <QString>

class QObject;

namespace lv {

// Results of a shell request below 33 are failures, with the platform's values.
enum ShellResult : int {
    SE_ERR_FNF = 2,          // no program or file under that name
    SE_ERR_ACCESSDENIED = 5, // found, but it could not be started
    SE_ERR_NOASSOC = 31,     // a verb that the shell does not carry out
    SE_OK = 42,
};

// The desktop's web browser: the first program of $BROWSER (a colon-separated
// list) that can be found, else x-www-browser, else sensible-browser; empty
// when there is none. An entry naming "Iexplore" itself names no browser.
QString webBrowser();

// What the shell starts for a file name: "Iexplore" (any case, with or without
// ".exe") is the web browser; any other name is a program found as it stands
// or on the PATH. Empty when nothing fits.
QString resolveShellProgram(const QString& file);

// Carries out `verb` on `file`, as the shell does: "open" (any case) starts the
// program that the file names with the parameters split as a command line (an
// empty text gives no arguments) in `directory` (empty: the current folder).
// Returns a value above 32 on success, otherwise one of the failures above.
// The owner window is where the shell would show its own messages; it shows
// none here.
int shellExecute(QObject* owner, const QString& verb, const QString& file, const QString& parameters,
                 const QString& directory, int showCommand);

} // namespace lv
