#include "ToolButtonGroup.h"

#include <QAbstractButton>

namespace lv {

ToolButtonGroup::ToolButtonGroup(QObject* parent, bool allowAllUp) : QButtonGroup(parent), m_allowAllUp(allowAllUp)
{
    // QButtonGroup's own exclusivity refuses to raise the last down button,
    // so the may-be-none form keeps the exclusivity itself.
    setExclusive(!allowAllUp);
    if (allowAllUp) {
        connect(this, &QButtonGroup::buttonToggled, this, [this](QAbstractButton* button, bool down) {
            if (!down)
                return;
            for (auto* other : buttons())
                if (other != button && other->isChecked())
                    other->setChecked(false);
        });
    }
}

void ToolButtonGroup::addButton(QAbstractButton* button)
{
    button->setCheckable(true);
    QButtonGroup::addButton(button);
}

} // namespace lv
