/*
 * Converts between files in code page 1254 and lists of lines. Reading fetches the bytes, decodes
 * them and cuts the text in splitLines(); writing joins the lines, encodes them and replaces the
 * target through QSaveFile. Failures go through two helpers that throw and do not return.
 */
#include "os/TextFile.h"

#include "os/CodePage1254.h"
#include "os/Exception.h"
#include "os/RegularFile.h"

#include <QSaveFile>

namespace lv {

namespace {

[[noreturn]] void cannotOpen(const QString& fileName)
{
    throw EFOpenError(QStringLiteral("Cannot open file %1").arg(fileName));
}

[[noreturn]] void cannotCreate(const QString& fileName)
{
    throw EFCreateError(QStringLiteral("Cannot create file %1").arg(fileName));
}

} // namespace

QStringList splitLines(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start).toString());
        // The LF of a CR LF is stepped over, so the pair counts as one line end: "a\r\nb\n" gives
        // "a", "b" and an empty last line. An empty text gives one empty line.
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    lines.append(text.mid(start).toString());
    return lines;
}

std::optional<QStringList> readTextLines(const QString& fileName, qint64 maxBytes)
{
    const RegularFileRead file = readRegularFile(fileName, maxBytes);
    // Tested before ok(), so an oversized file is told apart from one that cannot be opened.
    if (file.status == RegularFileRead::TooLarge)
        return std::nullopt;
    if (!file.ok())
        cannotOpen(fileName);
    return splitLines(decode1254(file.bytes));
}

void writeTextLines(const QString& fileName, const QStringList& lines)
{
    if (fileName.isEmpty())
        cannotCreate(fileName);
    const QByteArray bytes = encode1254(lines.join(QStringLiteral("\r\n")));
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        cannotCreate(fileName);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        cannotCreate(fileName);
    }
    // commit() flushes, syncs and renames over the target.
    if (!file.commit())
        cannotCreate(fileName);
}

} // namespace lv
