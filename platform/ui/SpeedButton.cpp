/*
 * Makes a tool button act as a plain push button or as one of an exclusive set, depending on its
 * group index. A click goes through nextCheckState(), and any change to down fires toggled, whose
 * handler raises the checked siblings. Siblings are found through the common parent, so a button
 * without a parent releases none.
 */
#include "SpeedButton.h"

#include <QIcon>

namespace lv {

SpeedButton::SpeedButton(QWidget* parent) : QToolButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    connect(this, &QAbstractButton::toggled, this, [this](bool down) {
        if (down)
            releaseSiblings();
    });
}

void SpeedButton::setGroupIndex(int index)
{
    m_groupIndex = index;
    setCheckable(index != 0);
    if (index == 0)
        setChecked(false);
    else if (isChecked())
        releaseSiblings();
}

void SpeedButton::setAllowAllUp(bool allow)
{
    m_allowAllUp = allow;
}

void SpeedButton::setGlyph(const QPixmap& glyph, int numGlyphs)
{
    m_numGlyphs = numGlyphs < 1 ? 1 : numGlyphs;
    if (glyph.isNull()) {
        setIcon(QIcon());
        return;
    }
    // Integer division: a 33-pixel strip of 2 gives 16-pixel pictures and drops the last column.
    const int width = glyph.width() / m_numGlyphs;
    QIcon icon;
    icon.addPixmap(glyph.copy(0, 0, width, glyph.height()), QIcon::Normal);
    if (m_numGlyphs >= 2)
        icon.addPixmap(glyph.copy(width, 0, width, glyph.height()), QIcon::Disabled);
    setIcon(icon);
    setIconSize(QSize(width, glyph.height()));
}

void SpeedButton::nextCheckState()
{
    if (m_groupIndex == 0)
        return;
    if (!isChecked())
        setChecked(true);
    else if (m_allowAllUp)
        setChecked(false);
}

void SpeedButton::releaseSiblings()
{
    if (m_groupIndex == 0 || !parentWidget())
        return;
    for (auto* sibling : parentWidget()->findChildren<SpeedButton*>(Qt::FindDirectChildrenOnly)) {
        // Raising a sibling emits toggled(false), which the constructor's handler ignores, so
        // releases do not cascade.
        if (sibling != this && sibling->m_groupIndex == m_groupIndex && sibling->isChecked())
            sibling->setChecked(false);
    }
}

} // namespace lv
