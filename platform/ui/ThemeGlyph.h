#pragma once

#include <QIcon>
#include <QPixmap>

class QImage;

namespace lv {

// True when a picture has no colour and is light: the way a disabled button
// draws its glyph. Symbolic theme icons, meant to be tinted, look like that.
bool looksGreyed(const QImage& picture);

// A theme icon that draws in colour or in dark ink; a null icon when the theme
// has none, or only a picture that would look like a disabled button's.
QIcon colourThemeIcon(const QString& themeName);

// A button glyph: `numGlyphs` pictures of `side` x `side` side by side, the
// normal one and, for two, the disabled one. The theme's picture when it has a
// usable one, otherwise `own`: a strip that already holds every picture, or a
// single picture whose disabled look the style derives.
QPixmap themeGlyph(const QString& themeName, const QPixmap& own, int side, int numGlyphs);

} // namespace lv
