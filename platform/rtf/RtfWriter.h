#pragma once

#include "RtfFormat.h"

#include <QByteArray>

class QTextCursor;
class QTextDocument;

namespace lv {

struct RtfWriteOptions
{
    // Character set of text that carries none of its own (it shows in the
    // document's default font).
    int defaultCharset = rtf::TurkishCharset;
};

// Our writer of a QTextDocument into RTF source, the form the store keeps:
// \ansi\ansicpg1254, a font table with character sets and pitch (the
// default character set is written as the set of the code page that the
// font's bytes are in, 162, so that other programs read them), a colour
// table, character runs (font, size, bold, italic, underline, strike-out,
// colour) and paragraph alignment. Characters beyond the run's code page are
// written as \uN with a '?' fallback, and so is every letter beyond ASCII in
// a font of a character set whose code page the codec does not encode.
// Reading the result back gives the same text and the same formats.
QByteArray writeRtf(const QTextDocument* document, const RtfWriteOptions& options = {});

// The cursor's selection only (nothing selected: an empty document). Unlike a
// whole document, its last paragraph has no \par unless the selection takes
// the paragraph's end, so that pasting it adds no paragraph break.
QByteArray writeRtf(const QTextCursor& selection, const RtfWriteOptions& options = {});

} // namespace lv
