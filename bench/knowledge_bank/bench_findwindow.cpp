// The find window's share of the start-up and its painting over a large
// web-address table: creating the window (which binds its grid to the main
// window's open URL table), painting a screen of striped rows at the top and
// at the end of the table. Run with
//   QT_QPA_PLATFORM=offscreen build/bench/knowledge_bank/bench_findwindow

#include "AliasFolder.h"
#include "SqliteFile.h"

#include "knowledge_bank/AdresU.h"
#include "knowledge_bank/Unit1.h"

#include "db/Table.h"
#include "ui/Application.h"

#include "BenchMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

namespace {

// An alias folder with the tables the main window opens and `rows` web addresses.
struct Bank
{
    explicit Bank(int rows)
    {
        dir.writeConfig();
        dir.createProgramTables();
        dir.exec(QStringLiteral("notbook.DB"),
                 QStringLiteral("INSERT INTO notbook VALUES ('Genel', 'Konu', '{\\rtf1 Konu}')"));
        lvfixture::insertRows(
            dir.file(QStringLiteral("URL.DB")), QStringLiteral("INSERT INTO URL VALUES (?1)"), rows,
            [](int i) { return QByteArrayList{"https://www.ornek" + QByteArray::number(i) + ".com.tr/sayfa"}; });
        dir.pointSession();
    }
    lvfixture::AliasFolder dir;
};

std::unique_ptr<Bank> g_bank;
std::unique_ptr<TForm3> g_form;
int g_rows = -1;

void closeMainWindow()
{
    g_form.reset();
    Form3 = nullptr;
    g_bank.reset();
    g_rows = -1;
}

// One main window over a bank of the given size, kept for the benchmarks of that size.
TForm3* mainWindowOver(int rows)
{
    if (g_rows != rows) {
        closeMainWindow();
        g_bank = std::make_unique<Bank>(rows);
        g_form = std::make_unique<TForm3>();
        Form3 = g_form.get();
        g_rows = rows;
    }
    return g_form.get();
}

void BM_CreateFindWindow(benchmark::State& state)
{
    TForm3* main = mainWindowOver(int(state.range(0)));
    for (auto _ : state) {
        TBulfrm window;
        benchmark::DoNotOptimize(window.DBGrid1->model()->rowCount());
    }
    state.counters["rows"] = double(main->Table1->recordCount());
}
BENCHMARK(BM_CreateFindWindow)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_PaintStripedRows(benchmark::State& state)
{
    TForm3* main = mainWindowOver(int(state.range(0)));
    TBulfrm window;
    window.show();
    if (state.range(1))
        main->Table1->last();
    else
        main->Table1->first();
    for (auto _ : state)
        benchmark::DoNotOptimize(window.DBGrid1->viewport()->grab());
    state.SetLabel(state.range(1) ? "at the end" : "at the top");
}
BENCHMARK(BM_PaintStripedRows)->Args({1000, 0})->Args({100000, 0})->Args({100000, 1})->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// The main window's creation handler reports its failures through it; the
// window closes before it goes.
std::unique_ptr<lv::Application> g_application;
const lvbench::Environment applicationObject([] { g_application = std::make_unique<lv::Application>(); },
                                             [] {
                                                 closeMainWindow();
                                                 g_application.reset();
                                             });

} // namespace
