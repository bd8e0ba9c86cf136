/*
 * Turns a QTextDocument, or a selection first copied into a temporary one, into RTF bytes in one
 * pass over its blocks and fragments. For each fragment the writer emits just the control words
 * whose values changed since the previous run, then the text as escapes that suit the run's font.
 * Fonts and colours get their table numbers when a run first uses them, so the body is built first
 * and the header with the finished tables goes in front of it. Tables, body and run state
 * accumulate in the Writer, so one object serves one call of run().
 */
#include "RtfWriter.h"

#include "RtfCodePages.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <cmath>

namespace lv {
namespace {

constexpr int kDocumentCodePage = 1254;
constexpr int kSymbolCharset = 2;

// The character set that the font table declares. The default set (1) means
// "whatever this system's code page is" and other readers cannot know which
// that was: the font declares the set of the code page its bytes are in.
int writtenCharset(int charset)
{
    return charset == rtf::DefaultCharset ? rtf::charsetOfCodePage(kDocumentCodePage) : charset;
}

// The code page that a font's text is written in as \'hh bytes, or 0 when
// its letters beyond ASCII go as \uN only: a character set whose code page we
// do not encode would make other readers decode our bytes in theirs. A symbol
// font's bytes are glyph codes, which its readers take as they are.
int bytesCodePage(int writtenCharset)
{
    switch (writtenCharset) {
    case rtf::WesternCharset:
    case rtf::TurkishCharset:
    case kSymbolCharset:
        return rtf::codePageOfCharset(writtenCharset, kDocumentCodePage);
    default:
        return 0;
    }
}

// Identity of a font table entry: the same family with another character set or pitch is a
// separate \fN.
struct FontKey
{
    QString family;
    int charset;
    int pitch; // \fprq value

    bool operator==(const FontKey&) const = default;
};

// QHash finds this through FontKey's namespace, so it has to stay beside the type. It must use no
// field that operator== ignores.
size_t qHash(const FontKey& k, size_t seed = 0)
{
    return ::qHash(k.family, seed) ^ size_t(k.charset * 31 + k.pitch);
}

// What the reader has in force at the current point of the body. The initial values are those
// after \deff0 and \plain (font 0, 24 half-points, which is 12 pt, automatic colour, no styles),
// so a first run that matches them needs no control words.
struct RunState
{
    int font = 0;
    int halfPoints = 24;
    int color = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
};

class Writer
{
public:
    Writer(const QTextDocument* doc, const RtfWriteOptions& options, bool finalParagraphMark)
        : m_doc(doc), m_options(options), m_finalParagraphMark(finalParagraphMark)
    {
        const QFont base = doc->defaultFont();
        m_defaultFamily = base.family();
        m_defaultHalfPoints = base.pointSizeF() > 0 ? int(std::lround(base.pointSizeF() * 2)) : 24;
        // Registered before any run so that it gets index 0, which \deff0 and the initial RunState
        // both refer to.
        fontIndex(FontKey{m_defaultFamily, writtenCharset(m_options.defaultCharset), 0});
    }

    QByteArray run();

private:
    int fontIndex(const FontKey& key);
    int colorIndex(QRgb rgb);
    void emitChar(const QTextCharFormat& f, int& codePage);
    void word(const char* w);
    void word(const char* w, int value);
    void text(QStringView s, int codePage);
    static void appendName(QByteArray& out, const QString& name, int codePage);

