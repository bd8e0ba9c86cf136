#pragma once

#include <QString>

namespace lvbench {

// Writes notbook.DB with `count` notes into `folder`: topics of about 40
// characters, bodies of about 2 KB of RTF source. Every hundredth body holds
// the word "zümrüt". Returns the file's path.
QString generateNotes(const QString& folder, int count);

// The topic that the generator gave note `index` (0-based).
QString topicOf(int index);

} // namespace lvbench
