/*
 * Supplies the LIKE that SQLite calls once installLike has run on a connection, and a folded
 * comparison for plain keys. likeFunction turns the pattern into a string of folded characters and
 * wildcard marks, and likeMatch walks the raw UTF-8 text against it, decoding and folding each
 * character through nextChar as it goes. Pattern and text must be folded by the same rule, or
 * letters that differ only in case would stop matching.
 */
#include "db/LikeMatcher.h"

#include "text/CaseFold.h"

#include <sqlite3.h>

#include <cstring>

namespace lv {

namespace {

// The wildcard marks lie far above 0x1FFFFF, the largest value four UTF-8 bytes can decode to, so
// a literal % or _ in a compiled pattern cannot be mistaken for a wildcard.
constexpr char32_t kAnySeq = 0xFFFFFFFFu;
constexpr char32_t kAnyOne = 0xFFFFFFFEu;
constexpr char32_t kBad = 0xFFFD;

char32_t decodeFolded(const unsigned char* s, int size, int& i);

// Reads one folded character at i and moves i past it. The caller must make sure that i < size,
// since the first byte is read unchecked. ASCII is folded here without a call, as it is the common
// case in the matching loop.
inline char32_t nextChar(const unsigned char* s, int size, int& i)
{
    const unsigned char b = s[i];
    if (b < 0x80) {
        ++i;
        return (b >= 'A' && b <= 'Z') ? char32_t(b + 32) : char32_t(b);
    }
    char32_t c = decodeFolded(s, size, i);
    // A combining dot above (what lower-casing İ leaves behind) is no letter of its own.
    while (c == 0x307 && i < size)
        c = s[i] < 0x80 ? nextChar(s, size, i) : decodeFolded(s, size, i);
    return c;
}

char32_t decodeFolded(const unsigned char* s, int size, int& i)
{
    const unsigned char b = s[i];
    char32_t c;
    int extra;
    if ((b & 0xE0) == 0xC0) {
        c = b & 0x1F;
        extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
        c = b & 0x0F;
        extra = 2;
    } else if ((b & 0xF8) == 0xF0) {
        c = b & 0x07;
        extra = 3;
    } else {
        ++i;
        return kBad;
    }
    ++i;
    // A sequence that breaks off leaves i on the byte that broke it, so that byte is decoded
    // afresh: C3 41 gives kBad and then 'a'. A whole one gathers six bits a step: C4 B0 gives 0x04
    // << 6 | 0x30 = 0x130, which is İ.
    for (int k = 0; k < extra; ++k) {
        if (i >= size || (s[i] & 0xC0) != 0x80)
            return kBad;
        c = (c << 6) | (s[i] & 0x3F);
        ++i;
    }
    return foldChar(c);
}

std::u32string compilePattern(const unsigned char* p, int size, char32_t escape)
{
    std::u32string out;
    out.reserve(size_t(size));
    int i = 0;
    while (i < size) {
        const int at = i;
        // Wildcards and the escape are compared unfolded.
        char32_t raw = p[at];
        if (raw >= 0x80) {
            int j = at;
            raw = nextChar(p, size, j); // folded, but no wildcard is non-ASCII
            if (escape != 0 && escape >= 0x80) {
                // rare: a non-ASCII escape character
            }
            i = j;
            out.push_back(raw);
            continue;
        }
        ++i;
        if (escape != 0 && raw == escape) {
            // The character after the escape goes in as a literal, before the wildcard tests can
            // see it: with escape '!', the pattern 50!% becomes 5, 0 and a plain %.
            if (i < size)
                out.push_back(nextChar(p, size, i));
            continue;
        }
        if (raw == '%') {
            // A run of % means the same as one, and a single mark saves likeMatch needless
            // restarts.
            if (out.empty() || out.back() != kAnySeq)
                out.push_back(kAnySeq);
        } else if (raw == '_') {
            out.push_back(kAnyOne);
        } else {
            out.push_back((raw >= 'A' && raw <= 'Z') ? raw + 32 : raw);
        }
    }
    return out;
}

// Greedy matching that remembers just the last %, in starP and starT. Going back to an earlier %
// is needless, since the last one can absorb whatever the earlier one would have. With %ab on
// "aab", the first 'a' matches, 'b' fails against the second 'a', the % takes one character, and
// "ab" then matches to the end.
bool likeMatch(const std::u32string& pat, const unsigned char* t, int tlen)
{
    size_t p = 0;
    int i = 0;
    size_t starP = std::u32string::npos;
    int starT = 0;
    const size_t plen = pat.size();
    while (i < tlen) {
        if (p < plen) {
            const char32_t pc = pat[p];
            if (pc == kAnySeq) {
                starP = ++p;
                starT = i;
                if (p == plen)
                    return true;
                // Skip quickly to a position where the next literal can start.
                const char32_t want = pat[p];
                if (want < 0x80) {
                    // Only these bytes can begin a character that folds to `want`: the letter in
                    // either case, and the lead bytes of İ ı (i), ſ (s) and the Kelvin sign (k).
                    const unsigned char lower = static_cast<unsigned char>(want);
                    const unsigned char upper = (lower >= 'a' && lower <= 'z') ? lower - 32 : lower;
                    const bool special = want == 'i' || want == 's' || want == 'k';
                    // SQLite hands the text over NUL-terminated, so the C library's vectorised scan
                    // applies; a NUL inside the value only stops the skip early.
                    char stop[6] = {char(lower), char(upper), 0, 0, 0, 0};
                    if (special) {
                        stop[2] = char(0xC4);
                        stop[3] = char(0xC5);
                        stop[4] = char(0xE2);
                    }
                    i += int(std::strcspn(reinterpret_cast<const char*>(t) + i, stop));
                    if (i > tlen)
                        i = tlen;
                    starT = i;
                }
                continue;
            }
            int next = i;
            const char32_t tc = nextChar(t, tlen, next);
            if (pc == kAnyOne || pc == tc) {
                ++p;
                i = next;
                continue;
            }
        }
        if (starP != std::u32string::npos) {
            // Let the last % take one more character and try again from there.
            int next = starT;
            nextChar(t, tlen, next);
            // Back onto the % mark itself, not behind it, so that the quick skip runs again from
            // the new position.
            p = starP - 1;
            i = next;
            continue;
        }
        return false;
    }
    // The text is used up, so what is left of the pattern may be nothing but %, which matches no
    // characters too.
    while (p < plen && pat[p] == kAnySeq)
        ++p;
    return p == plen;
}

void deletePattern(void* p)
{
    delete static_cast<std::u32string*>(p);
}

void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // SQLite turns X LIKE Y into like(Y, X), so the pattern comes first.
    const unsigned char* pattern = sqlite3_value_text(argv[0]);
    const int plen = sqlite3_value_bytes(argv[0]);
    const unsigned char* text = sqlite3_value_text(argv[1]);
    const int tlen = sqlite3_value_bytes(argv[1]);
    if (!pattern || !text)
        return; // NULL
    if (plen > 50000) {
        sqlite3_result_error(ctx, "LIKE or GLOB pattern too complex", -1);
        return;
    }
    char32_t escape = 0;
    if (argc == 3) {
        const unsigned char* e = sqlite3_value_text(argv[2]);
        const int elen = sqlite3_value_bytes(argv[2]);
        int j = 0;
        if (!e || elen == 0) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = e[0] < 0x80 ? char32_t(e[0]) : nextChar(e, elen, j);
    }
    auto* compiled = static_cast<std::u32string*>(sqlite3_get_auxdata(ctx, 0));
    // The compiled pattern is kept with the statement and reused from row to row while the pattern
    // argument is constant. The form with an escape bypasses this cache, because its result
    // depends on a second argument that the cache slot for argument 0 knows nothing of.
    if (!compiled || argc == 3) {
        auto* fresh = new std::u32string(compilePattern(pattern, plen, escape));
        if (argc == 3) {
            const bool r = likeMatch(*fresh, text, tlen);
            delete fresh;
            sqlite3_result_int(ctx, r ? 1 : 0);
            return;
        }
        // From here SQLite owns the string and frees it through deletePattern, possibly before
        // this call returns. That is why the pointer is fetched again instead of using fresh.
        sqlite3_set_auxdata(ctx, 0, fresh, deletePattern);
        compiled = static_cast<std::u32string*>(sqlite3_get_auxdata(ctx, 0));
        if (!compiled) { // SQLite may drop it at once; match with a fresh copy then
            const std::u32string again = compilePattern(pattern, plen, escape);
            sqlite3_result_int(ctx, likeMatch(again, text, tlen) ? 1 : 0);
            return;
        }
    }
    sqlite3_result_int(ctx, likeMatch(*compiled, text, tlen) ? 1 : 0);
}

} // namespace

void installLike(sqlite3* db)
{
    sqlite3_create_function_v2(db, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, likeFunction, nullptr,
                               nullptr, nullptr);
    sqlite3_create_function_v2(db, "like", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, likeFunction, nullptr,
                               nullptr, nullptr);
}

bool utf8FoldedEquals(const char* text, int size, const std::u32string& foldedKey, bool prefix)
{
    const auto* t = reinterpret_cast<const unsigned char*>(text);
    int i = 0;
    for (char32_t want : foldedKey) {
        if (i >= size)
            return false;
        if (nextChar(t, size, i) != want)
            return false;
    }
    // With prefix the text may go on after the key: "ab" accepts "ABC" as a prefix but not as an
    // equal.
    return prefix || i == size;
}

} // namespace lv
