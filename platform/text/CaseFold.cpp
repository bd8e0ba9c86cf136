/*
 * Folds text for case-insensitive comparison, either into a new string or on the fly against a
 * key. Both ways go through foldChar(), so they agree on each letter. ASCII is answered from a
 * table built at compile time.
 */
#include "text/CaseFold.h"

#include <QChar>
#include <QList>

#include <array>

namespace lv {

namespace {

constexpr std::array<char, 128> makeAsciiFold()
{
    std::array<char, 128> table{};
    for (int c = 0; c < 128; ++c)
        table[c] = char((c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c);
    return table;
}
constexpr std::array<char, 128> kAsciiFold = makeAsciiFold();

} // namespace

char32_t foldChar(char32_t ch)
{
    // The table covers exactly the indexes 0 to 127, so this test also guards the look-up.
    if (ch < 128)
        return char32_t(kAsciiFold[ch]);
    // Dotted capital I and dotless small i join the plain i, so that a search does not
    // depend on whether the text was typed with a Turkish keyboard.
    if (ch == 0x130 || ch == 0x131)
        return U'i';
    // Simple folding maps one character to one, so lengths in code points do not grow.
    return QChar::toCaseFolded(ch);
}

QString foldCase(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (char32_t ch : text.toUcs4()) {
        if (ch == 0x307) // the dot that lower-casing İ leaves behind
            continue;
        const char32_t folded = foldChar(ch);
        // Characters above U+FFFF take two UTF-16 units in a QString.
        if (QChar::requiresSurrogates(folded)) {
            out.append(QChar(QChar::highSurrogate(folded)));
            out.append(QChar(QChar::lowSurrogate(folded)));
        } else {
            out.append(QChar(char16_t(folded)));
        }
    }
    return out;
}

// The key must already be folded, since just the text side is folded here: a key "A" does not
// match even "A". An empty key matches any text as a prefix.
bool foldedEquals(QStringView text, QStringView foldedKey, bool prefix)
{
    qsizetype i = 0;
    qsizetype k = 0;
    while (k < foldedKey.size()) {
        if (i >= text.size())
            return false;
        const char16_t a = text[i].unicode();
        const char16_t b = foldedKey[k].unicode();
        if (a < 128 && b < 128) {
            if (kAsciiFold[a] != b)
                return false;
            ++i;
            ++k;
            continue;
        }
        // Skips the dot in the text without using up a unit of the key.
        if (a == 0x307) {
            ++i;
            continue;
        }
        char32_t ca = a;
        if (QChar::isHighSurrogate(a) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            ca = QChar::surrogateToUcs4(a, text[i + 1].unicode());
            ++i;
        }
        ++i;
        char32_t cb = b;
        if (QChar::isHighSurrogate(b) && k + 1 < foldedKey.size() &&
            QChar::isLowSurrogate(foldedKey[k + 1].unicode())) {
            cb = QChar::surrogateToUcs4(b, foldedKey[k + 1].unicode());
            ++k;
        }
        ++k;
        if (foldChar(ca) != cb)
            return false;
    }
    return prefix || i == text.size();
}

} // namespace lv
