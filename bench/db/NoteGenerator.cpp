/*
 * Builds a SQLite notes table of a requested size with the same content on every run, so that
 * timings can be compared. Topics and bodies draw words from one list through a small generator. A
 * topic is seeded from its index alone, so a caller can work it out without reading the table; the
 * bodies share one running state and so depend on the order of the loop.
 */
#include "NoteGenerator.h"

#include "NotesTable.h"

#include <QFile>
#include <QStringList>

#include <sqlite3.h>

#include <stdexcept>

namespace lvbench {

namespace {

const QStringList& words()
{
    // Some words take more bytes than letters: "ışık" is 4 characters but 7 bytes in UTF-8. Topics
    // are measured in characters, bodies in bytes.
    static const QStringList w = {
        QStringLiteral("tarih"),    QStringLiteral("ışık"),   QStringLiteral("deniz"),   QStringLiteral("kitap"),
        QStringLiteral("güneş"),    QStringLiteral("çiçek"),  QStringLiteral("şehir"),   QStringLiteral("dağ"),
        QStringLiteral("öğrenci"),  QStringLiteral("bilgi"),  QStringLiteral("yazılım"), QStringLiteral("ırmak"),
        QStringLiteral("orman"),    QStringLiteral("müzik"),  QStringLiteral("sağlık"),  QStringLiteral("yemek"),
        QStringLiteral("İstanbul"), QStringLiteral("Ankara"), QStringLiteral("kültür"),  QStringLiteral("sanat"),
    };
    return w;
}

// A small deterministic generator, so that every run sees the same notes.
quint32 next(quint32& state)
{
    state = state * 1664525u + 1013904223u;
    // The low bits of such a generator repeat in short cycles, so eight are dropped; results stay
    // below 2^24.
    return state >> 8;
}

} // namespace

QString topicOf(int index)
{
    quint32 s = quint32(index) * 2654435761u + 7u;
    QString topic = QStringLiteral("%1 ").arg(index, 6, 10, QLatin1Char('0'));
    while (topic.size() < 40) {
        topic += words()[int(next(s) % words().size())];
        topic += QLatin1Char(' ');
    }
    // The cut can fall just after a space, so trimming may leave fewer than 40 characters.
    return topic.left(40).trimmed();
}

QString generateNotes(const QString& folder, int count)
{
    const QString path = folder + QStringLiteral("/notbook.DB");
    QFile::remove(path);
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK)
        throw std::runtime_error("cannot create the notes table");
    const QByteArray create =
        "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;" + lvfixture::notesTableSql().toUtf8() + "; BEGIN";
    sqlite3_exec(db, create.constData(), nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO notbook VALUES (?1, ?2, ?3)", -1, &st, nullptr);
    const char* categories[] = {"Tarih", "Bilim", "Coğrafya", "Edebiyat", "Sağlık", "Bilgisayar", "Mutfak"};
    quint32 s = 12345;
    for (int i = 0; i < count; ++i) {
        QByteArray body = "{\\rtf1\\ansi\\ansicpg1254\\deff0{\\fonttbl{\\f0\\fcharset162 Verdana;}}\\pard\\f0\\fs20 ";
        // Notes 50, 150, 250 and so on get the word: 1000 notes hold it 10 times, 50 notes not at
        // all.
        if (i % 100 == 50)
            body += "z\\'fcmr\\'fct "; // zümrüt, as the RTF source holds it
        while (body.size() < 2000) {
            body += words()[int(next(s) % words().size())].toUtf8();
            body += (next(s) % 9 == 0) ? " \\par\n" : " ";
        }
        body += "}";
        const QByteArray topic = topicOf(i).toUtf8();
        sqlite3_bind_text(st, 1, categories[i % 7], -1, SQLITE_STATIC);
        // Bindings outlive the reset, while topic and body die with each round, so SQLite must
        // take copies; the category literals need none.
        sqlite3_bind_text(st, 2, topic.constData(), int(topic.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, body.constData(), int(body.size()), SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    // The journal mode cannot change inside a transaction, so the commit comes first.
    sqlite3_exec(db, "COMMIT; PRAGMA journal_mode=DELETE;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
}

} // namespace lvbench
