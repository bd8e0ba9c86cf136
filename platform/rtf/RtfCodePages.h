#pragma once

#include <QChar>

namespace lv::rtf {

// The 8-bit code pages that RTF text is decoded in. The program's own files
// are in 1254 (Turkish); fonts with the western character set (0) carry 1252.
// Any other code page is read as 1254, the program's own.
int normalisedCodePage(int codePage);

// The code page of a font's character set (\fcharsetN), or `documentCodePage`
// when the character set says nothing more specific.
int codePageOfCharset(int charset, int documentCodePage);

// The character set that tells other readers that text is in the code page:
// 0 for 1252, 162 for 1254 (and for any code page read as 1254).
int charsetOfCodePage(int codePage);

char16_t decodeByte(int codePage, unsigned char byte);

// The byte for a UTF-16 unit in the code page, or -1 when it has none. Code
// page 0 is none at all: only ASCII has a byte there.
int encodeUnit(int codePage, char16_t unit);

} // namespace lv::rtf
