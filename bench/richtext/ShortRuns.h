#pragma once

#include <QByteArray>

namespace lvbench {

// A note body of runs one letter long, "\b a\b0 b\i c\i0 " over and over,
// about `bytes` of RTF: its text is a single word, all in one paragraph, or
// split into paragraphs of 50 runs.
inline QByteArray shortRunsNote(qsizetype bytes, bool paragraphs)
{
    QByteArray rtf("{\\rtf1\\ansi\\ansicpg1254\\deff0{\\fonttbl{\\f0\\fcharset162 Verdana;}}\\f0\\fs16 ");
    for (int n = 1; rtf.size() < bytes; ++n) {
        rtf += "\\b a\\b0 b\\i c\\i0 ";
        if (paragraphs && n % 50 == 0)
            rtf += "\\par ";
    }
    rtf += '}';
    return rtf;
}

} // namespace lvbench
