// The note editor over notes of growing size: showing the next note (a load
// of its rich-text source) and posting a note changed in the editor (the
// write-back of the whole note as rich text, the post and the reload).
//   QT_QPA_PLATFORM=offscreen build/bench/dbui/bench_dbrichedit

#include "tools/TableTool.h"

#include "db/DataSource.h"
#include "db/Query.h"
#include "db/Session.h"
#include "dbui/DBRichEdit.h"
#include "rtf/RtfFormat.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <sys/stat.h>

#include <memory>
#include <string>

namespace {

// Rich-text source of about `bytes` bytes: paragraphs with bold, italic and coloured runs.
std::string noteOfSize(size_t bytes)
{
    std::string rtf = "{\\rtf1\\ansi\\ansicpg1254{\\fonttbl{\\f0\\fswiss\\fcharset162 Verdana;}}"
                      "{\\colortbl ;\\red255\\green0\\blue0;}\\f0\\fs16 ";
    int n = 0;
    while (rtf.size() < bytes) {
        rtf += "Paragraf " + std::to_string(++n) +
               ": d\\'fcz metin, \\b kal\\'fdn\\b0 , \\i yat\\'fdk\\i0  ve "
               "\\cf1 k\\'fdrm\\'fdz\\'fd\\cf0  s\\'f6zc\\'fckler ile bir sat\\'fdr daha.\\par ";
    }
    rtf += "}";
    return rtf;
}

struct Notes
{
    explicit Notes(size_t bytes)
    {
        const QString config = dir.filePath(QStringLiteral("dbengine.ini"));
        tabletool::writeConfig(config, QStringLiteral("Tolvane"), dir.path(), QString(), true);
        lv::Session::defaultSession().reset();
        lv::Session::defaultSession().setConfigFile(config);
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(dir.filePath(QStringLiteral("notbook.DB"))).constData(), &db);
        sqlite3_exec(db, "CREATE TABLE notbook (Category VARCHAR(30), Question VARCHAR(100), Answer TEXT); BEGIN;",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO notbook VALUES ('Genel', ?1, ?2)", -1, &st, nullptr);
        const std::string body = noteOfSize(bytes);
        for (int i = 0; i < 2; ++i) {
            const std::string topic = "Konu " + std::to_string(i);
            sqlite3_bind_text(st, 1, topic.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, body.c_str(), -1, SQLITE_STATIC);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);

        query.setObjectName(QStringLiteral("Query1"));
        query.setDatabaseName(QStringLiteral("Tolvane"));
        query.sql().add(QStringLiteral("select * from notbook"));
        query.setRequestLive(true);
        source.setDataSet(&query);
        editor.setDataSource(&source);
        editor.setDataField(QStringLiteral("Answer"));
        editor.resize(600, 400);
        query.open();
    }
    QTemporaryDir dir;
    lv::Query query;
    lv::DataSource source;
    lv::DBRichEdit editor;
};

void showNextNote(benchmark::State& state)
{
    Notes notes(size_t(state.range(0)));
    for (auto _ : state) {
        if (notes.query.recNo() == 1)
            notes.query.next();
        else
            notes.query.prior();
        benchmark::DoNotOptimize(notes.editor.textLength());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(showNextNote)->Arg(4 << 10)->Arg(64 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

void typeAndPost(benchmark::State& state)
{
    Notes notes(size_t(state.range(0)));
    for (auto _ : state) {
        notes.editor.setSelStart(0);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(&notes.editor, &press);
        notes.query.post();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(typeAndPost)->Arg(4 << 10)->Arg(64 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

} // namespace
