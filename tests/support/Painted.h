#pragma once

// What a widget paints, read back from its grab: the ink of its text and the
// colours of its pixels, for tests that check what the user sees.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QWidget>

namespace lvtest {

// The bounding box of the dark pixels (text ink on a light ground) within
// `area` of the image (the whole image when `area` is empty).
inline QRect inkBox(const QImage& image, QRect area = {}, int darkerThan = 128)
{
    if (area.isEmpty())
        area = image.rect();
    area &= image.rect();
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (QColor(image.pixel(x, y)).lightness() < darkerThan) {
                left = qMin(left, x);
                right = qMax(right, x);
                top = qMin(top, y);
                bottom = qMax(bottom, y);
            }
    if (right < 0)
        return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// How many dark pixels lie within `area` of the image.
inline int inkCount(const QImage& image, QRect area = {}, int darkerThan = 128)
{
    if (area.isEmpty())
        area = image.rect();
    area &= image.rect();
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (QColor(image.pixel(x, y)).lightness() < darkerThan)
                ++count;
    return count;
}

// The text drawn whole in `font`, in `ink` on `ground`.
inline QImage textImage(const QString& text, const QFont& font, const QColor& ground = Qt::white,
                        const QColor& ink = Qt::black)
{
    QImage image(400, 80, QImage::Format_RGB32);
    image.fill(ground);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(ink);
    p.drawText(QRect(10, 10, 380, 60), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    return image;
}

// The ink of `text` drawn whole, black on white, in `font`: what a control
// that paints the text in that font and does not cut it shows.
inline QRect textInk(const QString& text, const QFont& font)
{
    return inkBox(textImage(text, font));
}

// Whether the picture painted within `area` looks greyed, as a disabled
// button's glyph does: its pixels (those that stand out from the ground at the
// area's corner) have next to no colour and are lighter than ink.
inline bool paintedGreyed(const QImage& image, const QRect& area)
{
    const QColor ground(image.pixel(area.topLeft()));
    int glyph = 0;
    int coloured = 0;
    qint64 lightness = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c(image.pixel(x, y));
            const int distance =
                qAbs(c.red() - ground.red()) + qAbs(c.green() - ground.green()) + qAbs(c.blue() - ground.blue());
            if (distance < 30)
                continue;
            ++glyph;
            lightness += c.lightness();
            if (c.hsvSaturation() > 60)
                ++coloured;
        }
    return glyph > 0 && coloured * 10 < glyph && lightness > 120 * qint64(glyph);
}

inline QImage grabbed(QWidget* w)
{
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace lvtest
