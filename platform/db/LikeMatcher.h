#pragma once

// LIKE without regard to case by the engine's one folding rule (Turkish dotted and
// dotless i included), in place of SQLite's ASCII-only LIKE.

#include <string>

struct sqlite3;

namespace lv {

// Makes `like(pattern, text)` and `like(pattern, text, escape)` of the connection ours.
void installLike(sqlite3* db);

// UTF-8 comparison without regard to case by the engine's rule; foldedKey is already folded.
bool utf8FoldedEquals(const char* text, int size, const std::u32string& foldedKey, bool prefix);

} // namespace lv