    const QTextDocument* m_doc;
    RtfWriteOptions m_options;
    bool m_finalParagraphMark;
    QString m_defaultFamily;
    int m_defaultHalfPoints = 24;
    QList<FontKey> m_fonts;
    QHash<FontKey, int> m_fontIndex;
    QList<QRgb> m_colors;
    QHash<QRgb, int> m_colorIndex;
    QByteArray m_body;
    RunState m_state;
    // True while the body ends in a control word that following plain text would run into.
    bool m_needDelimiter = false;
};

int Writer::fontIndex(const FontKey& key)
{
    auto it = m_fontIndex.constFind(key);
    if (it != m_fontIndex.constEnd())
        return *it;
    const int index = int(m_fonts.size());
    m_fonts.append(key);
    m_fontIndex.insert(key, index);
    return index;
}

int Writer::colorIndex(QRgb rgb)
{
    // Alpha is forced to opaque, so the table is keyed by red, green and blue alone.
    rgb |= 0xFF000000u;
    auto it = m_colorIndex.constFind(rgb);
    if (it != m_colorIndex.constEnd())
        return *it;
    m_colors.append(rgb);
    const int index = int(m_colors.size()); // entry 0 is the automatic colour
    m_colorIndex.insert(rgb, index);
    return index;
}

// The delimiting space is put off until text() knows what follows. Another backslash ends the word
// by itself, so bold italic text becomes "\b\i text", with one space that the reader swallows.
void Writer::word(const char* w)
{
    m_body.append('\\').append(w);
    m_needDelimiter = true;
}

void Writer::word(const char* w, int value)
{
    m_body.append('\\').append(w).append(QByteArray::number(value));
    m_needDelimiter = true;
}

// Writes the differences between the format and m_state, and hands back the code page that text()
// must use for the same run. It has to be called before the run's text.
void Writer::emitChar(const QTextCharFormat& f, int& codePage)
{
    const QStringList families = f.fontFamilies().toStringList();
    const QString family = families.isEmpty() || families.first().isEmpty() ? m_defaultFamily : families.first();
    const int charset = writtenCharset(f.hasProperty(rtf::CharsetProperty) ? f.intProperty(rtf::CharsetProperty)
                                                                           : m_options.defaultCharset);
    const int pitch = f.intProperty(rtf::PitchProperty);
    // Any other pitch gives 0, for which run() leaves \fprq out.
    const int rtfPitch = pitch == fpFixed ? 1 : pitch == fpVariable ? 2 : 0;
    RunState next;
    next.font = fontIndex(FontKey{family, charset, rtfPitch});
    // RTF counts sizes in half-points: 10.5 pt is written as \fs21. A format without a point size
    // takes the document's default.
    next.halfPoints = f.fontPointSize() > 0 ? int(std::lround(f.fontPointSize() * 2)) : m_defaultHalfPoints;
    // RTF has just bold on or off, so weights from DemiBold up count as bold.
    next.bold = f.fontWeight() > QFont::Medium;
    next.italic = f.fontItalic();
    next.underline = f.fontUnderline();
    next.strike = f.fontStrikeOut();
    const QBrush fg = f.foreground();
    next.color = fg.style() != Qt::NoBrush ? colorIndex(fg.color().rgb()) : 0;

    if (next.font != m_state.font)
        word("f", next.font);
    if (next.halfPoints != m_state.halfPoints)
        word("fs", next.halfPoints);
    if (next.color != m_state.color)
        word("cf", next.color);
    if (next.bold != m_state.bold)
        next.bold ? word("b") : word("b0");
    if (next.italic != m_state.italic)
        next.italic ? word("i") : word("i0");
    if (next.underline != m_state.underline)
        next.underline ? word("ul") : word("ulnone");
    if (next.strike != m_state.strike)
        next.strike ? word("strike") : word("strike0");
    m_state = next;
    codePage = bytesCodePage(charset);
}

void Writer::text(QStringView s, int codePage)
{
    static const char hex[] = "0123456789abcdef";
    for (const QChar qc : s) {
        const char16_t ch = qc.unicode();
        if (ch == u'\t') {
            word("tab");
            continue;
        }
        if (ch == QChar::LineSeparator) {
            word("line");
            continue;
        }
        if (ch == QChar::Nbsp) {
            // A control symbol, unlike a control word, takes no delimiter: a space after it would
            // show as text.
            m_body.append("\\~");
            m_needDelimiter = false;
            continue;
        }
        if (ch < 0x20)
            continue; // not text a reader keeps
        if (ch < 0x80) {
            // Without the space "\b" before "ar" would read as the word "\bar", and "\fs20" before
            // "5" as size 205.
            if (m_needDelimiter) {
                m_body.append(' ');
                m_needDelimiter = false;
            }
            if (ch == u'\\' || ch == u'{' || ch == u'}')
                m_body.append('\\');
            m_body.append(char(ch));
            continue;
        }
        const int b = rtf::encodeUnit(codePage, ch);
        if (b >= 0) {
            const char esc[4] = {'\\', '\'', hex[(b >> 4) & 0xF], hex[b & 0xF]};
            m_body.append(esc, 4);
            m_needDelimiter = false;
        } else {
            // \uN takes a signed 16-bit value; surrogate halves go one by one.
            word("u", ch > 0x7FFF ? int(ch) - 65536 : int(ch));
            m_body.append('?');
            m_needDelimiter = false;
        }
    }
}

// Same escapes as text(), but written straight into the header, where neither m_body nor the
// pending delimiter plays a part.
void Writer::appendName(QByteArray& out, const QString& name, int codePage)
{
    static const char hex[] = "0123456789abcdef";
    for (const QChar qc : name) {
        const char16_t ch = qc.unicode();
        if (ch < 0x20 || ch == u';')
            continue; // the entry's terminator cannot be escaped
        if (ch == u'\\' || ch == u'{' || ch == u'}') {
            out.append('\\').append(char(ch));
        } else if (ch < 0x80) {
            out.append(char(ch));
        } else if (const int b = rtf::encodeUnit(codePage, ch); b >= 0) {
            out.append("\\'").append(hex[(b >> 4) & 0xF]).append(hex[b & 0xF]);
        } else {
            out.append("\\u").append(QByteArray::number(ch > 0x7FFF ? int(ch) - 65536 : int(ch))).append('?');
        }
    }
}

QByteArray Writer::run()
{
    m_body.reserve(m_doc->characterCount() + 256);
    // Matches the \pard in the header, so leading left-aligned paragraphs write nothing.
    Qt::Alignment align = Qt::AlignLeft;
    int codePage = bytesCodePage(writtenCharset(m_options.defaultCharset));
    for (QTextBlock block = m_doc->begin(); block.isValid(); block = block.next()) {
        const Qt::Alignment want = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        // Whatever is not right, centred or justified is treated as left.
        const Qt::Alignment norm = want == Qt::AlignRight || want == Qt::AlignHCenter || want == Qt::AlignJustify
                                       ? want
                                       : Qt::Alignment(Qt::AlignLeft);
        if (norm != align) {
            // Paragraph properties carry over \par, so they are written on a change alone. \pard
            // resets to left, which is why left has no word of its own below.
            word("pard");
            if (norm == Qt::AlignRight)
                word("qr");
            else if (norm == Qt::AlignHCenter)
                word("qc");
            else if (norm == Qt::AlignJustify)
                word("qj");
            align = norm;
        }
        bool any = false;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.isValid())
                continue;
            emitChar(frag.charFormat(), codePage);
            text(frag.text(), codePage);
            any = true;
        }
        // Without this an empty line would take the size and font of the run before it when read
        // back.
        if (!any)
            emitChar(block.charFormat(), codePage); // the empty paragraph's own format
        // A whole document ends every paragraph with \par, the last one too;
        // a selection has a paragraph mark only where it takes one.
        if (block.next().isValid() || m_finalParagraphMark) {
            // The line break ends the control word and is not text to a reader. A space added here
            // would be kept if the next paragraph began with one.
            m_body.append("\\par\r\n");
            m_needDelimiter = false;
        }
    }

