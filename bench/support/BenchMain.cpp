/*
 * Runs a benchmark program from start to end. Environment objects queue their steps before main
 * begins; main then creates the application, runs the set-ups in order, the benchmarks, and the
 * tear-downs backwards. Either step of a pair may be empty and is then skipped.
 */
#include "BenchMain.h"

#include <benchmark/benchmark.h>

#ifdef LORVESSA_BENCH_CORE
#include <QCoreApplication>
using BenchApplication = QCoreApplication;
#else
#include <QApplication>
using BenchApplication = QApplication;
#endif

#include <vector>

namespace {

struct Steps
{
    std::function<void()> setUp;
    std::function<void()> tearDown;
};

// Filled by the programs' Environment objects while statics are initialised.
std::vector<Steps>& environments()
{
    // A local static is built on first use, so an Environment in another source file can register
    // whatever the order of static initialisation.
    static std::vector<Steps> all;
    return all;
}

} // namespace

namespace lvbench {

Environment::Environment(std::function<void()> setUp, std::function<void()> tearDown)
{
    environments().push_back({std::move(setUp), std::move(tearDown)});
}

} // namespace lvbench

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    BenchApplication app(argc, argv);
    for (const auto& steps : environments()) {
        if (steps.setUp)
            steps.setUp();
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (auto it = environments().rbegin(); it != environments().rend(); ++it) {
        if (it->tearDown)
            it->tearDown();
    }
    return 0;
}
