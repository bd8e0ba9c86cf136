#include "RichEdit.h"

#include "rtf/RtfReader.h"
#include "rtf/RtfWriter.h"

#include "os/CodePage1254.h"
#include "os/Exception.h"
#include "os/RegularFile.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QFileDevice>
#include <QIODevice>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <algorithm>
#include <cmath>
#include <memory>

namespace lv {
namespace {

const QString kRtfMime = QStringLiteral("text/rtf");
const QString kRtfMimeAlt = QStringLiteral("application/rtf");

constexpr int kMinPoints = 1;
constexpr int kMaxPoints = 1638;

// Text as it goes into the document: CR LF, lone CR and lone LF are
// paragraph breaks; characters that would be taken for the document's own
// structure (frames, embedded objects) are replaced.
QString normalisedText(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (QChar& ch : text) {
        const char16_t u = ch.unicode();
        if (u == 0xFDD0 || u == 0xFDD1 || u == 0xFFFC)
            ch = QChar(0xFFFD);
    }
    return text;
}

// Plain-text files of this system are in code page 1254; a file that is
// valid UTF-8 (as Linux text files are) or starts with a UTF-8 or UTF-16
// byte-order mark (as editors on other systems write them) is read in that
// encoding, so it does not come in garbled.
QString decodePlain(QByteArrayView bytes)
{
    if (bytes.startsWith(QByteArrayView("\xEF\xBB\xBF")))
        return QString::fromUtf8(bytes.sliced(3));
    const bool utf16le = bytes.startsWith(QByteArrayView("\xFF\xFE"));
    if (utf16le || bytes.startsWith(QByteArrayView("\xFE\xFF"))) {
        QStringDecoder utf16(utf16le ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        return utf16(bytes.sliced(2));
    }
    bool ascii = true;
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return QString::fromLatin1(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return decode1254(bytes);
}

// The rich-edit form of document text: CR LF between paragraphs, a vertical
// tab for a line break inside one.
QString richText(QString text)
{
    text.replace(QChar::LineSeparator, QLatin1Char('\v'));
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return text;
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Whether the paragraph holds more than `longest` characters between two of
// the line-break opportunities that Qt's layout uses.
bool holdsWordLongerThan(const QTextBlock& block, int longest)
{
    if (block.length() - 1 <= longest)
        return false;
    const QString text = block.text();
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    qsizetype last = 0;
    for (qsizetype at = breaks.toNextBoundary(); at >= 0; at = breaks.toNextBoundary()) {
        if (at - last > longest)
            return true;
        last = at;
    }
    return false;
}

} // namespace

RichEdit::RichEdit(QWidget* parent) : QTextEdit(parent)
{
    setAcceptRichText(true);
    connect(document(), &QTextDocument::contentsChanged, this, [this]() {
        m_modified = true;
        Q_EMIT contentChanged();
    });
    // Comes before the layout of the change, so that it is laid out once, in the right mode.
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int from, int, int added) { followLongWords(from, added); });
    updateSelectionPalette();
}

RichEdit::~RichEdit() = default;

QString RichEdit::plainText() const
{
    const QTextDocument* doc = document();
    QString out;
    out.reserve(doc->characterCount() + doc->blockCount());
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        if (block != doc->begin())
            out.append(QLatin1String("\r\n"));
        out.append(block.text());
    }
    out.replace(QChar::LineSeparator, QLatin1Char('\v'));
    return out;
}

int RichEdit::textLength() const
{
    const QTextDocument* doc = document();
    return doc->characterCount() - 1 + doc->blockCount() - 1;
}

int RichEdit::toRichPosition(int documentPosition) const
{
    const QTextDocument* doc = document();
    const int p = std::clamp(documentPosition, 0, doc->characterCount() - 1);
    return p + doc->findBlock(p).blockNumber();
}

int RichEdit::toDocumentPosition(int richPosition) const
{
    const QTextDocument* doc = document();
    const int r = std::clamp(richPosition, 0, textLength());
    // The block whose first rich position is the last one not after r.
    int lo = 0;
    int hi = doc->blockCount() - 1;
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (doc->findBlockByNumber(mid).position() + mid <= r)
            lo = mid;
        else
            hi = mid - 1;
    }
    const QTextBlock block = doc->findBlockByNumber(lo);
    // Inside the CR LF pair the position falls on the paragraph's end.
    const int offset = std::min(r - (block.position() + lo), block.length() - 1);
    return block.position() + offset;
}

