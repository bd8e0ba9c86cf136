/*
 * Parses RTF bytes in one forward pass and writes text, character formats and alignment through a
 * QTextCursor, into a cleared document or at a selection. Reader::run walks the bytes: braces push
 * and pop a GroupState, control words change the state on top, and text goes by way of textUnit to
 * appendUnit, which collects a run of equal format. flushRun inserts that run, and paragraph
 * flushes before it breaks the block. The font and colour tables fill up on the way, and
 * charFormat looks them up when a run is inserted. Both entry points check the header before a
 * Reader is built.
 */
#include "RtfReader.h"

#include "RtfCodePages.h"
#include "RtfFormat.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <unordered_map>

namespace lv {
namespace {

constexpr int kDefaultHalfPoints = 24; // RTF's own default, 12 points
constexpr int kMaxHalfPoints = 3276;   // 1638 points, the largest size a rich edit shows
constexpr int kMaxUnicodeSkip = 16;
constexpr int kMaxWordLength = 32;

enum class Dest : uint8_t { Text, FontTable, ColorTable, Skip };

struct CharState
{
    int font = -1; // -1: no font of the table, the base font shows
    int halfPoints = kDefaultHalfPoints;
    int color = 0; // index into the colour table; 0 and unknown entries are the automatic colour
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;

