#pragma once

#include <QString>

namespace lv {

// File-name parts in the program's own (Windows-style) sense: a backslash, a
// slash or a colon ends a folder.
//
// The folder of a file name: everything up to and including the last
// delimiter; empty when there is none.
QString extractFilePath(const QString& fileName);

// The drive part of a file name: "D:" when the second character is a colon;
// "\\server\share" for a network name (without the delimiter that follows);
// otherwise empty.
QString extractFileDrive(const QString& fileName);

// Where the media player's program file lies for a program started from
// `programFile`: the drive part of the program's folder followed by
// "\Program Files\winamp\winamp.exe".
QString winampPath(const QString& programFile);

// A Windows-style path as a name of this file system: the delimiters become
// slashes, a network name keeps its two leading slashes. A path on a drive
// letter has no place here and maps to an empty text.
QString mapToFileSystem(const QString& windowsPath);

} // namespace lv
