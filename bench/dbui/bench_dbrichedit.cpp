// The note editor over notes of growing size: showing the next note (a load
// of its rich-text source) and posting a note changed in the editor (the
// write-back of the whole note as rich text, the post and the reload).
//   QT_QPA_PLATFORM=offscreen build/bench/dbui/bench_dbrichedit

#include "AliasFolder.h"
#include "NotesTable.h"
#include "SqliteFile.h"

#include "db/DataSource.h"
#include "db/Query.h"
#include "dbui/DBRichEdit.h"
#include "rtf/RtfFormat.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>

#include <memory>
#include <string>

namespace {

// Rich-text source of about `bytes` bytes: paragraphs with bold, italic and coloured runs.
std::string noteOfSize(size_t bytes)
{
    // The \'xx escapes are bytes of code page 1254, named in the header: \'fc is "ü" and \'fd is
    // "ı". \cf1 picks the red entry of the colour table and \cf0 returns to the default.
    std::string rtf = "{\\rtf1\\ansi\\ansicpg1254{\\fonttbl{\\f0\\fswiss\\fcharset162 Verdana;}}"
                      "{\\colortbl ;\\red255\\green0\\blue0;}\\f0\\fs16 ";
    int n = 0;
    // The size is tested before a whole paragraph is added, so the note overshoots the target by
    // less than one paragraph, plus the closing brace.
    while (rtf.size() < bytes) {
        rtf += "Paragraf " + std::to_string(++n) +
               ": d\\'fcz metin, \\b kal\\'fdn\\b0 , \\i yat\\'fdk\\i0  ve "
               "\\cf1 k\\'fdrm\\'fdz\\'fd\\cf0  s\\'f6zc\\'fckler ile bir sat\\'fdr daha.\\par ";
    }
    rtf += "}";
    return rtf;
}

// Two notes with the same body and an editor bound to the Answer column. The query opens last,
// once the binding is complete, and is declared before the source and the editor so that it is
// destroyed after them.
struct Notes
{
    explicit Notes(size_t bytes)
    {
        dir.writeConfig();
        dir.pointSession();
        const QString notes = dir.file(QStringLiteral("notbook.DB"));
        lvfixture::execSql(notes, lvfixture::notesTableSql());
        const QByteArray body = QByteArray::fromStdString(noteOfSize(bytes));
        lvfixture::insertRows(notes, QStringLiteral("INSERT INTO notbook VALUES ('Genel', ?1, ?2)"), 2, [&](int i) {
            return QByteArrayList{"Konu " + QByteArray::number(i), body};
        });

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
    lvfixture::AliasFolder dir;
    lv::Query query;
    lv::DataSource source;
    lv::DBRichEdit editor;
};

void showNextNote(benchmark::State& state)
{
    Notes notes(size_t(state.range(0)));
    for (auto _ : state) {
        // The position alternates between records 1 and 2, so each round is exactly one move onto
        // a note of the same size.
        if (notes.query.recNo() == 1)
            notes.query.next();
        else
            notes.query.prior();
        benchmark::DoNotOptimize(notes.editor.textLength());
    }
    // The rate is based on the requested size, not on the slightly larger real one.
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(showNextNote)->Arg(4 << 10)->Arg(64 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

void typeAndPost(benchmark::State& state)
{
    Notes notes(size_t(state.range(0)));
    for (auto _ : state) {
        // The caret goes back to the start each round, so the letter is always typed at the same
        // place. Posted letters stay, so the note grows by one character a round.
        notes.editor.setSelStart(0);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        // Nothing here calls edit(): the change has to reach the query through the editor's own
        // handling of the key, before the post.
        QApplication::sendEvent(&notes.editor, &press);
        notes.query.post();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
// The sizes are 4096, 65536 and 1048576 bytes, each 16 times the last, which shows how the cost
// grows with the note.
BENCHMARK(typeAndPost)->Arg(4 << 10)->Arg(64 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

} // namespace
