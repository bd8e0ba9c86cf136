#pragma once

#include <QString>

namespace lv {

// Reads a whole text as a 32-bit signed integer, the way the tool bar's size
// box reads its text: leading blanks are skipped, then either an optional
// sign and decimal digits, or a hexadecimal number written with a leading
// '$', 'x' or '0x' (either case), must fill the rest of the text. Anything
// else, the empty text and values outside the 32-bit range included, raises
// EConvertError "'<text>' is not a valid integer value" with the text as given.
int strToInt(const QString& text);

// The same rules without the failure: false when the text is not an integer.
bool tryStrToInt(QStringView text, int* value);

} // namespace lv
