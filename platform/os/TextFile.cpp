#include "os/TextFile.h"

#include "os/CodePage1254.h"
#include "os/Exception.h"

#include <QFile>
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
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    lines.append(text.mid(start).toString());
    return lines;
}

std::optional<QStringList> readTextLines(const QString& fileName, qint64 maxBytes)
{
    if (fileName.isEmpty())
        cannotOpen(fileName);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        cannotOpen(fileName);
    // size() is 0 for files that do not know their size (a pipe, /proc); the
    // read below is bounded anyway.
    if (file.size() > maxBytes)
        return std::nullopt;
    // One byte more than allowed tells a file that grew after the check.
    const bool bounded = maxBytes < std::numeric_limits<qint64>::max();
    const QByteArray bytes = bounded ? file.read(maxBytes + 1) : file.readAll();
    if (file.error() != QFileDevice::NoError)
        cannotOpen(fileName);
    if (bytes.size() > maxBytes)
        return std::nullopt;
    return splitLines(decode1254(bytes));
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
