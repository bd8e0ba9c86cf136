#pragma once

#include <QButtonGroup>

namespace lv {

// A group of check-style tool buttons: exactly one down, or, with allowAllUp,
// at most one down (a click on the down button raises it). A group of one
// button with allowAllUp is an on/off switch.
class ToolButtonGroup : public QButtonGroup
{
    Q_OBJECT

public:
    explicit ToolButtonGroup(QObject* parent = nullptr, bool allowAllUp = false);

    bool allowAllUp() const { return m_allowAllUp; }
    void addButton(QAbstractButton* button);

private:
    bool m_allowAllUp;
};

} // namespace lv
