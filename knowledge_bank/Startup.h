#pragma once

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

// The name of the single-instance guard.
inline constexpr const char* singleInstanceName = "OneCopymutex";
