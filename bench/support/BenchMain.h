#pragma once

// The benchmark programs share one main() (BenchMain.cpp): Qt's offscreen
// platform unless another is chosen, the application object, then Google
// Benchmark's runs over what the program registered.

#include <functional>

namespace lvbench {

// What a program needs around its runs beyond the application object: set up
// once it exists, torn down before it goes (windows and data sets close while
// it still exists). Declare one at namespace scope; several run in order of
// construction and are torn down in reverse.
class Environment
{
public:
    explicit Environment(std::function<void()> setUp, std::function<void()> tearDown = {});
};

} // namespace lvbench
