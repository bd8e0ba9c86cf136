#pragma once

#include <QLoggingCategory>

#include <functional>
#include <vector>

namespace lv {
class Application;
}

// One window that the start-up has the application object create.
struct CreationEntry
{
    const char* name;
    std::function<void(lv::Application&)> create;
};
using CreationList = std::vector<CreationEntry>;

// The program's start-up, message loop and exit. Returns the exit code: 0
// after a normal end and when another copy runs, 1 when the start-up fails.
int runStartup(int argc, char** argv, const CreationList& windows);

// Where the start-up got to: the main window that came up, or the failure that
// ended it. Silent unless asked for, as QT_LOGGING_RULES="lorvessa.startup.info=true"
// does, for a user who starts the program from a terminal and for the tests
// that watch a real process.
Q_DECLARE_LOGGING_CATEGORY(lcStartup)

// The name of the single-instance guard.
inline constexpr const char* singleInstanceName = "OneCopymutex";
