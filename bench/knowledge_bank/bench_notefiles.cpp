// The transfer behind the note tool bar's load and save, for rich-text files of
// 4 KB, 64 KB and 1 MB, without the file dialogs: the file read into the
// staging editor, copied and pasted into an empty new note; and the note
// copied, pasted into the staging editor and written to a file. Run with
// QT_QPA_PLATFORM=offscreen.

#include "BenchBank.h"

#include "knowledge_bank/AdresU.h"

#include "db/Query.h"
#include "dbui/DBRichEdit.h"
#include "ui/Application.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Rich text of about `bytes` bytes: paragraphs with bold and coloured words.
QByteArray richTextOf(qsizetype bytes)
{
    lv::RichEdit edit;
    QString source = QStringLiteral("{\\rtf1\\ansi\\ansicpg1254{\\fonttbl{\\f0 Verdana;}}"
                                    "{\\colortbl ;\\red200\\green0\\blue0;}\\f0\\fs16 ");
    while (source.size() < bytes)
        source +=
            QStringLiteral("Bilgi bankas\\'fdnda {\\b kal\\'fdn} ve {\\cf1 k\\'fdrm\\'fdz\\'fd} bir sat\\'fdr.\\par ");
    source += QLatin1Char('}');
    return source.toLatin1();
}

struct Window
{
    explicit Window(qsizetype bytes) : bank(0)
    {
        file = dir.filePath(QStringLiteral("not.rtf"));
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(richTextOf(bytes));
        f.close();
        form = std::make_unique<TForm3>();
    }

    // The load's steps after the open dialog.
    void load()
    {
        form->RichEdit1->loadFromFile(file);
        form->RichEdit1->selectAll();
        form->RichEdit1->copyToClipboard();
        form->DBRichEdit1->pasteFromClipboard();
        form->DBRichEdit1->setModified(false);
        form->DBRichEdit1->setSelStart(0);
    }

    // The save's steps around the save dialog.
    void save(const QString& target)
    {
        form->DBRichEdit1->selectAll();
        form->DBRichEdit1->copyToClipboard();
        form->DBRichEdit1->setSelStart(0);
        form->RichEdit1->selectAll();
        form->RichEdit1->pasteFromClipboard();
        form->RichEdit1->saveToFile(target);
        form->DBRichEdit1->setModified(false);
    }

    lvbench::BenchBank bank;
    lv::Application app;
    QTemporaryDir dir;
    QString file;
    std::unique_ptr<TForm3> form;
};

void loadIntoANewNote(benchmark::State& state)
{
    Window w(state.range(0));
    for (auto _ : state) {
        w.load();
        benchmark::DoNotOptimize(w.form->DBRichEdit1->textLength());
        state.PauseTiming();
        if (w.form->Query1->state() != lv::DataSetState::Insert || w.form->DBRichEdit1->textLength() == 0)
            state.SkipWithError("the note did not receive the file");
        w.form->Query1->cancel();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(loadIntoANewNote)->Arg(4 << 10)->Arg(64 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

void saveTheNote(benchmark::State& state)
{
    Window w(state.range(0));
    w.load();
    const QString target = w.dir.filePath(QStringLiteral("kayit.rtf"));
    for (auto _ : state)
        w.save(target);
    if (QFile(target).size() == 0)
        state.SkipWithError("nothing was written");
    state.counters["file bytes"] = double(QFile(target).size());
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(saveTheNote)->Arg(4 << 10)->Arg(64 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

} // namespace
