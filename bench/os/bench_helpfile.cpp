// How long a help request spends reading its file (the viewer reads it on
// every request): files of 10, 1,000 and 10,000 topics.

#include "os/HelpFile.h"

#include <benchmark/benchmark.h>

namespace {

QByteArray helpFile(int topics)
{
    QByteArray bytes = QByteArrayLiteral("LORVESSA HELP 1\nTitle: Ölçüm\nContents: 1\n\n");
    for (int i = 1; i <= topics; ++i) {
        bytes += "@topic " + QByteArray::number(i) + " Konu " + QByteArray::number(i) + '\n';
        bytes += "<p>Bu konu notların aranmasını, düzenlenmesini ve yazdırılmasını anlatır.</p>\n"
                 "<p><a href=\"topic:1\">İçindekiler</a></p>\n";
    }
    return bytes;
}

void parse(benchmark::State& state)
{
    const QByteArray bytes = helpFile(int(state.range(0)));
    for (auto _ : state) {
        lv::HelpFile file;
        benchmark::DoNotOptimize(file.parse(bytes));
        benchmark::DoNotOptimize(file.topic(1));
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(parse)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
