// The main window over a note whose body is 100 KB or 1 MB of runs one letter
// long ("\b a\b0 b\i c\i0 " over and over), all in one paragraph or split
// into paragraphs of 50 runs: the start-up, which shows the first note;
// moving to the next note and back; and a letter typed into the note and
// posted. Run with QT_QPA_PLATFORM=offscreen.

#include "BenchBank.h"
#include "../richtext/ShortRuns.h"
#include "SqliteFile.h"

#include "knowledge_bank/AdresU.h"

#include "db/Query.h"
#include "dbui/DBRichEdit.h"
#include "ui/Application.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A bank of 20 generated notes whose first note has the body of short runs.
struct Bank
{
    Bank(qsizetype bytes, bool paragraphs) : bank(20)
    {
        const QString body = QString::fromLatin1(lvbench::shortRunsNote(bytes, paragraphs));
        lvfixture::execSql(bank.path() + QStringLiteral("/notbook.DB"),
                           QStringLiteral("UPDATE notbook SET Answer = ") + lvfixture::sqlText(body) +
                               QStringLiteral(" WHERE rowid = 1"));
    }
    lvbench::BenchBank bank;
    lv::Application app;
};

void startWithTheNote(benchmark::State& state)
{
    Bank b(state.range(0), state.range(1));
    for (auto _ : state) {
        TForm3 form;
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(form.DBRichEdit1->textLength());
        state.PauseTiming();
        form.hide();
        state.ResumeTiming();
    }
}

void moveToTheNextNoteAndBack(benchmark::State& state)
{
    Bank b(state.range(0), state.range(1));
    TForm3 form;
    QCoreApplication::processEvents();
    for (auto _ : state) {
        form.Query1->next();
        QCoreApplication::processEvents();
        form.Query1->prior();
        QCoreApplication::processEvents();
    }
    if (form.DBRichEdit1->textLength() < state.range(0) / 8)
        state.SkipWithError("the note is not shown");
}

void typeALetterAndPost(benchmark::State& state)
{
    Bank b(state.range(0), state.range(1));
    TForm3 form;
    QCoreApplication::processEvents();
    for (auto _ : state) {
        form.DBRichEdit1->beginEdit();
        form.DBRichEdit1->moveCursor(QTextCursor::End);
        form.DBRichEdit1->insertPlainText(QStringLiteral("x"));
        QCoreApplication::processEvents();
        form.Query1->post();
        QCoreApplication::processEvents();
    }
    if (form.Query1->state() != lv::DataSetState::Browse)
        state.SkipWithError("the note was not posted");
}

void shapes(benchmark::internal::Benchmark* b)
{
    for (int64_t s : {int64_t(100 << 10), int64_t(1 << 20)})
        for (int64_t paragraphs : {0, 1})
            b->Args({s, paragraphs});
    b->ArgNames({"bytes", "paragraphs"});
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(startWithTheNote)->Apply(shapes);
BENCHMARK(moveToTheNextNoteAndBack)->Apply(shapes);
BENCHMARK(typeALetterAndPost)->Apply(shapes);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
