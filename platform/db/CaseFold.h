#pragma once

#include <QString>
#include <QStringView>

namespace lv {

// The engine's one case-insensitive rule, used by LIKE, by locate and by the
// collation NOCASE_TR: letters compare by their lower-case form, and the four
// Turkish i letters (i, ı, I, İ) all count as one letter "i", so a search finds
// "Işık" with "isik" and "İstanbul" with "istanbul" whichever way the keyboard was set.
QString foldCase(QStringView text);
// The folded form of one character (ASCII takes a table look-up).
char32_t foldChar(char32_t ch);

// Compares `text` with `key` without regard to case; with `prefix`, `key` need
// only be the beginning of `text`.
bool foldedEquals(QStringView text, QStringView foldedKey, bool prefix);

} // namespace lv