int RichEdit::selStart() const
{
    return toRichPosition(textCursor().selectionStart());
}

int RichEdit::selLength() const
{
    const QTextCursor c = textCursor();
    return toRichPosition(c.selectionEnd()) - toRichPosition(c.selectionStart());
}

void RichEdit::setSelStart(int start)
{
    QTextCursor c = textCursor();
    c.setPosition(toDocumentPosition(start));
    setTextCursor(c);
}

void RichEdit::setSelLength(int length)
{
    QTextCursor c = textCursor();
    const int start = c.selectionStart();
    const int end = toDocumentPosition(toRichPosition(start) + std::max(length, 0));
    c.setPosition(start);
    c.setPosition(end, QTextCursor::KeepAnchor);
    setTextCursor(c);
    ensureCursorVisible();
}

QString RichEdit::selText() const
{
    return richText(textCursor().selectedText());
}

void RichEdit::setSelText(const QString& text)
{
    QTextCursor c = textCursor();
    insertPlain(c, text);
    setTextCursor(c);
}

QTextCharFormat RichEdit::effectiveFormat() const
{
    const QTextCursor c = textCursor();
    if (c.hasSelection()) {
        QTextCursor first(document());
        first.setPosition(c.selectionStart() + 1);
        return first.charFormat();
    }
    return currentCharFormat();
}

CharAttributes RichEdit::selAttributes() const
{
    const QTextCharFormat f = effectiveFormat();
    const QFont base = document()->defaultFont();
    CharAttributes a;
    const QStringList families = f.fontFamilies().toStringList();
    a.name = families.isEmpty() || families.first().isEmpty() ? base.family() : families.first();
    const double points = f.fontPointSize() > 0 ? f.fontPointSize() : base.pointSizeF();
    a.size = int(std::lround(points));
    a.style = (f.fontWeight() > QFont::Medium ? fsBold : 0) | (f.fontItalic() ? fsItalic : 0) |
              (f.fontUnderline() ? fsUnderline : 0) | (f.fontStrikeOut() ? fsStrikeOut : 0);
    if (f.foreground().style() != Qt::NoBrush)
        a.color = f.foreground().color();
    a.charset = f.hasProperty(rtf::CharsetProperty) ? f.intProperty(rtf::CharsetProperty) : m_defaultCharset;
    a.pitch = f.hasProperty(rtf::PitchProperty) ? f.intProperty(rtf::PitchProperty) : int(fpDefault);
    return a;
}

void RichEdit::changeSelectionFormat(const std::function<void(QTextCharFormat&)>& change)
{
    QTextCursor c = textCursor();
    if (!c.hasSelection()) {
        // The caret: the format of what is typed next, and of an empty paragraph.
        QTextCharFormat f = currentCharFormat();
        change(f);
        setCurrentCharFormat(f);
        if (c.block().length() == 1) {
            QTextCharFormat bf = c.blockCharFormat();
            change(bf);
            c.setBlockCharFormat(bf);
        }
        return;
    }
    // Each run keeps what is not written; clearing a property (the automatic
    // colour) needs the run's whole format, so runs are set one by one.
    const int start = c.selectionStart();
    const int end = c.selectionEnd();
    struct Piece
    {
        int from, to;
        QTextCharFormat format;
    };
    std::vector<Piece> pieces;
    for (QTextBlock block = document()->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const int from = std::max(frag.position(), start);
            const int to = std::min(frag.position() + frag.length(), end);
            if (from < to)
                pieces.push_back({from, to, frag.charFormat()});
        }
    }
    c.beginEditBlock();
    for (Piece& p : pieces) {
        change(p.format);
        QTextCursor piece(document());
        piece.setPosition(p.from);
        piece.setPosition(p.to, QTextCursor::KeepAnchor);
        piece.setCharFormat(p.format);
    }
    c.endEditBlock();
}

