#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;
class QVBoxLayout;

namespace lv {

// A framed group of radio buttons in one column, one per item. Exactly one
// item is selected once there are items: choosing another item moves the
// selection, and nothing the user does leaves none selected. Of the items,
// only the selected one is a tab stop, and the group itself is none.
class RadioGroup : public QGroupBox
{
    Q_OBJECT
    Q_PROPERTY(QStringList items READ items WRITE setItems)
    Q_PROPERTY(int itemIndex READ itemIndex WRITE setItemIndex)

public:
    explicit RadioGroup(QWidget* parent = nullptr);

    QStringList items() const { return m_items; }
    // Replaces the buttons; the first item becomes the selected one.
    void setItems(const QStringList& items);

    // The selected item, -1 when the group has no items.
    int itemIndex() const;
    void setItemIndex(int index);

    QRadioButton* button(int index) const;

Q_SIGNALS:
    void itemIndexChanged(int index);

private:
    void followSelection();

    QStringList m_items;
    QButtonGroup* m_group = nullptr;
    QVBoxLayout* m_layout = nullptr;
};

} // namespace lv
