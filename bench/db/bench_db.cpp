// The notes store at scale, side by side with SQLite's own C API doing the same work.

#include "AliasFolder.h"
#include "NoteGenerator.h"
#include "NotesTable.h"

#include "db/Query.h"

#include <QCoreApplication>
#include <QFile>

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>

#include <memory>

namespace {

struct Bank
{
    lvfixture::AliasFolder dir;
    QString notes;
    int count = 0;
    qint64 shortBytes = 0; // UTF-8 bytes of Category and Question over all notes
};

Bank& bank()
{
    // Destroyed at exit, so that the generated notes (some GB at a million) go with it.
    static const std::unique_ptr<Bank> b = [] {
        auto bank = std::make_unique<Bank>();
        bank->count = qEnvironmentVariableIsSet("LORVESSA_BENCH_NOTES")
                          ? qEnvironmentVariableIntValue("LORVESSA_BENCH_NOTES")
                          : 100000;
        bank->notes = lvbench::generateNotes(bank->dir.path(), bank->count);
        bank->dir.writeConfig();
        bank->dir.pointSession();
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(bank->notes).constData(), &db);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db,
                           "select sum(length(cast(Category as blob)) + length(cast(Question as blob))) from notbook",
                           -1, &st, nullptr);
        sqlite3_step(st);
        bank->shortBytes = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        sqlite3_close(db);
        return bank;
    }();
    return *b;
}

using lvfixture::notesQuery;

// --- Opening "select * from notbook" and reaching the first row ---

// Resident memory of the process from /proc/self/status ("VmRSS", "VmHWM"), in bytes.
qint64 residentBytes(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// Starts a new peak of resident memory at the present size (VmHWM := VmRSS).
bool resetResidentPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// Time: the open alone. Memory, per open: the bytes that the result's store takes,
// and how much the process's resident memory grows while the result is read (peak)
// and once it is open (settled). Freed memory is given back to the system before
// each open, so that every open starts from the same footing; the first open of the
// process also creates the engine's connection and its page cache.
void BM_Open_Engine(benchmark::State& state)
{
    Bank& b = bank();
    auto q = notesQuery(QStringLiteral("select * from notbook"));
    qint64 storeBytes = 0;
    qint64 settled = 0;
    qint64 peak = 0;
    bool peakKnown = true;
    for (auto _ : state) {
        state.PauseTiming();
        q->close();
        malloc_trim(0);
        const qint64 before = residentBytes("VmRSS");
        peakKnown = resetResidentPeak() && peakKnown;
        state.ResumeTiming();
        q->open();
        benchmark::DoNotOptimize(q->fieldByName(QStringLiteral("Question"))->asString());
        state.PauseTiming();
        settled = residentBytes("VmRSS") - before;
        peak = residentBytes("VmHWM") - before;
        storeBytes = q->storeBytes();
        state.ResumeTiming();
    }
    constexpr double MB = 1024.0 * 1024.0;
    state.counters["rows"] = q->recordCount();
    state.counters["store_bytes_per_row"] = double(storeBytes) / b.count;
    state.counters["store_bytes_per_row_beyond_short_columns"] = double(storeBytes - b.shortBytes) / b.count;
    state.counters["resident_settled_MB"] = double(settled) / MB;
    if (peakKnown) {
        state.counters["resident_peak_MB"] = double(peak) / MB;
        state.counters["peak_per_settled"] = settled > 0 ? double(peak) / double(settled) : 0.0;
    }
}
BENCHMARK(BM_Open_Engine)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_Open_SQLite(benchmark::State& state)
{
    Bank& b = bank();
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(b.notes).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    int rows = 0;
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "select rowid, Category, Question from notbook", -1, &st, nullptr);
        rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_int64(st, 0));
            benchmark::DoNotOptimize(sqlite3_column_text(st, 1));
            benchmark::DoNotOptimize(sqlite3_column_text(st, 2));
            ++rows;
        }
        sqlite3_finalize(st);
    }
    state.counters["rows"] = rows;
    sqlite3_close(db);
}
BENCHMARK(BM_Open_SQLite)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// --- The incremental search: a case-insensitive prefix locate on Question ---

void BM_LocatePrefix(benchmark::State& state)
{
    Bank& b = bank();
    auto q = notesQuery(QStringLiteral("select * from notbook"));
    q->open();
    // range 0: a topic near the end (typed in small letters); range 1: a prefix that nothing has.
    const QString key = state.range(0) == 0 ? lvbench::topicOf(b.count * 9 / 10).left(12).toLower()
                                            : QStringLiteral("yok böyle bir konu");
    bool found = false;
    for (auto _ : state) {
        found = q->locate(QStringLiteral("question"), key,
                          lv::LocateOption::CaseInsensitive | lv::LocateOption::PartialKey);
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = found ? 1 : 0;
    state.counters["recNo"] = q->recNo();
}
BENCHMARK(BM_LocatePrefix)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// --- The "Metin" search: Answer LIKE '%word%' ---

void BM_Metin_Engine(benchmark::State& state)
{
    bank();
    auto q = notesQuery(QStringLiteral("select * from notbook where Answer like :w"));
    q->setParamValue(QStringLiteral("w"), QStringLiteral("%z\\'fcmr\\'fct%"));
    int rows = 0;
    for (auto _ : state) {
        q->close();
        q->open();
        rows = q->recordCount();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_Metin_Engine)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_Metin_SQLite(benchmark::State& state)
{
    Bank& b = bank();
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(b.notes).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    int rows = 0;
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "select * from notbook where Answer like ?1", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, "%z\\'fcmr\\'fct%", -1, SQLITE_STATIC);
        rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_text(st, 1));
            ++rows;
        }
        sqlite3_finalize(st);
    }
    state.counters["rows"] = rows;
    sqlite3_close(db);
}
BENCHMARK(BM_Metin_SQLite)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// --- A post of one changed note, with its durable commit ---

void BM_PostOne_Engine(benchmark::State& state)
{
    bank();
    auto q = notesQuery(QStringLiteral("select * from notbook"));
    q->open();
    q->setRecNo(1000);
    int n = 0;
    for (auto _ : state) {
        q->edit();
        q->fieldByName(QStringLiteral("Question"))->setAsString(QStringLiteral("Değişen konu %1").arg(++n));
        q->post();
    }
}
BENCHMARK(BM_PostOne_Engine)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PostOne_SQLite(benchmark::State& state)
{
    Bank& b = bank();
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(b.notes).constData(), &db);
    sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "update notbook set Question = ?1 where rowid = 1000", -1, &st, nullptr);
    int n = 0;
    for (auto _ : state) {
        const QByteArray v = QStringLiteral("Değişen konu %1").arg(++n).toUtf8();
        sqlite3_bind_text(st, 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}
BENCHMARK(BM_PostOne_SQLite)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
