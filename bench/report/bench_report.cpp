// The two address reports over a large address table: running the label sheet
// and the address list into pages, and painting one page at printer resolution.
//   QT_QPA_PLATFORM=offscreen build/bench/report/bench_report

#include "tools/TableTool.h"

#include "reports/qretk.h"
#include "reports/qrliste.h"

#include "db/Query.h"
#include "db/Session.h"
#include "report/QuickRep.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <sys/stat.h>

#include <memory>

namespace {

// An alias folder with an address table of `rows` rows and a window "Form3"
// that holds the address query, as the reports expect to find it.
struct AddressBank
{
    // Builds everything in the order the parts depend on: the alias configuration, the filled
    // table, then the window with its query, and the reports last.
    explicit AddressBank(int rows)
    {
        const QString config = dir.filePath(QStringLiteral("dbengine.ini"));
        tabletool::writeConfig(config, QStringLiteral("Tolvane"), dir.path(), QString(), true);
        lv::Session::defaultSession().reset();
        lv::Session::defaultSession().setConfigFile(config);
        // The database is written directly through SQLite, without the session, and is closed
        // again before the query object is made.
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(dir.filePath(QStringLiteral("address.DB"))).constData(), &db);
        // BEGIN at the end leaves a transaction open, so all the inserts below share the one
        // COMMIT instead of each being committed to disk on its own.
        sqlite3_exec(db,
                     "CREATE TABLE address (Name VARCHAR(45), SiraNo INTEGER PRIMARY KEY AUTOINCREMENT, Address1 "
                     "VARCHAR(45), Address2 VARCHAR(45), Zipkod VARCHAR(12), City VARCHAR(30), Country VARCHAR(30), "
                     "WorkTel VARCHAR(20)); BEGIN;",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        // Only the name is a parameter; SiraNo is left out, so SQLite numbers the rows itself.
        sqlite3_prepare_v2(db,
                           "INSERT INTO address (Name, Address1, Address2, Zipkod, City, Country, WorkTel) VALUES "
                           "(?1, 'Atatürk Bulvarı 45/3', 'Kızılay', '06420', 'Ankara', 'Türkiye', '0312 555 02 02')",
                           -1, &st, nullptr);
        for (int i = 0; i < rows; ++i) {
            const std::string name = "Kişi Numara " + std::to_string(i);
            // SQLITE_TRANSIENT makes SQLite copy the text, as the string ends with this pass of
            // the loop.
            sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        // The statement goes before the connection: sqlite3_close refuses to close while a
        // prepared statement is left.
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);

        form.setObjectName(QStringLiteral("Form3"));
        // The form is the query's parent and deletes it.
        auto* query = new lv::Query(&form);
        query->setObjectName(QStringLiteral("Qetiket"));
        query->setDatabaseName(QStringLiteral("Tolvane"));
        query->sql().add(QStringLiteral("select * from address"));
        query->setRequestLive(true);
        labels = std::make_unique<TQRetiket>();
        list = std::make_unique<TQRListForm>();
    }
    ~AddressBank() { lv::Session::defaultSession().reset(); }

    // Members are destroyed in reverse order: the reports first, then the form with its query, and
    // the folder with the database file last.
    QTemporaryDir dir;
    QMainWindow form;
    std::unique_ptr<TQRetiket> labels;
    std::unique_ptr<TQRListForm> list;
};

// One bank at a time: the session's alias names the folder of the last one made.
AddressBank& bank(int rows)
{
    static std::unique_ptr<AddressBank> current;
    static int currentRows = -1;
    if (!current || currentRows != rows) {
        // The old bank must go before the new one is built. Assigning directly would run the old
        // destructor after the new constructor, and its reset would hit the session just
        // configured for the new bank.
        current.reset();
        current = std::make_unique<AddressBank>(rows);
        currentRows = rows;
    }
    return *current;
}

void BM_PrepareLabelSheet(benchmark::State& state)
{
    // The bank is fetched before the timed loop, so filling the table isn't measured. Google
    // Benchmark may call this function several times for one size, and those calls reuse the same
    // bank.
    AddressBank& b = bank(int(state.range(0)));
    int pages = 0;
    for (auto _ : state)
        pages = b.labels->QuickRep1->prepare().pageCount();
    state.counters["pages"] = pages;
}
BENCHMARK(BM_PrepareLabelSheet)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PrepareAddressList(benchmark::State& state)
{
    // The label runs end at 10000 rows, so in a full run the first call here, with 100, builds a
    // new bank.
    AddressBank& b = bank(int(state.range(0)));
    int pages = 0;
    for (auto _ : state)
        pages = b.list->QuickRep1->prepare().pageCount();
    state.counters["pages"] = pages;
}
BENCHMARK(BM_PrepareAddressList)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PaintListPageAt300Dpi(benchmark::State& state)
{
    AddressBank& b = bank(1000);
    // The pages are prepared once, outside the loop, which leaves only the painting of the first
    // page (index 0) in the measured time.
    const lv::ReportDocument doc = b.list->QuickRep1->prepare();
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.renderPage(0, 300));
}
BENCHMARK(BM_PaintListPageAt300Dpi)->Unit(benchmark::kMillisecond);

} // namespace