void RichEdit::setSelAttributes(const CharAttributes& a)
{
    const int points = std::clamp(a.size, kMinPoints, kMaxPoints);
    changeSelectionFormat([&](QTextCharFormat& f) {
        f.setFontFamilies(QStringList{a.name});
        f.setFontPointSize(points);
        f.setFontWeight(a.style & fsBold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(a.style & fsItalic);
        f.setFontUnderline(a.style & fsUnderline);
        f.setFontStrikeOut(a.style & fsStrikeOut);
        if (a.color.isValid())
            f.setForeground(a.color);
        else
            f.clearForeground();
        f.setProperty(rtf::CharsetProperty, a.charset);
        f.setProperty(rtf::PitchProperty, a.pitch);
    });
}

void RichEdit::setSelAttrName(const QString& name)
{
    changeSelectionFormat([&](QTextCharFormat& f) { f.setFontFamilies(QStringList{name}); });
}

void RichEdit::setSelAttrSize(int points)
{
    const int p = std::clamp(points, kMinPoints, kMaxPoints);
    changeSelectionFormat([&](QTextCharFormat& f) { f.setFontPointSize(p); });
}

void RichEdit::setSelAttrStyle(int style)
{
    changeSelectionFormat([&](QTextCharFormat& f) {
        f.setFontWeight(style & fsBold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(style & fsItalic);
        f.setFontUnderline(style & fsUnderline);
        f.setFontStrikeOut(style & fsStrikeOut);
    });
}

void RichEdit::setSelAttrColor(const QColor& color)
{
    changeSelectionFormat([&](QTextCharFormat& f) {
        if (color.isValid())
            f.setForeground(color);
        else
            f.clearForeground();
    });
}

void RichEdit::setSelAttrCharset(int charset)
{
    changeSelectionFormat([&](QTextCharFormat& f) { f.setProperty(rtf::CharsetProperty, charset); });
}

void RichEdit::setSelAttrPitch(int pitch)
{
    changeSelectionFormat([&](QTextCharFormat& f) { f.setProperty(rtf::PitchProperty, pitch); });
}

int RichEdit::paraAlignment() const
{
    const Qt::Alignment a = textCursor().blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    if (a == Qt::AlignRight)
        return taRightJustify;
    if (a == Qt::AlignHCenter)
        return taCenter;
    return taLeftJustify;
}

void RichEdit::setParaAlignment(int alignment)
{
    QTextBlockFormat bf;
    bf.setAlignment(alignment == taRightJustify ? Qt::AlignRight
                    : alignment == taCenter     ? Qt::AlignHCenter
                                                : Qt::AlignLeft);
    // The cursor's selection reaches every paragraph it touches.
    textCursor().mergeBlockFormat(bf);
}

void RichEdit::followLongWords(int from, int added)
{
    // A wrap mode that a caller chose is theirs.
    const QTextOption::WrapMode mode = wordWrapMode();
    const QTextOption::WrapMode wanted =
        m_breaksLongWords ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere;
    if (mode != wanted)
        return;
    const QTextDocument* doc = document();
    bool holds = false;
    if (m_breaksLongWords) {
        // A removal may have taken the last such word, wherever it was.
        for (QTextBlock b = doc->begin(); b.isValid() && !holds; b = b.next())
            holds = holdsWordLongerThan(b, longestWrappedWord());
    } else {
        // Only the changed paragraphs can have brought one.
        const QTextBlock last = doc->findBlock(from + std::max(added, 0));
        for (QTextBlock b = doc->findBlock(from); b.isValid() && !holds; b = b.next()) {
            holds = holdsWordLongerThan(b, longestWrappedWord());
            if (b == last)
                break;
        }
    }
    if (holds == m_breaksLongWords)
        return;
    m_breaksLongWords = holds;
    setWordWrapMode(holds ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
}

void RichEdit::setDefaultFont(const QFont& font, int charset)
{
    m_defaultCharset = charset;
    setFont(font);
    document()->setDefaultFont(font);
}

QFont RichEdit::defaultFont() const
{
    return document()->defaultFont();
}

void RichEdit::setPlainTextMode(bool on)
{
    m_plainTextMode = on;
    setAcceptRichText(!on);
}

void RichEdit::setHideSelection(bool hide)
{
    m_hideSelection = hide;
    updateSelectionPalette();
}

void RichEdit::updateSelectionPalette()
{
    QPalette p = palette();
    if (m_hideSelection) {
        p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Inactive, QPalette::Base));
        p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Inactive, QPalette::Text));
    } else {
        p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
        p.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   p.color(QPalette::Active, QPalette::HighlightedText));
    }
    setPalette(p);
}

