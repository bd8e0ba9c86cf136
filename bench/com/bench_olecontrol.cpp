// What a hosted control costs the main window: creating it through the
// registry while the layout loads (the module is loaded by the first run),
// its first show with the stored state, and the moves of a resize. Run with
// QT_QPA_PLATFORM=offscreen.

#include "com/OleControl.h"
#include "ui/PageControl.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTabWidget>

#include "BenchMain.h"

#include <benchmark/benchmark.h>

namespace {

const QUuid dictionary(QStringLiteral("{0DFF44F6-DF4D-4B31-ACF2-7D7C07B34D47}"));
const QString state =
    QStringLiteral("545046300B5450656C6C61676C6F73580A50656C6C61676C6F73580743617074696F6E0604476C6F730000");

void creation(benchmark::State& s)
{
    QWidget page;
    for (auto _ : s) {
        lv::OleControl control(dictionary, &page);
        benchmark::DoNotOptimize(control.size());
    }
}
BENCHMARK(creation);

void firstShow(benchmark::State& s)
{
    QTabWidget pages;
    auto* first = new QWidget;
    auto* second = new QWidget;
    pages.addTab(first, QStringLiteral("1"));
    pages.addTab(second, QStringLiteral("2"));
    pages.show();
    for (auto _ : s) {
        s.PauseTiming();
        lv::setActivePage(&pages, first);
        auto* control = new lv::OleControl(dictionary, second);
        control->setControlDataText(state);
        s.ResumeTiming();
        lv::setActivePage(&pages, second);
        benchmark::DoNotOptimize(control->isInPlaceActive());
        s.PauseTiming();
        delete control;
        s.ResumeTiming();
    }
}
BENCHMARK(firstShow);

void moves(benchmark::State& s)
{
    QWidget page;
    page.resize(800, 600);
    lv::OleControl control(dictionary, &page);
    int i = 0;
    for (auto _ : s) {
        control.setTop(i % 50);
        control.setLeft(i % 70);
        ++i;
    }
}
BENCHMARK(moves);

} // namespace

namespace {

// The hosted controls keep their lists in a folder of the test mode's, not the user's.
const lvbench::Environment ownFolders([] { QStandardPaths::setTestModeEnabled(true); });

} // namespace
