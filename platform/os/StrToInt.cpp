#include "os/StrToInt.h"

#include "os/Exception.h"

#include <cstdint>
#include <limits>

namespace lv {

namespace {

int hexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

} // namespace

bool tryStrToInt(QStringView text, int* value)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Only the blank itself is skipped; a tab or a line break is not a blank here.
    while (i < n && text[i] == u' ')
        ++i;

    // Accumulated as a magnitude in 64 bits; the bound check after every digit
    // keeps it far from overflowing however many digits follow.
    std::int64_t magnitude = 0;
    if (i < n && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X' ||
                  (text[i] == u'0' && i + 1 < n && (text[i + 1] == u'x' || text[i + 1] == u'X')))) {
        i += text[i] == u'0' ? 2 : 1;
        if (i == n)
            return false;
        for (; i < n; ++i) {
            const int d = hexDigit(text[i].unicode());
            if (d < 0)
                return false;
            magnitude = magnitude * 16 + d;
            if (magnitude > std::numeric_limits<int>::max())
                return false;
        }
        *value = int(magnitude);
        return true;
    }

    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == n)
        return false;
    const std::int64_t limit =
        negative ? -std::int64_t(std::numeric_limits<int>::min()) : std::numeric_limits<int>::max();
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        magnitude = magnitude * 10 + (c - u'0');
        if (magnitude > limit)
            return false;
    }
    *value = int(negative ? -magnitude : magnitude);
    return true;
}

int strToInt(const QString& text)
{
    int value = 0;
    if (!tryStrToInt(text, &value))
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

} // namespace lv