    bool operator==(const CharState&) const = default;
};

struct GroupState
{
    CharState ch;
    Qt::Alignment align = Qt::AlignLeft;
    int uc = 1;
    Dest dest = Dest::Text;
};

struct FontEntry
{
    QString name;
    int charset = -1;
    int pitch = 0; // \fprq: 0 default, 1 fixed, 2 variable
};

enum class Kw : uint8_t {
    Unknown,
    Ansicpg,
    Deff,
    FontTable,
    ColorTable,
    Font,
    Fcharset,
    Fprq,
    Red,
    Green,
    Blue,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Strike,
    FontSize,
    Color,
    Plain,
    Pard,
    AlignLeft,
    AlignRight,
    AlignCenter,
    AlignJustify,
    Par,
    Line,
    Tab,
    Unicode,
    UnicodeSkip,
    Bin,
    Destination, // skipped with its group
    Char,        // a fixed character
};

struct KwInfo
{
    Kw kw;
    char16_t ch = 0;
};

const std::unordered_map<std::string_view, KwInfo>& keywords()
{
    // The keys view string literals, which outlive the table. \row ends a paragraph and \cell
    // gives a tab, so a table comes out as lines of tab-separated text. A word not listed is
    // ignored, while the text of its group is still read.
    static const std::unordered_map<std::string_view, KwInfo> table = [] {
        std::unordered_map<std::string_view, KwInfo> t{
            {"ansicpg", {Kw::Ansicpg}},
            {"deff", {Kw::Deff}},
            {"fonttbl", {Kw::FontTable}},
            {"colortbl", {Kw::ColorTable}},
            {"f", {Kw::Font}},
            {"fcharset", {Kw::Fcharset}},
            {"fprq", {Kw::Fprq}},
            {"red", {Kw::Red}},
            {"green", {Kw::Green}},
            {"blue", {Kw::Blue}},
            {"b", {Kw::Bold}},
            {"i", {Kw::Italic}},
            {"ul", {Kw::Underline}},
            {"uld", {Kw::Underline}},
            {"uldb", {Kw::Underline}},
            {"uldash", {Kw::Underline}},
            {"ulth", {Kw::Underline}},
            {"ulw", {Kw::Underline}},
            {"ulwave", {Kw::Underline}},
            {"ulnone", {Kw::UnderlineNone}},
            {"strike", {Kw::Strike}},
            {"striked", {Kw::Strike}},
            {"fs", {Kw::FontSize}},
            {"cf", {Kw::Color}},
            {"plain", {Kw::Plain}},
            {"pard", {Kw::Pard}},
            {"ql", {Kw::AlignLeft}},
            {"qr", {Kw::AlignRight}},
            {"qc", {Kw::AlignCenter}},
            {"qj", {Kw::AlignJustify}},
            {"par", {Kw::Par}},
            {"sect", {Kw::Par}},
            {"page", {Kw::Par}},
            {"row", {Kw::Par}},
            {"line", {Kw::Line}},
            {"tab", {Kw::Tab}},
            {"cell", {Kw::Tab}},
            {"u", {Kw::Unicode}},
            {"uc", {Kw::UnicodeSkip}},
            {"bin", {Kw::Bin}},
            {"emdash", {Kw::Char, 0x2014}},
            {"endash", {Kw::Char, 0x2013}},
            {"emspace", {Kw::Char, 0x2003}},
            {"enspace", {Kw::Char, 0x2002}},
            {"qmspace", {Kw::Char, 0x2005}},
            {"bullet", {Kw::Char, 0x2022}},
            {"lquote", {Kw::Char, 0x2018}},
            {"rquote", {Kw::Char, 0x2019}},
            {"ldblquote", {Kw::Char, 0x201C}},
            {"rdblquote", {Kw::Char, 0x201D}},
        };
        // Groups whose content is not text of the document.
        for (std::string_view d :
             {"author", "buptim", "comment", "creatim", "doccomm", "footer", "footerf", "footerl", "footerr",
              "footnote", "ftncn", "ftnsep", "ftnsepc", "header", "headerf", "headerl", "headerr", "info", "keywords",
              "operator", "pict", "printim", "private", "revtim", "rxe", "stylesheet", "subject", "tc", "title", "txe",
              "xe", "objdata", "objclass", "objname", "fldinst", "themedata", "colorschememapping", "datastore",
              "latentstyles", "listtable", "listoverridetable", "rsidtbl", "generator", "xmlnstbl", "mmathPr",
              "pgdsctbl", "bkmkstart", "bkmkend", "pn", "nonshppict", "shpinst", "annotation", "atnid", "atnauthor",
              "filetbl", "revtbl", "userprops", "docvar", "template", "fchars", "lchars", "ud", "panose", "falt"})
            t.emplace(d, KwInfo{Kw::Destination});
        return t;
    }();
    return table;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

class Reader
{
public:
    // The source bytes are not copied and must outlive the reader; the cursor is the caller's own
    // and moves along with the insertions. Whether the target paragraph is empty is noted here,
    // before anything is inserted.
    Reader(QByteArrayView source, QTextCursor& cursor, bool wholeDocument)
        : m_data(source.data()), m_size(source.size()), m_cursor(cursor), m_wholeDocument(wholeDocument),
          m_landsInEmptyParagraph(!wholeDocument && cursor.block().length() == 1)
    {
    }

    void run();

private:
    void openGroup();
    bool closeGroup(); // false once the outermost group has closed
    void controlWord(std::string_view word, bool hasParam, int param);
    void controlSymbol(char c);
    void textByte(unsigned char byte, bool escaped = false);
    void textUnit(char16_t unit);
    void appendUnit(char16_t unit);
    void flushRun();
    void paragraph();
    void finishParagraphProps();
    void skipGroup();
    void skipBinary(int count);
    void commitFont();
    void commitColor();
    QTextCharFormat charFormat(const CharState& ch);
    int codePage() const;
    GroupState& cur() { return m_stack.back(); }

    const char* m_data;
    qsizetype m_size;
    qsizetype m_pos = 0;
    QTextCursor& m_cursor;
    bool m_wholeDocument;
    // An empty paragraph has no format of its own worth keeping: text pasted
    // into it brings its paragraph's alignment, as a whole document does.
    bool m_landsInEmptyParagraph;

    QList<GroupState> m_stack;
    int m_overflow = 0;      // groups opened beyond kMaxRtfDepth
    bool m_groupJustOpened = false;
    int m_ucSkip = 0;        // fallback characters still to skip after \uN
    char16_t m_pendingHigh = 0;

    int m_codePage = 1254;
    int m_defaultFont = -1;
    QHash<int, FontEntry> m_fonts;
    int m_fontNumber = -1;   // entry being read in the font table
    FontEntry m_fontEntry;
    bool m_fontOpen = false;
    QList<QColor> m_colors;  // entry 0 is the automatic colour when the table starts with ';'
    int m_red = -1, m_green = -1, m_blue = -1;

    QString m_run;
    CharState m_runState;
    bool m_runStateValid = false;
    // One-entry cache of charFormat: m_format was built for m_formatKey. A new font or colour
    // entry clears m_formatValid.
    CharState m_formatKey;
    QTextCharFormat m_format;
    bool m_formatValid = false;
    bool m_sawParagraph = false;
    bool m_endsWithParagraph = false; // nothing shown since the last \par
};

void Reader::run()
{
    m_stack.reserve(64);
    // The bottom entry stands for the document group itself. closeGroup never removes it, so cur()
    // stays valid throughout, also after the loop.
    m_stack.append(GroupState{});
    m_run.reserve(256);
    // The caller checked the header: the first byte opens the document group.
    m_pos = 1;
    while (m_pos < m_size) {
        const char c = m_data[m_pos];
        if (cur().dest == Dest::Skip) {
            // Fast path through skipped groups: only braces, \bin and
            // escaped braces matter.
            if (c == '{') {
                openGroup();
                ++m_pos;
            } else if (c == '}') {
                ++m_pos;
                if (!closeGroup())
                    break;
            } else if (c == '\\' && m_pos + 1 < m_size) {
                const char n = m_data[m_pos + 1];
                if (n == 'b' && m_pos + 4 < m_size && m_data[m_pos + 2] == 'i' && m_data[m_pos + 3] == 'n' &&
                    !isLetter(m_data[m_pos + 4])) {
                    m_pos += 4;
                    // Binary data may hold braces: its bytes are skipped by count.
                    bool neg = false;
                    if (m_pos < m_size && m_data[m_pos] == '-') {
                        neg = true;
                        ++m_pos;
                    }
                    int64_t v = 0;
                    while (m_pos < m_size && m_data[m_pos] >= '0' && m_data[m_pos] <= '9') {
                        v = std::min<int64_t>(v * 10 + (m_data[m_pos] - '0'), INT32_MAX);
                        ++m_pos;
                    }
                    if (m_pos < m_size && m_data[m_pos] == ' ')
                        ++m_pos;
                    skipBinary(neg ? 0 : int(v));
                } else {
                    // The escaped character goes together with its backslash, so \{ and \} leave
                    // the group depth alone.
                    m_pos += 2;
                }
            } else {
                ++m_pos;
            }
            continue;
        }

        switch (c) {
        case '{':
            ++m_pos;
            openGroup();
            // Tells a following \* that it stands directly after the brace. Line ends between the
            // two do not clear the flag; text and control words do.
            m_groupJustOpened = true;
            continue;
        case '}':
            ++m_pos;
            m_groupJustOpened = false;
            if (!closeGroup()) {
                m_pos = m_size;
                continue;
            }
            continue;
        case '\r':
        case '\n':
            ++m_pos;
            continue;
        case '\\': {
            ++m_pos;
            if (m_pos >= m_size)
                break;
            const char n = m_data[m_pos];
            if (isLetter(n)) {
                const qsizetype start = m_pos;
                while (m_pos < m_size && isLetter(m_data[m_pos]))
                    ++m_pos;
                const std::string_view word(m_data + start, size_t(std::min<qsizetype>(m_pos - start, kMaxWordLength)));
                bool hasParam = false;
                bool negative = false;
                // A minus is a sign only before a digit; otherwise it stays in the input as text.
                if (m_pos < m_size && m_data[m_pos] == '-' && m_pos + 1 < m_size && m_data[m_pos + 1] >= '0' &&
                    m_data[m_pos + 1] <= '9') {
                    negative = true;
                    ++m_pos;
                }
                int64_t value = 0;
                while (m_pos < m_size && m_data[m_pos] >= '0' && m_data[m_pos] <= '9') {
                    hasParam = true;
                    // Clamped before the sign is applied, so that both value and -value fit an
                    // int.
                    value = std::min<int64_t>(value * 10 + (m_data[m_pos] - '0'), int64_t(INT32_MAX));
                    ++m_pos;
                }
                // One space belongs to the control word as its delimiter; a second one is text.
                if (m_pos < m_size && m_data[m_pos] == ' ')
                    ++m_pos;
                m_groupJustOpened = false;
                controlWord(word, hasParam, int(negative ? -value : value));
            } else {
                ++m_pos;
                const bool wasJustOpened = m_groupJustOpened;
                m_groupJustOpened = false;
                if (n == '*') {
                    // We show no \* destination: its group is skipped whole.
                    if (wasJustOpened)
                        skipGroup();
                } else {
                    controlSymbol(n);
                }
            }
            continue;
        }
        default:
            ++m_pos;
            m_groupJustOpened = false;
            textByte(static_cast<unsigned char>(c));
            continue;
        }
    }
    // The bytes ended (or the document group closed): whatever is open ends here.
    if (cur().dest == Dest::FontTable)
        commitFont();
    // The last run must be in the document before the block is finished, because
    // finishParagraphProps tests whether the block is empty. A pending high surrogate also becomes
    // text here and clears m_endsWithParagraph.
    flushRun();
    // Text pasted without a paragraph break of its own keeps the paragraph it lands in.
    if (m_wholeDocument && m_endsWithParagraph) {
        // A document's last paragraph ends with its own \par, as rich-edit
        // controls write it; that mark makes no further, empty paragraph.
        m_cursor.deletePreviousChar();
    } else if (m_wholeDocument || m_sawParagraph || m_landsInEmptyParagraph) {
        finishParagraphProps();
    }
}

void Reader::openGroup()
{
    m_ucSkip = 0;
    if (m_stack.size() >= kMaxRtfDepth) {
        ++m_overflow;
        return;
    }
    m_stack.append(m_stack.back());
}

// No run is flushed here. appendUnit compares formats when the next unit arrives, so in "{\b a}b"
// the "a" is inserted only once "b" turns up without bold.
bool Reader::closeGroup()
{
    m_ucSkip = 0;
    if (m_overflow > 0) {
        --m_overflow;
        return true;
    }
    if (m_stack.size() <= 1)
        return false;
    // Read before the pop, since afterwards cur() is the parent. In {\fonttbl{\f0 Arial}} the
    // inner brace commits the entry, as its name is not empty; leaving the table itself commits
    // whatever entry is still open.
    const Dest closing = cur().dest;
    m_stack.removeLast();
    if (closing == Dest::FontTable && m_fontOpen && cur().dest != Dest::FontTable)
        commitFont();
    else if (closing == Dest::FontTable && m_fontOpen && !m_fontEntry.name.isEmpty())
        commitFont(); // an entry written as its own group without the ';'
    return true;
}

void Reader::skipGroup()
{
    cur().dest = Dest::Skip;
}

void Reader::skipBinary(int count)
{
    const qsizetype left = m_size - m_pos;
    m_pos += std::min<qsizetype>(count, left);
}

// The font's character set decides before the document's code page: with charset 0 the byte 0xFD
// is U+00FD even in a 1254 document. A font missing from the table falls back to the document's
// page.
int Reader::codePage() const
{
    const CharState& ch = m_stack.back().ch;
    if (ch.font >= 0) {
        auto it = m_fonts.constFind(ch.font);
        if (it != m_fonts.constEnd())
            return rtf::codePageOfCharset(it->charset, m_codePage);
    }
    return m_codePage;
}

// Called for the ';' after a name and also where that ';' may be lacking, so without an open entry
// it only resets the fields. A negative font number is not stored, and a repeated number replaces
// the earlier entry.
void Reader::commitFont()
{
    if (m_fontOpen && m_fontNumber >= 0) {
        m_fontEntry.name = m_fontEntry.name.trimmed();
        m_fonts.insert(m_fontNumber, m_fontEntry);
        m_formatValid = false; // a cached format may name this font
    }
    m_fontOpen = false;
    m_fontNumber = -1;
    m_fontEntry = FontEntry{};
}

void Reader::commitColor()
{
    // Components start at -1, so an entry with none given can be told from black. Missing ones
    // count as 0 once another is given: \red255; is 255, 0, 0.
    if (m_red < 0 && m_green < 0 && m_blue < 0)
        m_colors.append(QColor()); // the automatic colour
    else
        m_colors.append(QColor(std::clamp(m_red, 0, 255), std::clamp(m_green, 0, 255), std::clamp(m_blue, 0, 255)));
    m_red = m_green = m_blue = -1;
    m_formatValid = false;
}

void Reader::controlWord(std::string_view word, bool hasParam, int param)
{
    const auto& table = keywords();
    const auto it = table.find(word);
    const KwInfo info = it == table.end() ? KwInfo{Kw::Unknown} : it->second;
    // The reference stays valid for the whole call, since nothing called from here pushes or pops
    // m_stack.
    GroupState& g = cur();

    if (info.kw != Kw::Unicode && info.kw != Kw::Unknown)
        m_ucSkip = 0;

    if (g.dest == Dest::FontTable) {
        switch (info.kw) {
        case Kw::Font:
            // A new \f also ends an entry that lacks its ';'. One still without a name is
            // discarded.
            if (m_fontOpen && !m_fontEntry.name.isEmpty())
                commitFont();
            m_fontOpen = true;
            m_fontNumber = hasParam ? param : 0;
            m_fontEntry = FontEntry{};
            return;
        case Kw::Fcharset:
            m_fontEntry.charset = std::clamp(param, 0, 255);
            return;
        case Kw::Fprq:
            m_fontEntry.pitch = std::clamp(param, 0, 2);
            return;
        case Kw::Destination:
            skipGroup();
            return;
        case Kw::Unicode:
        case Kw::Char:
        case Kw::Bin:
            break; // handled below: part of the name, or skipped bytes
        default:
            return;
        }
    }
    if (g.dest == Dest::ColorTable) {
        switch (info.kw) {
        case Kw::Red: m_red = param; return;
        case Kw::Green: m_green = param; return;
        case Kw::Blue: m_blue = param; return;
        case Kw::Bin: break;
        default: return;
        }
    }

    auto setCh = [&](auto apply) {
        CharState next = g.ch;
        apply(next);
        g.ch = next;
    };

    switch (info.kw) {
    case Kw::Unknown:
        return;
    case Kw::Ansicpg:
        m_codePage = rtf::normalisedCodePage(param);
        return;
    case Kw::Deff:
        // Remembered for \plain as well. The states of all stored groups are updated, not just the
        // current one, so the font still holds after the group that contains \deff closes. States
        // that already chose a font keep it.
        m_defaultFont = param;
        // The default font applies to the text that names none.
        for (GroupState& s : m_stack)
            if (s.ch.font < 0)
                s.ch.font = param;
        return;
    case Kw::FontTable:
        g.dest = Dest::FontTable;
        return;
    case Kw::ColorTable:
        g.dest = Dest::ColorTable;
        m_colors.clear();
        return;
    case Kw::Font:
        setCh([&](CharState& s) { s.font = hasParam ? param : 0; });
        return;
    case Kw::Fcharset:
    case Kw::Fprq:
    case Kw::Red:
    case Kw::Green:
    case Kw::Blue:
        return;
    case Kw::Bold:
        // \b and \b1 switch bold on, \b0 switches it off; italic, underline and strike read their
        // number the same way.
        setCh([&](CharState& s) { s.bold = !hasParam || param != 0; });
        return;
    case Kw::Italic:
        setCh([&](CharState& s) { s.italic = !hasParam || param != 0; });
        return;
    case Kw::Underline:
        setCh([&](CharState& s) { s.underline = !hasParam || param != 0; });
        return;
    case Kw::UnderlineNone:
        setCh([&](CharState& s) { s.underline = false; });
        return;
    case Kw::Strike:
        setCh([&](CharState& s) { s.strike = !hasParam || param != 0; });
        return;
    case Kw::FontSize:
        setCh([&](CharState& s) {
            // \fs23 is 11.5 points. \fs0 and a bare \fs give the default of 24, and a value above
            // 3276 is cut to that.
            s.halfPoints = hasParam && param > 0 ? std::min(param, kMaxHalfPoints) : kDefaultHalfPoints;
        });
        return;
    case Kw::Color:
        setCh([&](CharState& s) { s.color = std::max(param, 0); });
        return;
    case Kw::Plain:
        setCh([&](CharState& s) {
            // The size goes back to 12 points and the colour to entry 0; the font becomes the one
            // \deff named, or -1 without it.
            s = CharState{};
            s.font = m_defaultFont;
        });
        return;
    case Kw::Pard:
        // Only the alignment is reset; character formatting is left to \plain.
        g.align = Qt::AlignLeft;
        return;
    case Kw::AlignLeft:
        g.align = Qt::AlignLeft;
        return;
    case Kw::AlignRight:
        g.align = Qt::AlignRight;
        return;
    case Kw::AlignCenter:
        g.align = Qt::AlignHCenter;
        return;
    case Kw::AlignJustify:
        g.align = Qt::AlignJustify;
        return;
    case Kw::Par:
        paragraph();
        return;
    case Kw::Line:
        textUnit(QChar::LineSeparator);
        return;
    case Kw::Tab:
        textUnit(u'\t');
        return;
    case Kw::Char:
        textUnit(info.ch);
        return;
    case Kw::Unicode: {
        // Negative values are the signed 16-bit form of the upper half.
        int v = param;
        if (v < 0)
            v += 65536;
        const char16_t unit = v >= 0 && v <= 0xFFFF ? char16_t(v) : char16_t(0xFFFD);
        m_ucSkip = 0;
        textUnit(unit);
        m_ucSkip = g.uc;
        return;
    }
    case Kw::UnicodeSkip:
        g.uc = std::clamp(param, 0, kMaxUnicodeSkip);
        return;
    case Kw::Bin:
        skipBinary(hasParam ? std::max(param, 0) : 0);
        return;
    case Kw::Destination:
        skipGroup();
        return;
    }
}

void Reader::controlSymbol(char c)
{
    switch (c) {
    case '\\':
    case '{':
    case '}':
        textByte(static_cast<unsigned char>(c));
        return;
    case '\'': {
        // m_pos already stands on the first digit. Both digits are checked before it moves, so
        // \'e9 consumes two characters and \'zz none, leaving "zz" as text.
        if (m_pos + 1 < m_size) {
            const int hi = hexValue(m_data[m_pos]);
            const int lo = hexValue(m_data[m_pos + 1]);
            if (hi >= 0 && lo >= 0) {
                m_pos += 2;
                textByte(static_cast<unsigned char>(hi * 16 + lo), true);
                return;
            }
        }
        // A broken \'hh stands for nothing; the bytes after it are read as usual.
        return;
    }
    case '~':
        textUnit(0x00A0);
        return;
    case '_':
        textUnit(0x2011);
        return;
    // An escaped line end acts as \par. After an escaped CR, run ignores a following LF, so the
    // pair gives one paragraph.
    case '\r':
    case '\n':
        paragraph();
        return;
    case '-': // optional hyphen
    default:
        return;
    }
}

void Reader::textByte(unsigned char byte, bool escaped)
{
    if (!escaped && byte < 0x20 && byte != '\t')
        return; // raw control bytes are not text in RTF
    const Dest d = cur().dest;
    if (d == Dest::ColorTable) {
        if (byte == ';')
            commitColor();
        return;
    }
    if (m_ucSkip > 0) {
        --m_ucSkip;
        return;
    }
    if (d == Dest::FontTable) {
        if (byte == ';') {
            commitFont();
            return;
        }
        if (m_fontOpen) {
            // A font's name is decoded by that font's own \fcharset. The entry is not in m_fonts
            // yet, so codePage() cannot answer this.
            const int cp = rtf::codePageOfCharset(m_fontEntry.charset, m_codePage);
            m_fontEntry.name.append(QChar(byte < 0x80 ? char16_t(byte) : rtf::decodeByte(cp, byte)));
        }
        return;
    }
    textUnit(byte < 0x80 ? char16_t(byte) : rtf::decodeByte(codePage(), byte));
}

void Reader::textUnit(char16_t unit)
{
    const Dest d = cur().dest;
    if (d == Dest::FontTable) {
        if (m_fontOpen && unit >= 0x20)
            m_fontEntry.name.append(QChar(unit));
        return;
    }
    if (d != Dest::Text)
        return;
    appendUnit(unit);
}

void Reader::appendUnit(char16_t unit)
{
    // Only well-formed text reaches the document: lone surrogates, the
    // document's own structure characters and raw line ends never do.
    if (m_pendingHigh) {
        const char16_t high = m_pendingHigh;
        // Cleared before the calls below, which come back into this method and would otherwise
        // recurse without end.
        m_pendingHigh = 0;
        if (QChar::isLowSurrogate(unit)) {
            appendUnit(0xFFFD); // makes sure the run's format is current
            // The placeholder just appended becomes the high half and the low one joins the same
            // run, so a pair is never split between formats.
            m_run.back() = QChar(high);
            m_run.append(QChar(unit));
            return;
        }
        appendUnit(0xFFFD);
    }
    if (QChar::isHighSurrogate(unit)) {
        m_pendingHigh = unit;
        return;
    }
    // QTextDocument marks frame boundaries with U+FDD0 and U+FDD1 and embedded objects with
    // U+FFFC, so as plain text they would be taken for structure.
    if (QChar::isLowSurrogate(unit) || unit == 0xFDD0 || unit == 0xFDD1 || unit == 0xFFFC)
        unit = 0xFFFD;
    if (unit == 0x2029) {
        paragraph();
        return;
    }
    if (unit < 0x20 && unit != u'\t')
        return;
    const CharState& ch = cur().ch;
    if (!m_runStateValid || !(m_runState == ch)) {
        flushRun();
        m_runState = ch;
        m_runStateValid = true;
    }
    m_run.append(QChar(unit));
    m_endsWithParagraph = false;
}

// What the tables do not supply is left unset instead of getting a default: no family for an
// unnamed font, no charset without \fcharset, no foreground for an automatic or unknown colour.
// The control's own values then show there.
QTextCharFormat Reader::charFormat(const CharState& ch)
{
    if (m_formatValid && m_formatKey == ch)
        return m_format;
    QTextCharFormat f;
    if (ch.font >= 0) {
        auto it = m_fonts.constFind(ch.font);
        if (it != m_fonts.constEnd()) {
            if (!it->name.isEmpty())
                f.setFontFamilies(QStringList{it->name});
            if (it->charset >= 0)
                f.setProperty(rtf::CharsetProperty, it->charset);
            // \fprq counts 1 fixed, 2 variable; the program counts the other way round.
            f.setProperty(rtf::PitchProperty, it->pitch == 1 ? fpFixed : it->pitch == 2 ? fpVariable : fpDefault);
        }
    }
    f.setFontPointSize(ch.halfPoints / 2.0);
    f.setFontWeight(ch.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(ch.italic);
    f.setFontUnderline(ch.underline);
    f.setFontStrikeOut(ch.strike);
    if (ch.color >= 0 && ch.color < m_colors.size() && m_colors.at(ch.color).isValid())
        f.setForeground(m_colors.at(ch.color));
    m_formatKey = ch;
    m_format = f;
    m_formatValid = true;
    return f;
}

void Reader::flushRun()
{
    if (m_pendingHigh) {
        // Cleared first, since appendUnit may call flushRun again when the format has changed. The
        // inner call then sends the old run out, and the U+FFFD follows in a run of its own.
        m_pendingHigh = 0;
        appendUnit(0xFFFD);
    }
    if (m_run.isEmpty())
        return;
    m_cursor.insertText(m_run, charFormat(m_runState));
    m_run.clear();
}

// Takes the alignment in force at this moment, so the state at the \par decides, not the one at
// the paragraph's first letter. In a paste that contains a \par, this also realigns the paragraph
// the text was inserted into.
void Reader::finishParagraphProps()
{
    const Qt::Alignment align = cur().align;
    QTextBlockFormat bf = m_cursor.blockFormat();
    const Qt::Alignment have = bf.hasProperty(QTextFormat::BlockAlignment) ? bf.alignment() : Qt::AlignLeft;
    if (have != align) {
        bf.setAlignment(align);
        m_cursor.setBlockFormat(bf);
    }
    // An empty paragraph shows (and takes typed text in) the format of its mark.
    if (m_cursor.block().length() == 1)
        m_cursor.setBlockCharFormat(charFormat(cur().ch));
}

// The order matters: the text goes in first, then its block gets the alignment, and only then does
// the new block start. The new block copies that format, so the alignment carries over until its
// own end is reached.
void Reader::paragraph()
{
    flushRun();
    finishParagraphProps();
    m_cursor.insertBlock(m_cursor.blockFormat(), charFormat(cur().ch));
    m_sawParagraph = true;
    m_endsWithParagraph = true;
}

} // namespace

// The match is exact and starts at the first byte, so leading blanks or a byte order mark make it
// fail.
bool isRtf(QByteArrayView source)
{
    return source.startsWith(QByteArrayView("{\\rtf"));
}

bool readRtf(QByteArrayView source, QTextDocument* document)
{
    if (!isRtf(source))
        return false;
    const bool undo = document->isUndoRedoEnabled();
    // Disabling undo also drops the history, so a load cannot be undone; the earlier setting is
    // put back at the end. Bytes without the header have returned false by now, with the document
    // untouched.
    document->setUndoRedoEnabled(false);
    document->clear();
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    Reader(source, cursor, true).run();
    cursor.endEditBlock();
    document->setUndoRedoEnabled(undo);
    return true;
}

bool insertRtf(QByteArrayView source, QTextCursor& cursor)
{
    if (!isRtf(source))
        return false;
    // The edit block joins the removal of the selection and all insertions into one undo step. The
    // removal must come before the Reader is built, whose constructor looks at the paragraph the
    // text lands in.
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    Reader(source, cursor, false).run();
    cursor.endEditBlock();
    return true;
}

} // namespace lv