    QByteArray out;
    out.reserve(m_body.size() + 512);
    // The code page here has to agree with kDocumentCodePage, which decides how the bytes are
    // encoded.
    out.append("{\\rtf1\\ansi\\ansicpg1254\\deff0{\\fonttbl");
    for (int i = 0; i < m_fonts.size(); ++i) {
        const FontKey& f = m_fonts.at(i);
        out.append("{\\f").append(QByteArray::number(i)).append("\\fnil");
        out.append("\\fcharset").append(QByteArray::number(f.charset));
        if (f.pitch)
            out.append("\\fprq").append(QByteArray::number(f.pitch));
        out.append(' ');
        // The name is encoded in the entry's own character set, as the font's text is, giving for
        // example {\f0\fnil\fcharset162 Arial;}.
        appendName(out, f.family, bytesCodePage(f.charset));
        out.append(";}");
    }
    out.append("}\r\n");
    if (!m_colors.isEmpty()) {
        // The lone semicolon is the empty entry 0, so the first collected colour is \cf1, as
        // colorIndex() numbered it.
        out.append("{\\colortbl ;");
        for (QRgb c : std::as_const(m_colors)) {
            out.append("\\red").append(QByteArray::number(qRed(c)));
            out.append("\\green").append(QByteArray::number(qGreen(c)));
            out.append("\\blue").append(QByteArray::number(qBlue(c)));
            out.append(';');
        }
        out.append("}\r\n");
    }
    // \pard and \plain put the reader in the state that align and m_state started from; changing
    // one side means changing the other.
    out.append("\\viewkind4\\uc1\\pard\\plain");
    // A body that begins with a bare letter, as when the first run needs no control words, would
    // otherwise merge with \plain.
    if (!m_body.startsWith('\\'))
        out.append(' ');
    out.append(m_body);
    out.append("}\r\n");
    return out;
}

} // namespace

QByteArray writeRtf(const QTextDocument* document, const RtfWriteOptions& options)
{
    // The document must not be null, because the constructor reads its default font at once.
    return Writer(document, options, true).run();
}

QByteArray writeRtf(const QTextCursor& selection, const RtfWriteOptions& options)
{
    QTextDocument part;
    // Runs without a family or size of their own fall back to the default font, so the temporary
    // document needs the source's.
    if (const QTextDocument* doc = selection.document())
        part.setDefaultFont(doc->defaultFont());
    if (selection.hasSelection()) {
        QTextCursor c(&part);
        c.insertFragment(selection.selection());
    }
    // With false, \par stands only between blocks: two blocks give one \par, and an empty
    // selection gives none.
    return Writer(&part, options, false).run();
}

} // namespace lv
