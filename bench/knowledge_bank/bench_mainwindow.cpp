// How long the main window takes to come up: the layout, the image list, the
// dialogs and the creation handler with its font list. Run with
// QT_QPA_PLATFORM=offscreen.

#include "BenchBank.h"

#include "knowledge_bank/AdresU.h"

#include <QApplication>
#include <QFontDatabase>

#include <benchmark/benchmark.h>

namespace {

void createMainWindow(benchmark::State& state)
{
    const lvbench::BenchBank bank(100);
    for (auto _ : state) {
        TForm3 form;
        benchmark::DoNotOptimize(form.ComboBox1->count());
        state.PauseTiming();
        form.hide();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["fonts"] = double(QFontDatabase::families().size());
}
BENCHMARK(createMainWindow)->Unit(benchmark::kMillisecond);

} // namespace