QColor RichEdit::backgroundColor() const
{
    return palette().color(QPalette::Base);
}

void RichEdit::setBackgroundColor(const QColor& color)
{
    QPalette p = palette();
    const QColor c = color.isValid() ? color : QApplication::palette(this).color(QPalette::Base);
    p.setColor(QPalette::Base, c);
    setPalette(p);
    updateSelectionPalette();
}

void RichEdit::setModified(bool modified)
{
    m_modified = modified;
}

void RichEdit::loadFromStream(QIODevice& device)
{
    if (!device.isReadable())
        throw EOutOfResources(loadFailedText());
    const QByteArray bytes = device.readAll();
    // A read that stopped early would load a cut-off note as if it were whole.
    const auto* file = qobject_cast<const QFileDevice*>(&device);
    if ((file && file->error() != QFileDevice::NoError) || (!device.isSequential() && !device.atEnd()))
        throw EOutOfResources(loadFailedText());
    loadFromBytes(bytes);
}

void RichEdit::loadFromBytes(QByteArrayView bytes)
{
    try {
        if (!m_plainTextMode && isRtf(bytes))
            readRtf(bytes, document());
        else
            loadPlainText(decodePlain(bytes));
    } catch (const std::bad_alloc&) {
        document()->clear();
        throw EOutOfResources(loadFailedText());
    }
    QTextCursor c(document());
    setTextCursor(c);
    m_modified = false;
}

void RichEdit::loadPlainText(const QString& text)
{
    QTextDocument* doc = document();
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    doc->clear();
    QTextCursor c(doc);
    c.insertText(normalisedText(text), QTextCharFormat());
    doc->setUndoRedoEnabled(undo);
}

void RichEdit::saveToStream(QIODevice& device) const
{
    QByteArray bytes;
    try {
        bytes = saveToBytes();
    } catch (const std::bad_alloc&) {
        throw EOutOfResources(saveFailedText());
    }
    if (!device.isWritable() || device.write(bytes) != bytes.size())
        throw EOutOfResources(saveFailedText());
}

QByteArray RichEdit::saveToBytes() const
{
    if (m_plainTextMode)
        return encode1254(plainText());
    return writeRtf(document(), RtfWriteOptions{m_defaultCharset});
}

void RichEdit::loadFromFile(const QString& fileName)
{
    // Only a regular file is read: a folder, a FIFO or a device is no file to load.
    const RegularFileRead file = readRegularFile(fileName, maxLoadBytes());
    // A file too large for the control is refused before it is read into memory.
    if (file.status == RegularFileRead::TooLarge)
        throw EOutOfResources(loadFailedText());
    if (!file.ok())
        throw EFOpenError(QStringLiteral("Cannot open file %1").arg(fileName));
    loadFromBytes(file.bytes);
    // A new content is no change to take back.
    document()->clearUndoRedoStacks();
}

void RichEdit::saveToFile(const QString& fileName) const
{
    QByteArray bytes;
    try {
        bytes = saveToBytes();
    } catch (const std::bad_alloc&) {
        throw EOutOfResources(saveFailedText());
    }
    QSaveFile file(fileName);
    if (fileName.isEmpty() || !file.open(QIODevice::WriteOnly))
        throw EFCreateError(QStringLiteral("Cannot create file %1").arg(fileName));
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        throw EOutOfResources(saveFailedText());
    }
    // commit() flushes, syncs and renames over the target; the old file stays when it fails.
    if (!file.commit())
        throw EOutOfResources(saveFailedText());
}

QByteArray RichEdit::selectionToRtf() const
{
    return writeRtf(textCursor(), RtfWriteOptions{m_defaultCharset});
}

QMimeData* RichEdit::createMimeDataFromSelection() const
{
    auto* mimeData = new QMimeData;
    // The desktop's clipboard text uses LF line ends.
    QString text = textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    mimeData->setText(text);
    if (!m_plainTextMode) {
        const QByteArray rtf = selectionToRtf();
        mimeData->setData(kRtfMime, rtf);
        mimeData->setData(kRtfMimeAlt, rtf);
    }
    return mimeData;
}

