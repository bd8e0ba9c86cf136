#include "Fonts.h"

#include <QFont>
#include <QStringList>

namespace lv {

void installFontFallbacks()
{
    // Verdana's wide, open letters are closest to DejaVu Sans (a Vera
    // descendant); the narrower MS Sans Serif is nearest to the Arial-width faces.
    QFont::insertSubstitutions(QStringLiteral("Verdana"), {QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(
        QStringLiteral("MS Sans Serif"),
        {QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans"), QStringLiteral("DejaVu Sans")});
}

} // namespace lv
