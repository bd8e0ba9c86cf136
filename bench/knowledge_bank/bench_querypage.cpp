// The query page's commands through the real window over a generated bank:
// the field search by topic and by body, a free statement and "Tüm Veri".
// LORVESSA_BENCH_NOTES sets the number of notes (10000). Run with
// QT_QPA_PLATFORM=offscreen.

#include "BenchBank.h"

#include "knowledge_bank/AdresU.h"

#include "db/Query.h"
#include "ui/RadioGroup.h"
#include "ui/StatementMemo.h"

#include <QApplication>

#include "BenchMain.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

int noteCount()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("LORVESSA_BENCH_NOTES", &ok);
    return ok && n > 0 ? n : 10000;
}

struct Window
{
    Window() : bank(noteCount()), form(std::make_unique<TForm3>()) {}
    lvbench::BenchBank bank;
    std::unique_ptr<TForm3> form;
};

Window& window()
{
    static Window w;
    return w;
}

void fieldSearch(benchmark::State& state, int item, const QString& word)
{
    TForm3* f = window().form.get();
    f->RadioGroup1->setItemIndex(item);
    f->Edit2->setText(word);
    for (auto _ : state) {
        f->SpeedButton1Click();
        benchmark::DoNotOptimize(f->Query1->recordCount());
    }
    state.counters["found"] = double(f->Query1->recordCount());
    state.counters["notes"] = double(noteCount());
}

void BM_FieldSearch_Topic(benchmark::State& state)
{
    fieldSearch(state, 1, QStringLiteral("deniz"));
}
BENCHMARK(BM_FieldSearch_Topic)->Unit(benchmark::kMillisecond);

void BM_FieldSearch_Body(benchmark::State& state)
{
    // The body is searched in its stored source, where only ASCII words stand as typed.
    fieldSearch(state, 2, QStringLiteral("kitap"));
}
BENCHMARK(BM_FieldSearch_Body)->Unit(benchmark::kMillisecond);

void BM_FieldSearch_Category(benchmark::State& state)
{
    fieldSearch(state, 0, QStringLiteral("Tarih"));
}
BENCHMARK(BM_FieldSearch_Category)->Unit(benchmark::kMillisecond);

void BM_FreeStatement(benchmark::State& state)
{
    TForm3* f = window().form.get();
    f->Memo3->setText(QStringLiteral("select * from notbook where Category = 'Bilim'"));
    for (auto _ : state) {
        f->SpeedButton10Click();
        benchmark::DoNotOptimize(f->Query1->recordCount());
    }
    state.counters["found"] = double(f->Query1->recordCount());
}
BENCHMARK(BM_FreeStatement)->Unit(benchmark::kMillisecond);

void BM_AllNotes(benchmark::State& state)
{
    TForm3* f = window().form.get();
    for (auto _ : state) {
        f->SpeedButton6Click();
        benchmark::DoNotOptimize(f->Query1->recordCount());
    }
    state.counters["notes"] = double(f->Query1->recordCount());
}
BENCHMARK(BM_AllNotes)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// The window closes while the application object still exists.
const lvbench::Environment closeWindow({}, [] { window().form.reset(); });

} // namespace
