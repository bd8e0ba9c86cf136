#pragma once

#include <QByteArrayView>

class QTextCursor;
class QTextDocument;

namespace lv {

// Our reader of rich-text (RTF) source into a QTextDocument. It takes the
// font and colour tables, bold, italic, underline, strike-out, size, font and
// colour of character runs, paragraph alignment, paragraph and line breaks
// and tabs; \'hh bytes in the document's code page (\ansicpg, 1254 when not
// given) or the run's font character set; \uN with its fallback skipped; it
// skips destinations it does not show (pictures, the information group,
// style sheets, \* groups, headers...).
//
// It is safe on any bytes: parsing is iterative, group nesting deeper than
// kMaxRtfDepth shares the deepest state instead of growing memory, numbers
// saturate, \binN never reads past the input, and truncated source ends the
// open groups where the bytes end.

constexpr int kMaxRtfDepth = 256;

// Whether the bytes are rich text at all: they must begin with "{\rtf".
// Anything else is for the caller to read as plain text.
bool isRtf(QByteArrayView source);

// Replaces the document's whole content by the source. A \par that ends the
// source ends the last paragraph (as rich-edit controls and word processors
// write it) and opens no empty one. Returns false, leaving the document as it
// was, when the source is not rich text.
bool readRtf(QByteArrayView source, QTextDocument* document);

// Inserts the source at the cursor, replacing its selection, as one undo
// step. The inserted paragraphs keep their alignment; text without a
// paragraph break of its own keeps the alignment of the paragraph that it
// lands in, unless that paragraph is empty, which takes the text's. Returns false, inserting nothing, when the source is not rich text.
bool insertRtf(QByteArrayView source, QTextCursor& cursor);

} // namespace lv
