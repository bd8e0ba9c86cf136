// Reading and writing notes of 2 KB, 200 KB, 1 MB and 10 MB of RTF (many
// runs of mixed formats, Turkish text), side by side with Qt's own HTML
// reading and writing of the same content; and notes of 100 KB and 1 MB made
// of runs one letter long, all in one paragraph (one word without a break)
// or split into paragraphs of 50 runs.

#include "ShortRuns.h"

#include "rtf/RtfFormat.h"
#include "rtf/RtfReader.h"
#include "rtf/RtfWriter.h"

#include "richtext/RichEdit.h"

#include <QApplication>
#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

struct Sample
{
    QByteArray rtf;
    QString html;
};

// A note grown until its RTF reaches the wanted size.
std::unique_ptr<QTextDocument> buildNote(qsizetype bytes)
{
    auto doc = std::make_unique<QTextDocument>();
    doc->setDefaultFont(QFont(QStringLiteral("Verdana"), 8));
    QTextCursor c(doc.get());
    const QStringList words = {QStringLiteral(u"Bilgi"),   QStringLiteral(u"bankası"), QStringLiteral(u"çığır"),
                               QStringLiteral(u"öğrenci"), QStringLiteral(u"şehir"),   QStringLiteral(u"İstanbul"),
                               QStringLiteral(u"ağaç"),    QStringLiteral(u"güneş"),   QStringLiteral(u"ılık"),
                               QStringLiteral(u"notları")};
    const QStringList fonts = {QStringLiteral("Verdana"), QStringLiteral("Arial"), QStringLiteral("Times New Roman")};
    const QColor colors[] = {QColor(255, 0, 0), QColor(0, 128, 0), QColor(0, 0, 255)};
    int n = 0;
    // Rough: RTF is about the text plus the control words of each run.
    qsizetype estimate = 0;
    while (estimate < bytes) {
        QTextBlockFormat bf;
        bf.setAlignment(n % 3 == 0 ? Qt::AlignLeft : n % 3 == 1 ? Qt::AlignHCenter : Qt::AlignRight);
        if (n > 0)
            c.insertBlock(bf);
        else
            c.setBlockFormat(bf);
        for (int r = 0; r < 8; ++r, ++n) {
            QTextCharFormat f;
            f.setFontFamilies({fonts.at(n % 3)});
            f.setProperty(lv::rtf::CharsetProperty, lv::rtf::TurkishCharset);
            f.setFontPointSize(8 + n % 5);
            f.setFontWeight(n % 2 ? QFont::Bold : QFont::Normal);
            f.setFontItalic(n % 3 == 0);
            f.setFontUnderline(n % 7 == 0);
            if (n % 4 == 0)
                f.setForeground(colors[n % 3]);
            const QString text = words.at(n % 10) + QLatin1Char(' ') + words.at((n * 7) % 10) + QLatin1Char(' ');
            c.insertText(text, f);
            estimate += text.size() + 24;
        }
    }
    return doc;
}

const Sample& sample(qsizetype bytes)
{
    static std::map<qsizetype, Sample> samples;
    auto it = samples.find(bytes);
    if (it == samples.end()) {
        auto doc = buildNote(bytes);
        it = samples.emplace(bytes, Sample{lv::writeRtf(doc.get()), doc->toHtml()}).first;
    }
    return it->second;
}

void setCounters(benchmark::State& state, qsizetype bytes)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
    state.counters["rtf_bytes"] = double(bytes);
}

void BM_ReadRtf(benchmark::State& state)
{
    const Sample& s = sample(state.range(0));
    for (auto _ : state) {
        QTextDocument doc;
        lv::readRtf(s.rtf, &doc);
        benchmark::DoNotOptimize(doc.characterCount());
    }
    setCounters(state, s.rtf.size());
}

void BM_SetHtml(benchmark::State& state)
{
    const Sample& s = sample(state.range(0));
    for (auto _ : state) {
        QTextDocument doc;
        doc.setHtml(s.html);
        benchmark::DoNotOptimize(doc.characterCount());
    }
    setCounters(state, s.rtf.size());
}

void BM_WriteRtf(benchmark::State& state)
{
    const Sample& s = sample(state.range(0));
    QTextDocument doc;
    lv::readRtf(s.rtf, &doc);
    for (auto _ : state)
        benchmark::DoNotOptimize(lv::writeRtf(&doc));
    setCounters(state, s.rtf.size());
}