bool RichEdit::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasText() || (!m_plainTextMode && (source->hasFormat(kRtfMime) || source->hasFormat(kRtfMimeAlt)));
}

void RichEdit::insertFromMimeData(const QMimeData* source)
{
    QTextCursor c = textCursor();
    if (!m_plainTextMode) {
        for (const QString& mime : {kRtfMime, kRtfMimeAlt}) {
            if (!source->hasFormat(mime))
                continue;
            const QByteArray rtf = source->data(mime);
            if (insertRtf(rtf, c)) {
                setTextCursor(c);
                ensureCursorVisible();
                return;
            }
        }
    }
    if (source->hasText()) {
        insertPlain(c, source->text());
        setTextCursor(c);
        ensureCursorVisible();
    }
}

void RichEdit::insertPlain(QTextCursor& cursor, const QString& text)
{
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    // The insertion point's format: what the character before it has, or
    // what the caret was given for typing.
    const QTextCharFormat format = cursor.charFormat();
    cursor.insertText(normalisedText(text), format);
    cursor.endEditBlock();
}

void RichEdit::cutToClipboard()
{
    cut();
}

void RichEdit::copyToClipboard()
{
    copy();
}

void RichEdit::pasteFromClipboard()
{
    paste();
}

void RichEdit::pastePlainFromClipboard()
{
    if (isReadOnly())
        return;
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty())
        return;
    QTextCursor c = textCursor();
    insertPlain(c, text);
    setTextCursor(c);
    ensureCursorVisible();
}

void RichEdit::clear()
{
    QTextCursor c(document());
    c.select(QTextCursor::Document);
    c.removeSelectedText();
    setTextCursor(c);
}

bool RichEdit::print(QPrinter* printer, const QString& title) const
{
    printer->setDocName(title);
    std::unique_ptr<QTextDocument> doc(document()->clone());
    doc->setDefaultFont(document()->defaultFont());
    QPainter painter;
    if (!painter.begin(printer))
        return false;
    // Laid out for the printer itself, over its whole printable area: no
    // margins of our own.
    doc->documentLayout()->setPaintDevice(printer);
    const QSizeF area = printer->pageRect(QPrinter::DevicePixel).size();
    doc->setDocumentMargin(0);
    doc->setPageSize(area);
    const int pages = std::max(1, doc->pageCount());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            printer->newPage();
        painter.save();
        painter.setClipRect(QRectF(QPointF(0, 0), area));
        painter.translate(0, -page * area.height());
        // The layout moves a line that would cross a page break down to the
        // next page, so it may start exactly at this page's end; the layout
        // draws every line that touches the clip, and that line would reach
        // the printer here too, cut away but still part of the page's text.
        // A pixel less at both ends keeps each line on its own page only.
        context.clip = QRectF(0, page * area.height() + 1, area.width(), area.height() - 2);
        doc->documentLayout()->draw(&painter, context);
        painter.restore();
    }
    painter.end();
    return true;
}

int RichEdit::findText(const QString& text, int start, int end, int options) const
{
    QString hay = plainText();
    const int n = int(hay.size());
    if (end < 0 || end > n)
        end = n;
    start = std::clamp(start, 0, n);
    const int len = int(text.size());
    if (len == 0 || end - start < len)
        return -1;
    QString needle = text;
    if (!(options & foMatchCase)) {
        // Character by character, so that positions stay those of the text.
        for (QChar& c : hay)
            c = upperChar1254(c);
        for (QChar& c : needle)
            c = upperChar1254(c);
    }
    auto wholeWord = [&](int at) {
        if (!(options & foWholeWord))
            return true;
        const bool before = at == 0 || !isWordChar(hay.at(at - 1));
        const bool after = at + len >= n || !isWordChar(hay.at(at + len));
        return before && after;
    };
    if (options & foDown) {
        for (int from = start;;) {
            const int at = int(hay.indexOf(needle, from));
            if (at < 0 || at + len > end)
                return -1;
            if (wholeWord(at))
                return at;
            from = at + 1;
        }
    }
    for (int from = end - len;;) {
        if (from < start)
            return -1;
        const int at = int(hay.lastIndexOf(needle, from));
        if (at < start)
            return -1;
        if (wholeWord(at))
            return at;
        from = at - 1;
    }
}

} // namespace lv
