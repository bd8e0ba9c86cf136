#include "ThemeGlyph.h"

#include <QColor>
#include <QImage>
#include <QPainter>

namespace lv {

namespace {

QPixmap strip(const QIcon& icon, int side, int numGlyphs)
{
    QPixmap glyph(side * numGlyphs, side);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.drawPixmap(0, 0, icon.pixmap(QSize(side, side), 1.0, QIcon::Normal));
    if (numGlyphs > 1)
        painter.drawPixmap(side, 0, icon.pixmap(QSize(side, side), 1.0, QIcon::Disabled));
    return glyph;
}

} // namespace

bool looksGreyed(const QImage& picture)
{
    // The picture as a button shows it, on a light button face. What stands
    // out from the face has next to no colour and is lighter than ink: grey on
    // grey, as a disabled button's picture is drawn. Black glyphs are ink.
    const QColor face(239, 239, 239);
    QImage shown(picture.size(), QImage::Format_RGB32);
    shown.fill(face);
    {
        QPainter painter(&shown);
        painter.drawImage(0, 0, picture);
    }
    int glyph = 0;
    int coloured = 0;
    qint64 lightness = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QColor c(shown.pixel(x, y));
            if (qAbs(c.red() - face.red()) + qAbs(c.green() - face.green()) + qAbs(c.blue() - face.blue()) < 30)
                continue;
            ++glyph;
            lightness += c.lightness();
            if (c.hsvSaturation() > 60)
                ++coloured;
        }
    }
    return glyph > 0 && coloured * 10 < glyph && lightness > 120 * qint64(glyph);
}

QIcon colourThemeIcon(const QString& themeName)
{
    const QIcon icon = QIcon::fromTheme(themeName);
    if (icon.isNull())
        return {};
    const QPixmap normal = icon.pixmap(QSize(16, 16), 1.0, QIcon::Normal);
    if (normal.isNull() || looksGreyed(normal.toImage()))
        return {};
    return icon;
}

QPixmap themeGlyph(const QString& themeName, const QPixmap& own, int side, int numGlyphs)
{
    numGlyphs = qMax(1, numGlyphs);
    const QIcon theme = colourThemeIcon(themeName);
    if (!theme.isNull())
        return strip(theme, side, numGlyphs);
    if (own.isNull() || own.width() >= own.height() * numGlyphs)
        return own;
    return strip(QIcon(own), side, numGlyphs);
}

} // namespace lv
