#include "ui/StatementMemo.h"

#include "os/Exception.h"
#include "os/TextFile.h"

#include <QAbstractTextDocumentLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextLayout>

#include <climits>

namespace lv {

namespace {

// One kind of line break inside the box: a new block. A line separator
// (U+2028) would break the display line without counting as a break.
QString normalizedLineBreaks(const QString& text)
{
    QString result = splitLines(text).join(u'\n');
    result.replace(QChar::LineSeparator, u'\n');
    result.replace(QChar::ParagraphSeparator, u'\n');
    return result;
}

int costOf(QStringView text)
{
    int cost = 0;
    for (const QChar c : text)
        cost += c == u'\n' || c == QChar::ParagraphSeparator ? 2 : 1;
    return cost;
}

// The longest beginning of `text` that costs no more than `room`, never
// splitting a surrogate pair.
QString fittingPrefix(const QString& text, int room)
{
    int cost = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype width = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const int next = text[i] == u'\n' ? 2 : int(width);
        if (cost + next > room)
            break;
        cost += next;
        i += width;
    }
    return text.left(i);
}

} // namespace

StatementMemo::StatementMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves on to the next control, as in any one-purpose entry box.
    setTabChangesFocus(true);
    // A thin margin, so that a line holds about what an edit box of this size would hold.
    document()->setDocumentMargin(2);
}

void StatementMemo::setMaxLength(int length)
{
    m_maxLength = qMax(0, length);
}

int StatementMemo::length() const
{
    // characterCount() holds every block's separator, the last one included.
    const QTextDocument* doc = document();
    return doc->characterCount() - 1 + doc->blockCount() - 1;
}

QString StatementMemo::text() const
{
    // The document's plain text would turn every no-break space into a
    // blank; the box holds the file's characters as they are.
    QString raw = document()->toRawText();
    raw.replace(QChar::ParagraphSeparator, u'\n');
    raw.replace(QChar::LineSeparator, u'\n');
    return raw;
}

void StatementMemo::setText(const QString& text)
{
    setPlainText(normalizedLineBreaks(text));
}

qreal StatementMemo::lineWidth() const
{
    // The box lays its text out in its viewport, less the document margin on
    // either side. The viewport's own width is right only once a resize event
    // has reached the box, which a hidden box does not get; the frame and the
    // viewport margins give the same width at any time.
    const QMargins margins = viewportMargins();
    const int viewport = contentsRect().width() - margins.left() - margins.right();
    if (viewport <= 0)
        return qreal(INT_MAX);
    return viewport - 2 * document()->documentMargin();
}

QStringList StatementMemo::displayLines(int upTo) const
{
    QStringList lines;
    const qreal width = lineWidth();
    const QTextOption option = document()->defaultTextOption();
    const QFont font = document()->defaultFont();
    QPaintDevice* device = document()->documentLayout()->paintDevice();
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (upTo >= 0 && lines.size() > upTo)
            break;
        const QString text = block.text();
        if (text.isEmpty()) {
            lines.append(QString());
            continue;
        }
        // Laid out as the box lays out its blocks, but on our own layout object,
        // so that asking never disturbs what the box shows.
        QTextLayout layout(text, font, device);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(width);
            lines.append(text.mid(line.textStart(), line.textLength()));
            // A long line need not be laid out past the display line asked for.
            if (upTo >= 0 && lines.size() > upTo)
                break;
        }
        layout.endLayout();
    }
    return lines;
}

int StatementMemo::lineCount() const
{
    const QStringList lines = displayLines(-1);
    return !lines.isEmpty() && lines.last().isEmpty() ? int(lines.size()) - 1 : int(lines.size());
}

QString StatementMemo::line(int index) const
{
    if (index < 0)
        return QString();
    return displayLines(index).value(index);
}

void StatementMemo::loadFromFile(const QString& fileName)
{
    const std::optional<QStringList> lines = readTextLines(fileName, Capacity);
    const QString text = lines ? lines->join(u'\n') : QString();
    if (!lines || costOf(text) > Capacity)
        throw EOutOfResources(QStringLiteral("Text exceeds memo capacity"));
    setPlainText(text);
}

void StatementMemo::saveToFile(const QString& fileName) const
{
    writeTextLines(fileName, text().split(u'\n'));
}

int StatementMemo::selectedLength() const
{
    return costOf(textCursor().selectedText());
}

int StatementMemo::room() const
{
    if (m_maxLength == 0)
        return -1;
    return qMax(0, m_maxLength - (length() - selectedLength()));
}

void StatementMemo::keyPressEvent(QKeyEvent* event)
{
    if (isReadOnly()) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    const int free = room();
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Every Return makes a real line break; Shift+Return would otherwise
        // make a line separator, which the display lines and the files do not know.
        if (free < 0 || free >= 2) {
            QTextCursor cursor = textCursor();
            cursor.insertBlock();
            setTextCursor(cursor);
        }
        event->accept();
        return;
    }
    const QString typed = event->text();
    // The same test that the text control uses to decide that a key types text.
    const bool types = !typed.isEmpty() && typed.at(0).isPrint();
    if (types && free >= 0 && costOf(typed) > free) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void StatementMemo::inputMethodEvent(QInputMethodEvent* event)
{
    const int free = room();
    const QString commit = normalizedLineBreaks(event->commitString());
    if (isReadOnly() || commit.isEmpty() || free < 0 || costOf(commit) <= free) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent cut(event->preeditString(), event->attributes());
    cut.setCommitString(fittingPrefix(commit, free), event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&cut);
    event->accept();
}

void StatementMemo::insertFromMimeData(const QMimeData* source)
{
    if (isReadOnly() || !source || !source->hasText())
        return;
    QString text = normalizedLineBreaks(source->text());
    const int free = room();
    // A paste is cut to what fits; one that fits nothing leaves the selection as it was.
    if (free >= 0)
        text = fittingPrefix(text, free);
    if (text.isEmpty())
        return;
    QTextCursor cursor = textCursor();
    cursor.insertText(text);
    setTextCursor(cursor);
}

} // namespace lv
