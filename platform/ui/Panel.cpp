/*
 * A widget that paints its border and bevels as nested one-pixel frames and turns a left press and
 * release on its bare background into clicked(). The border is also set as contents margins, so
 * contentsRect() serves both the layout of children and the hit test for clicks.
 */
#include "Panel.h"

#include <QMouseEvent>
#include <QPainter>

namespace lv {

Panel::Panel(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
}

void Panel::setBevelInner(Bevel bevel)
{
    m_bevelInner = bevel;
    update();
}

void Panel::setBevelOuter(Bevel bevel)
{
    m_bevelOuter = bevel;
    update();
}

void Panel::setBorderStyle(BorderStyle style)
{
    m_borderStyle = style;
    const int w = borderWidth();
    setContentsMargins(w, w, w, w);
    update();
}

QRect Panel::alignRect() const
{
    // Each bevel takes one pixel per side. A 100x50 panel with a border and both bevels has
    // contentsRect() at (2,2), 96x46, and gives (4,4), 92x42.
    const int bevels = (m_bevelOuter != bvNone ? 1 : 0) + (m_bevelInner != bvNone ? 1 : 0);
    return contentsRect().adjusted(bevels, bevels, -bevels, -bevels);
}

namespace {

void drawFrameLine(QPainter& p, const QRect& r, const QColor& topLeft, const QColor& bottomRight)
{
    p.setPen(topLeft);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    // Drawn second, so the top-right and bottom-left corner pixels take this colour.
    p.setPen(bottomRight);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

} // namespace

void Panel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    QRect r = rect();
    if (m_borderStyle == bsSingle) {
        // The sunken two-line edge of a bordered client area.
        drawFrameLine(p, r, pal.color(QPalette::Mid), pal.color(QPalette::Light));
        r.adjust(1, 1, -1, -1);
        drawFrameLine(p, r, pal.color(QPalette::Shadow), pal.color(QPalette::Button));
        r.adjust(1, 1, -1, -1);
    }
    // The outer bevel comes first, as r shrinks by a pixel after each frame. These steps must
    // match borderWidth() and alignRect(), or children would cover the bevels.
    for (Bevel bevel : {m_bevelOuter, m_bevelInner}) {
        if (bevel == bvNone)
            continue;
        const QColor light = pal.color(QPalette::Light);
        const QColor dark = pal.color(QPalette::Mid);
        drawFrameLine(p, r, bevel == bvRaised ? light : dark, bevel == bvRaised ? dark : light);
        r.adjust(1, 1, -1, -1);
    }
}

bool Panel::isBareBackground(const QPoint& pos) const
{
    return contentsRect().contains(pos) && !childAt(pos);
}

void Panel::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton && isBareBackground(event->position().toPoint());
    // An ignored press goes on to the parent widget.
    if (m_pressed)
        event->accept();
    else
        event->ignore();
}

void Panel::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && isBareBackground(event->position().toPoint());
    // Reset on the release of whichever button, so letting go of another one while the left is
    // held cancels the click.
    m_pressed = false;
    if (click) {
        event->accept();
        Q_EMIT clicked();
    } else {
        event->ignore();
    }
}

} // namespace lv
