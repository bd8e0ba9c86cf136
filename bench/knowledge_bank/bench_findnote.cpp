// One step of find in the note over notes of growing size: the note's text
// read from the editor, cut at the search offset, upper-cased and searched.
// The step that finds the last occurrence of a word is the dearest: it reads
// the whole note. Run with QT_QPA_PLATFORM=offscreen.

#include "AliasFolder.h"
#include "SqliteFile.h"

#include "knowledge_bank/AdresU.h"

#include "dbui/DBRichEdit.h"
#include "ui/Application.h"
#include "ui/FindDialog.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// An alias folder whose one note is about `bytes` characters of plain text,
// paragraph after paragraph, with the word "kalem" only at its very end.
struct Bank
{
    explicit Bank(qsizetype bytes)
    {
        dir.createProgramTables();
        dir.writeConfig();
        dir.pointSessionByEnvironment();

        QString body;
        while (body.size() < bytes)
            body += QStringLiteral("Defterde yazılı bir satır daha, Işık ile İstanbul arasında.\r\n");
        body += QStringLiteral("kalem");
        lvfixture::insertRows(dir.file(QStringLiteral("notbook.DB")),
                              QStringLiteral("INSERT INTO notbook VALUES ('Genel', 'Uzun', ?1)"), 1,
                              [&](int) { return QByteArrayList{body.toUtf8()}; });
    }

    lvfixture::AliasFolder dir{lvfixture::AliasFolder::Layout::Subfolder};
};

void findLastWord(benchmark::State& state)
{
    Bank bank(state.range(0));
    lv::Application app;
    auto form = std::make_unique<TForm3>();
    form->FindDialog1->setFindText(QStringLiteral("kalem"));
    for (auto _ : state) {
        form->SearchOffset = 0;
        form->SearchRounds = 0;
        form->FindDialog1Find();
        benchmark::DoNotOptimize(form->DBRichEdit1->selStart());
    }
    if (form->SearchRounds != 1)
        state.SkipWithError("the word was not found");
    state.counters["chars"] = double(form->DBRichEdit1->textLength());
    state.SetBytesProcessed(int64_t(state.iterations()) * form->DBRichEdit1->textLength());
}
BENCHMARK(findLastWord)->Arg(4 << 10)->Arg(64 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

} // namespace
