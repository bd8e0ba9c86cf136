#pragma once

#include <QString>
#include <QStringView>

namespace lv {

// The bank's one case-insensitive rule, used by the engine's LIKE and locate
// and by the hosted dictionary and translator: letters
// compare by their simple case folding (Ç/ç, Ğ/ğ, Ö/ö, Ş/ş, Ü/ü), and the four
// Turkish i letters (i, ı, I, İ) all count as one letter "i", so a search finds
// "Işık" with "işik" and "İstanbul" with "istanbul" whichever way the keyboard was set.
// A combining dot above (what lower-casing İ gives in some programs) is ignored.
QString foldCase(QStringView text);
// The folded form of one character (ASCII takes a table look-up).
char32_t foldChar(char32_t ch);

// Compares `text` with `key` without regard to case; with `prefix`, `key` need
// only be the beginning of `text`.
bool foldedEquals(QStringView text, QStringView foldedKey, bool prefix);

} // namespace lv
