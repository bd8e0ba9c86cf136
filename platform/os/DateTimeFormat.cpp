/*
 * Turns a date and time into text by walking a letter pattern once from left to right. Each step
 * takes a quoted text, a run of one format letter or a single literal character, appends its
 * result and moves the index past what it used. Letters beyond the longest form of a run are left
 * for the next step, which reads them as a run of their own.
 */
#include "DateTimeFormat.h"

namespace lv {

namespace {

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QString formatDateTime(const QString& pattern, const QDateTime& when, const QLocale& regional)
{
    const QDate date = when.date();
    const QTime time = when.time();
    QString out;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern.at(i);
        // Only the same kind of quote closes the text, so the other kind can stand inside it.
        // Without a closing quote the rest of the pattern is taken literally.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype end = pattern.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? pattern.size() : end;
            out += pattern.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        const QChar letter = c.toLower();
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern.at(i + run).toLower() == letter)
            ++run;
        // Five d's give the full weekday name and then, from the one left over, the plain day
        // number.
        if (letter == QLatin1Char('d')) {
            const qsizetype n = qMin<qsizetype>(run, 4);
            if (n == 1)
                out += QString::number(date.day());
            else if (n == 2)
                out += twoDigits(date.day());
            else
                out += regional.dayName(date.dayOfWeek(), n == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            i += n;
        } else if (letter == QLatin1Char('m')) {
            const qsizetype n = qMin<qsizetype>(run, 4);
            if (n == 1)
                out += QString::number(date.month());
            else if (n == 2)
                out += twoDigits(date.month());
            else
                out += regional.monthName(date.month(), n == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            i += n;
        } else if (letter == QLatin1Char('y')) {
            // One y counts as two (2024 gives "24") and three count as four, so the index below
            // moves by the letters present and not by n.
            const qsizetype n = run >= 3 ? qMin<qsizetype>(run, 4) : 2;
            out +=
                n == 2 ? twoDigits(date.year() % 100) : QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
            i += qMin<qsizetype>(run, 4);
        } else if (letter == QLatin1Char('h') || letter == QLatin1Char('n') || letter == QLatin1Char('s')) {
            const int value = letter == QLatin1Char('h')   ? time.hour()
                              : letter == QLatin1Char('n') ? time.minute()
                                                           : time.second();
            const qsizetype n = qMin<qsizetype>(run, 2);
            out += n == 1 ? QString::number(value) : twoDigits(value);
            i += n;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

} // namespace lv
