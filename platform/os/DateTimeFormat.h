#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace lv {

// Formats a date and time by a pattern of the program's own kind: d, dd (day),
// ddd, dddd (short and full weekday name), m, mm (month), mmm, mmmm (short and
// full month name), yy, yyyy (year), h, hh (hour 0 to 23), n, nn (minutes),
// s, ss (seconds); text in single or double quotes and every other character
// stand for themselves. Letters are matched without regard to case. The names
// are the given regional settings'.
QString formatDateTime(const QString& pattern, const QDateTime& when, const QLocale& regional = QLocale::system());

} // namespace lv
