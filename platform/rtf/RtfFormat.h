#pragma once

#include <QTextFormat>

namespace lv {

// What a QTextCharFormat cannot say by itself but a rich-text font carries:
// the character set and the pitch. The codec and the RichEdit keep them as
// user properties of the character format; text without them takes the
// control's own (its base font's) values.
namespace rtf {
constexpr int CharsetProperty = QTextFormat::UserProperty + 0x1254;
constexpr int PitchProperty = QTextFormat::UserProperty + 0x1255;

constexpr int TurkishCharset = 162;
constexpr int WesternCharset = 0;
constexpr int DefaultCharset = 1;
} // namespace rtf

// Font pitch as the program's font dialogs know it.
enum FontPitch { fpDefault = 0, fpVariable = 1, fpFixed = 2 };

// Style set of a selection; the values are the control's effect bits.
enum FontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// Paragraph alignment as the program's handlers pass it.
enum Alignment { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };

} // namespace lv
