// What the start-up spends before the main window: decoding the splash
// picture and building the splash window from its layout.

#include "knowledge_bank/splash.h"

#include "ui/Application.h"
#include "ui/Jpeg.h"

#include <QApplication>
#include <QFile>

#include "BenchMain.h"

#include <benchmark/benchmark.h>

#include <memory>

static void BM_DecodeSplashPicture(benchmark::State& state)
{
    QFile file(QStringLiteral(":/splash/splash.jpg"));
    splashPicture(); // registers the resources
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    for (auto _ : state)
        benchmark::DoNotOptimize(lv::decodeJpeg(bytes));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_DecodeSplashPicture);

static void BM_CreateSplashWindow(benchmark::State& state)
{
    for (auto _ : state) {
        Tsplashfrm form;
        benchmark::DoNotOptimize(form.Image1);
    }
}
BENCHMARK(BM_CreateSplashWindow);

static void BM_ShowAndPaintSplashWindow(benchmark::State& state)
{
    for (auto _ : state) {
        Tsplashfrm form;
        lv::showAndPaint(&form);
    }
}
BENCHMARK(BM_ShowAndPaintSplashWindow);

namespace {

// The main window's creation handler reports its failures through it.
std::unique_ptr<lv::Application> g_application;
const lvbench::Environment applicationObject([] { g_application = std::make_unique<lv::Application>(); },
                                             [] { g_application.reset(); });

} // namespace
