// The topic list over a large notes table: opening the query with the grid
// bound to it, painting a screen of rows, and jumping to the last row.
//   QT_QPA_PLATFORM=offscreen build/bench/dbui/bench_dbgrid

#include "tools/TableTool.h"

#include "db/DataSource.h"
#include "db/Query.h"
#include "db/Session.h"
#include "dbui/DBGrid.h"
#include "dbui/DataSetModel.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <sys/stat.h>

namespace {

struct Bank
{
    explicit Bank(int rows)
    {
        const QString config = dir.filePath(QStringLiteral("dbengine.ini"));
        tabletool::writeConfig(config, QStringLiteral("Tolvane"), dir.path(), QString(), true);
        lv::Session::defaultSession().setConfigFile(config);
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(dir.filePath(QStringLiteral("notbook.DB"))).constData(), &db);
        sqlite3_exec(db, "CREATE TABLE notbook (Category VARCHAR(30), Question VARCHAR(100), Answer TEXT); BEGIN;",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO notbook VALUES ('Genel', ?1, ?2)", -1, &st, nullptr);
        const std::string body(2000, 'x');
        for (int i = 0; i < rows; ++i) {
            const std::string topic = "Konu " + std::to_string(i);
            sqlite3_bind_text(st, 1, topic.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, body.c_str(), -1, SQLITE_STATIC);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    QTemporaryDir dir;
};

struct Grid
{
    Grid()
    {
        query.setObjectName(QStringLiteral("Query1"));
        query.setDatabaseName(QStringLiteral("Tolvane"));
        query.sql().add(QStringLiteral("select * from notbook"));
        query.setRequestLive(true);
        source.setDataSet(&query);
        grid.setDataSource(&source);
        grid.addColumn(QStringLiteral("Question"), QStringLiteral("Konular"), 520);
        grid.resize(204, 400);
        QObject::connect(&grid, &lv::DBGrid::drawColumnCell, &grid,
                         [this](QPainter* p, const QRect& r, int c, lv::Field* f, lv::GridDrawStates s) {
                             p->fillRect(r, query.recNo() % 2 == 0 ? QColor(210, 210, 255) : QColor(Qt::white));
                             grid.defaultDrawColumnCell(p, r, c, f, s);
                         });
    }
    lv::Query query;
    lv::DataSource source;
    lv::DBGrid grid;
};

Bank& bank()
{
    static Bank b(100000);
    return b;
}

// The same open with nothing bound, to tell the grid's share.
void BM_OpenAlone(benchmark::State& state)
{
    bank();
    lv::Query query;
    query.setDatabaseName(QStringLiteral("Tolvane"));
    query.sql().add(QStringLiteral("select * from notbook"));
    query.setRequestLive(true);
    for (auto _ : state) {
        query.open();
        benchmark::DoNotOptimize(query.recordCount());
        state.PauseTiming();
        query.close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenAlone)->Unit(benchmark::kMillisecond);

void BM_OpenWithGrid(benchmark::State& state)
{
    bank();
    Grid g;
    for (auto _ : state) {
        g.query.open();
        benchmark::DoNotOptimize(g.grid.model()->rowCount());
        state.PauseTiming();
        g.query.close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenWithGrid)->Unit(benchmark::kMillisecond);

void BM_PaintScreenOfRows(benchmark::State& state)
{
    bank();
    Grid g;
    g.query.open();
    g.grid.show();
    for (auto _ : state)
        benchmark::DoNotOptimize(g.grid.viewport()->grab());
}
BENCHMARK(BM_PaintScreenOfRows)->Unit(benchmark::kMillisecond);

void BM_JumpToLastRowAndBack(benchmark::State& state)
{
    bank();
    Grid g;
    g.query.open();
    g.grid.show();
    for (auto _ : state) {
        QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
        QApplication::sendEvent(&g.grid, &end);
        QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::ControlModifier);
        QApplication::sendEvent(&g.grid, &home);
        benchmark::DoNotOptimize(g.query.recNo());
    }
}
BENCHMARK(BM_JumpToLastRowAndBack)->Unit(benchmark::kMicrosecond);

} // namespace