void BM_ToHtml(benchmark::State& state)
{
    const Sample& s = sample(state.range(0));
    QTextDocument doc;
    lv::readRtf(s.rtf, &doc);
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.toHtml());
    setCounters(state, s.rtf.size());
}

// The control as the note editor uses it: load replaces the content of a
// shown editor, save writes it back.
void BM_RichEditLoad(benchmark::State& state)
{
    const Sample& s = sample(state.range(0));
    lv::RichEdit edit;
    edit.resize(600, 400);
    edit.show();
    for (auto _ : state) {
        edit.loadFromBytes(s.rtf);
        QCoreApplication::processEvents(); // includes the layout of what shows
    }
    setCounters(state, s.rtf.size());
}

void BM_RichEditSave(benchmark::State& state)
{
    const Sample& s = sample(state.range(0));
    lv::RichEdit edit;
    edit.loadFromBytes(s.rtf);
    for (auto _ : state)
        benchmark::DoNotOptimize(edit.saveToBytes());
    setCounters(state, s.rtf.size());
}

void BM_ReadShortRuns(benchmark::State& state)
{
    const QByteArray rtf = lvbench::shortRunsNote(state.range(0), state.range(1));
    for (auto _ : state) {
        QTextDocument doc;
        lv::readRtf(rtf, &doc);
        benchmark::DoNotOptimize(doc.characterCount());
    }
    setCounters(state, rtf.size());
}

void BM_RichEditLoadShortRuns(benchmark::State& state)
{
    const QByteArray rtf = lvbench::shortRunsNote(state.range(0), state.range(1));
    lv::RichEdit edit;
    edit.resize(600, 400);
    edit.show();
    for (auto _ : state) {
        edit.loadFromBytes(rtf);
        QCoreApplication::processEvents();
    }
    setCounters(state, rtf.size());
}

// A letter typed at the end, as the user does in the note: the paragraph is laid out again.
void BM_RichEditTypeIntoShortRuns(benchmark::State& state)
{
    const QByteArray rtf = lvbench::shortRunsNote(state.range(0), state.range(1));
    lv::RichEdit edit;
    edit.resize(600, 400);
    edit.show();
    edit.loadFromBytes(rtf);
    edit.moveCursor(QTextCursor::End);
    for (auto _ : state) {
        edit.insertPlainText(QStringLiteral("x"));
        QCoreApplication::processEvents();
    }
    setCounters(state, rtf.size());
}

void BM_RichEditSaveShortRuns(benchmark::State& state)
{
    const QByteArray rtf = lvbench::shortRunsNote(state.range(0), state.range(1));
    lv::RichEdit edit;
    edit.loadFromBytes(rtf);
    for (auto _ : state)
        benchmark::DoNotOptimize(edit.saveToBytes());
    setCounters(state, rtf.size());
}

// One paragraph (0) and the same runs in paragraphs (1), at 100 KB and 1 MB.
void shortRunShapes(benchmark::internal::Benchmark* b)
{
    for (int64_t s : {int64_t(100 << 10), int64_t(1 << 20)})
        for (int64_t paragraphs : {0, 1})
            b->Args({s, paragraphs});
    b->ArgNames({"bytes", "paragraphs"});
    b->Unit(benchmark::kMillisecond);
}

constexpr int64_t kSizes[] = {2 << 10, 200 << 10, 1 << 20, 10 << 20};

void sizes(benchmark::internal::Benchmark* b)
{
    for (int64_t s : kSizes)
        b->Arg(s);
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ReadRtf)->Apply(sizes);
BENCHMARK(BM_SetHtml)->Apply(sizes);
BENCHMARK(BM_WriteRtf)->Apply(sizes);
BENCHMARK(BM_ToHtml)->Apply(sizes);
BENCHMARK(BM_RichEditLoad)->Apply(sizes);
BENCHMARK(BM_RichEditSave)->Apply(sizes);
BENCHMARK(BM_ReadShortRuns)->Apply(shortRunShapes);
BENCHMARK(BM_RichEditLoadShortRuns)->Apply(shortRunShapes);
BENCHMARK(BM_RichEditTypeIntoShortRuns)->Apply(shortRunShapes);
BENCHMARK(BM_RichEditSaveShortRuns)->Apply(shortRunShapes);

} // namespace
