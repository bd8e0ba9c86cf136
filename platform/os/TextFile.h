#pragma once

#include <QString>
#include <QStringList>

#include <limits>
#include <optional>

namespace lv {

// Text files of 8-bit text in code page 1254, such as the saved SQL
// statements. A file is a list of lines: reading accepts CR, LF and CR LF as
// line ends; writing joins the lines with CR LF and adds no line end after
// the last one, so the lines that a read gives write back the same bytes
// (line ends made CR LF). A file that ends in a line end reads as lines whose
// last one is empty.
//
// Failures name the file exactly as the caller gave it (the open and save
// dialogs give full names).

// Reads the whole file. Raises EFOpenError "Cannot open file <name>" when the
// file cannot be opened or read, or is no regular file (a FIFO, a device). A file larger than `maxBytes` is not read
// at all and gives no value, so a caller with a capacity never loads a
// huge file into memory.
std::optional<QStringList> readTextLines(const QString& fileName, qint64 maxBytes = std::numeric_limits<qint64>::max());

// Writes the lines to a temporary file in the target's folder, flushes and
// syncs it, then renames it over the target: a failed save leaves the old
// file as it was and no half-written one. Raises EFCreateError
// "Cannot create file <name>" when any of that fails. Characters that the
// code page lacks are written as '?'.
void writeTextLines(const QString& fileName, const QStringList& lines);

// Splits a text at CR LF, CR and LF; a text ending in a line end gives an
// empty last line.
QStringList splitLines(QStringView text);

} // namespace lv
