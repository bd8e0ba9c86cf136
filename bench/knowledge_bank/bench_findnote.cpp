// One step of find in the note over notes of growing size: the note's text
// read from the editor, cut at the search offset, upper-cased and searched.
// The step that finds the last occurrence of a word is the dearest: it reads
// the whole note. Run with QT_QPA_PLATFORM=offscreen.

#include "knowledge_bank/AdresU.h"
#include "tools/TableTool.h"

#include "db/Session.h"
#include "dbui/DBRichEdit.h"
#include "ui/Application.h"
#include "ui/FindDialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <memory>

namespace {

// An alias folder whose one note is about `bytes` characters of plain text,
// paragraph after paragraph, with the word "kalem" only at its very end.
struct Bank
{
    explicit Bank(qsizetype bytes)
    {
        const QString folder = dir.filePath(QStringLiteral("Tolvane"));
        tabletool::createTables(folder);
        const QString config = dir.filePath(QStringLiteral("dbengine.ini"));
        tabletool::writeConfig(config, QStringLiteral("Tolvane"), folder, QString(), true);
        qputenv("LORVESSA_DB_CONFIG", QFile::encodeName(config));
        lv::Session::defaultSession().reset();
        lv::Session::defaultSession().setConfigFile(QString());

        QString body;
        while (body.size() < bytes)
            body += QStringLiteral("Defterde yazılı bir satır daha, Işık ile İstanbul arasında.\r\n");
        body += QStringLiteral("kalem");
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(QDir(folder).filePath(QStringLiteral("notbook.DB"))).constData(), &db);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO notbook VALUES ('Genel', 'Uzun', ?1)", -1, &st, nullptr);
        const QByteArray utf8 = body.toUtf8();
        sqlite3_bind_text(st, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    ~Bank() { lv::Session::defaultSession().reset(); }

    QTemporaryDir dir;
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
