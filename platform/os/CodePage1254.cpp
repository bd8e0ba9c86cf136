#include "CodePage1254.h"

#include <array>

namespace lv {
namespace {

// 0x80..0xFF; undefined bytes keep their own value.
constexpr std::array<char16_t, 128> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x008E, 0x008F, // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178, // 98
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7, // A0
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF, // A8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7, // B0
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF, // B8
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, // C0
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF, // C8
    0x011E, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7, // D0
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x0130, 0x015E, 0x00DF, // D8
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7, // E0
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF, // E8
    0x011F, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7, // F0
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x0131, 0x015F, 0x00FF, // F8
};

} // namespace

char16_t fromCp1254(unsigned char byte)
{
    return byte < 0x80 ? char16_t(byte) : kHigh[byte - 0x80];
}

int toCp1254(char32_t ch)
{
    if (ch < 0x80)
        return int(ch);
    // Most of the upper half is Latin-1 at its own place.
    if (ch >= 0xA0 && ch <= 0xFF && kHigh[ch - 0x80] == ch)
        return int(ch);
    for (int i = 0; i < 128; ++i) {
        if (kHigh[i] == ch)
            return 0x80 + i;
    }
    return -1;
}

QString decode1254(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(fromCp1254(static_cast<unsigned char>(bytes[i])));
    return text;
}

QByteArray encode1254(QStringView text, bool* lossless)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    bool all = true;
    for (auto it = text.begin(); it != text.end(); ++it) {
        char32_t ch = it->unicode();
        if (it->isHighSurrogate() && it + 1 != text.end() && (it + 1)->isLowSurrogate()) {
            ch = QChar::surrogateToUcs4(*it, *(it + 1));
            ++it;
        }
        const int b = toCp1254(ch);
        if (b < 0) {
            all = false;
            bytes.append('?');
        } else {
            bytes.append(char(b));
        }
    }
    if (lossless)
        *lossless = all;
    return bytes;
}

QChar upperChar1254(QChar ch)
{
    const char16_t c = ch.unicode();
    // Most of a note is ASCII; the table look-up is what a long search spends its time on.
    if (c < 0x80) {
        if (c == u'i')
            return QChar(0x0130);
        return c >= u'a' && c <= u'z' ? QChar(char16_t(c - 0x20)) : ch;
    }
    if (c == 0x0131)
        return QLatin1Char('I');
    // QChar's mapping is the simple one: never more than one character.
    return ch.toUpper();
}

QString upperCase1254(QStringView text)
{
    QString out(text.size(), Qt::Uninitialized);
    QChar* to = out.data();
    for (QChar ch : text)
        *to++ = upperChar1254(ch);
    return out;
}

} // namespace lv
