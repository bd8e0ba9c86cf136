/*
 * Converts single characters between UTF-16 and the code pages 1252 and 1254, in both directions,
 * and maps font character sets to these pages and back. Decoding treats 1252 as an eight-entry
 * patch over the 1254 decoder. Encoding looks the unit up in a table filled from the same
 * decoders, so both directions rest on one mapping.
 */
#include "RtfCodePages.h"

#include "os/CodePage1254.h"

#include <array>
#include <cstdint>

namespace lv::rtf {
namespace {

constexpr int kTurkish = 1254;
constexpr int kWestern = 1252;

// Code page 1252 differs from 1254 in eight places only.
char16_t western(unsigned char byte)
{
    switch (byte) {
    case 0x8E: return 0x017D;
    case 0x9E: return 0x017E;
    case 0xD0: return 0x00D0;
    case 0xDD: return 0x00DD;
    case 0xDE: return 0x00DE;
    case 0xF0: return 0x00F0;
    case 0xFD: return 0x00FD;
    case 0xFE: return 0x00FE;
    default: return fromCp1254(byte);
    }
}

// Reverse tables, built once: the writer encodes every character of a note
// and a linear search per Turkish letter would dominate its time.
struct ReverseTable
{
    std::array<uint8_t, 0x10000> bytes{};

    explicit ReverseTable(char16_t (*decode)(unsigned char))
    {
        // Only the upper half is entered, so 0 can stand for "no byte": encodeUnit answers ASCII
        // before it looks here.
        for (int b = 0x80; b < 0x100; ++b)
            bytes[decode(static_cast<unsigned char>(b))] = static_cast<uint8_t>(b);
    }
};

const ReverseTable& reverse(int codePage)
{
    static const ReverseTable turkish(&fromCp1254);
    static const ReverseTable west(&western);
    return codePage == kWestern ? west : turkish;
}

} // namespace

int normalisedCodePage(int codePage)
{
    return codePage == kWestern ? kWestern : kTurkish;
}

int codePageOfCharset(int charset, int documentCodePage)
{
    switch (charset) {
    case 0: return kWestern;
    case 162: return kTurkish;
    default: return normalisedCodePage(documentCodePage);
    }
}

int charsetOfCodePage(int codePage)
{
    return normalisedCodePage(codePage) == kWestern ? 0 : 162;
}

char16_t decodeByte(int codePage, unsigned char byte)
{
    return codePage == kWestern ? western(byte) : fromCp1254(byte);
}

int encodeUnit(int codePage, char16_t unit)
{
    // Tested first because code page 0 still has these bytes. Above them, U+011E gives 0xD0 in
    // 1254 but -1 in 1252, where 0xD0 is U+00D0.
    if (unit < 0x80)
        return unit;
    if (codePage == 0)
        return -1;
    const uint8_t b = reverse(codePage).bytes[unit];
    return b ? b : -1;
}

} // namespace lv::rtf
