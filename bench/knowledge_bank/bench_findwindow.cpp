// The find window's share of the start-up and its painting over a large
// web-address table: creating the window (which binds its grid to the main
// window's open URL table), painting a screen of striped rows at the top and
// at the end of the table. Run with
//   QT_QPA_PLATFORM=offscreen build/bench/knowledge_bank/bench_findwindow

#include "tools/TableTool.h"

#include "knowledge_bank/AdresU.h"
#include "knowledge_bank/Unit1.h"

#include "db/Session.h"
#include "db/Table.h"
#include "ui/Application.h"

#include "BenchMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <sys/stat.h>

#include <memory>
#include <string>

namespace {

void exec(const QString& file, const char* sql)
{
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(file).constData(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// An alias folder with the tables the main window opens and `rows` web addresses.
struct Bank
{
    explicit Bank(int rows)
    {
        const QString config = dir.filePath(QStringLiteral("dbengine.ini"));
        tabletool::writeConfig(config, QStringLiteral("Tolvane"), dir.path(), QString(), true);
        exec(dir.filePath(QStringLiteral("notbook.DB")),
             "CREATE TABLE notbook (Category VARCHAR(30), Question VARCHAR(100), Answer TEXT);"
             "INSERT INTO notbook VALUES ('Genel', 'Konu', '{\\rtf1 Konu}')");
        exec(dir.filePath(QStringLiteral("English.DB")), "CREATE TABLE English (Ing VARCHAR(60), Tur VARCHAR(200))");
        exec(dir.filePath(QStringLiteral("Urltext.db")),
             "CREATE TABLE Urltext (URL VARCHAR(255), Aciklama VARCHAR(255))");

        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(dir.filePath(QStringLiteral("URL.DB"))).constData(), &db);
        sqlite3_exec(db, "CREATE TABLE URL (URL VARCHAR(255)); BEGIN;", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO URL VALUES (?1)", -1, &st, nullptr);
        for (int i = 0; i < rows; ++i) {
            const std::string url = "https://www.ornek" + std::to_string(i) + ".com.tr/sayfa";
            sqlite3_bind_text(st, 1, url.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);

        lv::Session::defaultSession().reset();
        lv::Session::defaultSession().setConfigFile(config);
    }
    QTemporaryDir dir;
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
