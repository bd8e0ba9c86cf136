// How long the statement box takes to give its display lines: "&Sorgula"
// reads the first six, the line count walks them all. Run with
// QT_QPA_PLATFORM=offscreen.

#include "ui/StatementMemo.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

QString statement(int length)
{
    const QString words = QStringLiteral("select Category, Question from notbook where Question like '%tarih%' ");
    QString text;
    while (text.size() < length)
        text += words;
    return text.left(length);
}

void firstSixLines(benchmark::State& state)
{
    lv::StatementMemo memo;
    memo.resize(179, 44);
    memo.setText(statement(int(state.range(0))));
    for (auto _ : state) {
        for (int i = 0; i < 6; ++i)
            benchmark::DoNotOptimize(memo.line(i));
    }
}
BENCHMARK(firstSixLines)->Arg(200)->Arg(lv::StatementMemo::Capacity);

void lineCount(benchmark::State& state)
{
    lv::StatementMemo memo;
    memo.resize(179, 44);
    memo.setText(statement(int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(memo.lineCount());
}
BENCHMARK(lineCount)->Arg(200)->Arg(lv::StatementMemo::Capacity);

} // namespace
