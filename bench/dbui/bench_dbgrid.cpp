// The topic list over a large notes table: opening the query with the grid
// bound to it, painting a screen of rows, and jumping to the last row.
//   QT_QPA_PLATFORM=offscreen build/bench/dbui/bench_dbgrid

#include "AliasFolder.h"
#include "NotesTable.h"
#include "SqliteFile.h"

#include "db/DataSource.h"
#include "db/Query.h"
#include "dbui/DBGrid.h"
#include "dbui/DataSetModel.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>

namespace {

// A temporary alias folder whose notes table holds the given number of rows. Each body is 2000
// bytes, so that a row weighs about as much as a short note.
struct Bank
{
    explicit Bank(int rows)
    {
        dir.writeConfig();
        dir.pointSession();
        const QString notes = dir.file(QStringLiteral("notbook.DB"));
        lvfixture::execSql(notes, lvfixture::notesTableSql());
        const QByteArray body(2000, 'x');
        lvfixture::insertRows(notes, QStringLiteral("INSERT INTO notbook VALUES ('Genel', ?1, ?2)"), rows, [&](int i) {
            return QByteArrayList{"Konu " + QByteArray::number(i), body};
        });
    }
    lvfixture::AliasFolder dir;
};

// A live query, its data source and a one-column grid, bound together but left closed, so that
// each benchmark decides when the open happens. The drawing handler captures this object's
// address, so a Grid must stay where it was built.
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
                             // The stripe follows the query's current record, not the cell's row
                             // argument: record 2 is tinted, record 3 white. The fill must precede
                             // the default drawing, or it would cover the text.
                             p->fillRect(r, query.recNo() % 2 == 0 ? QColor(210, 210, 255) : QColor(Qt::white));
                             grid.defaultDrawColumnCell(p, r, c, f, s);
                         });
    }
    // Members are destroyed in reverse order, so the grid goes before the source and the source
    // before the query it points to.
    lv::Query query;
    lv::DataSource source;
    lv::DBGrid grid;
};

Bank& bank()
{
    // Built on the first call and shared by the later benchmarks. They call it ahead of their
    // timed loops, which keeps the 100000 inserts out of the results.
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
        // The close is not timed, but it must happen, so that the next round opens a closed query
        // again.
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
    // Grabbing renders the viewport at once, without waiting for a paint event from the event
    // loop.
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
    // One round is two jumps, so the reported time covers both. sendEvent delivers before it
    // returns and does not take ownership, which is why the events can live on the stack.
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
