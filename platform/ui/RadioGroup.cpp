/*
 * Builds one radio button per item inside an exclusive button group, whose ids are the item
 * indexes. The group holds the selection: itemIndex() reads it there, and each change comes back
 * through idToggled, which moves the tab stop and then emits itemIndexChanged().
 */
#include "ui/RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lv {

RadioGroup::RadioGroup(QWidget* parent) : QGroupBox(parent)
{
    setFocusPolicy(Qt::NoFocus);
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(8, 2, 8, 2);
    m_layout->setSpacing(0);
    connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        // A change of selection toggles two buttons; the one switched off is skipped, so the
        // signal goes out once.
        if (!on)
            return;
        followSelection();
        Q_EMIT itemIndexChanged(id);
    });
}

void RadioGroup::setItems(const QStringList& items)
{
    for (QAbstractButton* old : m_group->buttons()) {
        m_group->removeButton(old);
        delete old;
    }
    m_items = items;
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items.at(i), this);
        button->setObjectName(objectName() + QStringLiteral("_item%1").arg(i));
        m_group->addButton(button, i);
        m_layout->addWidget(button, 1);
    }
    // This emits itemIndexChanged(0) from within the call, with the new items and buttons already
    // in place.
    if (!items.isEmpty())
        m_group->button(0)->setChecked(true);
    followSelection();
}

int RadioGroup::itemIndex() const
{
    return m_group->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    // An index without a button leaves the selection as it is.
    if (QAbstractButton* button = m_group->button(index))
        button->setChecked(true);
}

QRadioButton* RadioGroup::button(int index) const
{
    return qobject_cast<QRadioButton*>(m_group->button(index));
}

void RadioGroup::followSelection()
{
    // Only the selected item is a tab stop; the arrow keys move between the items.
    QAbstractButton* checked = m_group->checkedButton();
    for (QAbstractButton* b : m_group->buttons())
        b->setFocusPolicy(b == checked ? Qt::StrongFocus : Qt::ClickFocus);
}

} // namespace lv
