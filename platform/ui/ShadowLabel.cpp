/*
 * Draws a caption twice, first as a light shadow and then as text one pixel further down and
 * right. The caption is split into lines, and displayText() strips the ampersands from each and
 * notes which characters to underline. Measuring and painting both go through layOut(), so the
 * size set by adjustToText() fits what paintEvent() draws.
 */
#include "ui/ShadowLabel.h"

#include "os/TextFile.h"

#include <QEvent>
#include <QFrame>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace lv {

namespace {

void layOut(QTextLayout& layout, const ShadowLabel::DisplayText& line)
{
    QList<QTextLayout::FormatRange> formats;
    for (const int position : line.underlined) {
        QTextLayout::FormatRange range;
        range.start = position;
        range.length = 1;
        // The format carries no colour, so the painter's pen decides it and one layout can serve
        // both shadow and text.
        range.format.setFontUnderline(true);
        formats.append(range);
    }
    layout.setFormats(formats);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine textLine = layout.createLine();
    if (textLine.isValid())
        textLine.setPosition(QPointF(0, 0));
    layout.endLayout();
}

} // namespace

ShadowLabel::DisplayText ShadowLabel::displayText(QStringView captionLine)
{
    DisplayText result;
    result.text.reserve(captionLine.size());
    for (qsizetype i = 0; i < captionLine.size(); ++i) {
        const QChar c = captionLine[i];
        if (c != u'&') {
            result.text.append(c);
            continue;
        }
        // Steps to the character after the ampersand. "&Open && go" becomes "Open & go" with
        // position 0 underlined; the second of the double ampersands is appended without an
        // underline.
        ++i;
        if (i == captionLine.size())
            break; // a lone ampersand at the end draws nothing
        if (captionLine[i] != u'&')
            result.underlined.append(int(result.text.size()));
        result.text.append(captionLine[i]);
    }
    return result;
}

ShadowLabel::ShadowLabel(QWidget* parent) : QWidget(parent)
{
    setBackgroundRole(QPalette::Window);
    setFocusPolicy(Qt::NoFocus);
    adjustToText();
}

void ShadowLabel::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    adjustToText();
    update();
}

QList<ShadowLabel::DisplayText> ShadowLabel::lines() const
{
    QList<DisplayText> result;
    for (const QString& line : splitLines(m_text))
        result.append(displayText(line));
    return result;
}

QSize ShadowLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    qreal width = 0;
    const QList<DisplayText> all = lines();
    for (const DisplayText& line : all) {
        QTextLayout layout(line.text, font(), const_cast<ShadowLabel*>(this));
        layOut(layout, line);
        width = qMax(width, layout.lineCount() ? layout.lineAt(0).naturalTextWidth() : 0.0);
    }
    // The shadow adds one pixel each way: two lines of height 16, the wider 40.2, give 42x33.
    return QSize(int(std::ceil(width)) + ShadowSize, metrics.height() * int(all.size()) + ShadowSize);
}

void ShadowLabel::adjustToText()
{
    resize(sizeHint());
    // Tells a parent layout that the size hint has changed; resize() alone would not.
    updateGeometry();
}

void ShadowLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        adjustToText();
    QWidget::changeEvent(event);
}

void ShadowLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (QWidget* parent = parentWidget()) {
        // Children overlap a frame in Qt; the caption must end inside it.
        const auto* frame = qobject_cast<QFrame*>(parent);
        const QRect inside = frame ? frame->contentsRect() : parent->rect();
        // The parent's area is moved into the label's coordinates. For a label at (90,5) in a
        // plain parent of 100x30, the clip starts at (-90,-5) and only the label's first 10
        // columns are painted.
        painter.setClipRect(inside.translated(-pos()));
    }
    painter.fillRect(rect(), palette().color(backgroundRole()));

    const int lineHeight = QFontMetrics(font()).height();
    int top = 0;
    for (const DisplayText& line : lines()) {
        QTextLayout layout(line.text, font(), this);
        layOut(layout, line);
        // The shadow goes first so that the text covers it where they overlap.
        painter.setPen(palette().color(QPalette::Light));
        layout.draw(&painter, QPointF(0, top));
        painter.setPen(palette().color(QPalette::WindowText));
        layout.draw(&painter, QPointF(ShadowSize, top + ShadowSize));
        top += lineHeight;
    }
}

} // namespace lv
