#pragma once

#include <QString>
#include <QStringList>

namespace lv {

// Show commands of a started program's first window, with the platform's values.
enum ShowCommand : int {
    SW_HIDE = 0,
    SW_SHOWNORMAL = 1,
    SW_SHOWMINIMIZED = 2,
    SW_SHOWMAXIMIZED = 3,
    SW_SHOW = 5,
};

// Starts `programFile` as a new process that runs on by itself (nobody waits
// for it). The whole name is the program: blanks in it never split it into a
// program and arguments. True when the process started; false when there is
// no executable file under that name or the start failed.
//
// The window system places the started program's windows, so the show command
// cannot be imposed; it reaches the program in LORVESSA_SHOW_COMMAND, for a
// program of ours that wants to honour it.
bool startProgram(const QString& programFile, const QStringList& arguments = {}, int showCommand = SW_SHOWNORMAL);

} // namespace lv
