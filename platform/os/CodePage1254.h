#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace lv {

// Windows code page 1254 (Turkish), the 8-bit encoding of the program's
// stored texts, statement files and RTF bytes. The five bytes that the code
// page leaves undefined map to the C1 control of the same value, so any byte
// string survives a round trip.

QString decode1254(QByteArrayView bytes);

// Characters outside the code page become '?'; `lossless` (if given) tells
// whether every character was mapped.
QByteArray encode1254(QStringView text, bool* lossless = nullptr);

// The byte for one character, or -1 when the code page has none.
int toCp1254(char32_t ch);

char16_t fromCp1254(unsigned char byte);

// Upper case as the Turkish locale's ANSI upper-casing gives it, one character
// for one: i becomes İ and ı becomes I, every other letter takes its simple
// upper-case form. The length never changes, so a position in the upper-cased
// text is the same position in the original.
QChar upperChar1254(QChar ch);
QString upperCase1254(QStringView text);

} // namespace lv
