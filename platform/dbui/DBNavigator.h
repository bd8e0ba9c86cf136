#pragma once

#include "DataBinding.h"

#include <QWidget>

#include <array>

namespace lv {

class SpeedButton;

// Record navigator: ten flat buttons side by side that fill the control.
class DBNavigator : public QWidget, public DataBinding
{
    Q_OBJECT
    Q_PROPERTY(bool flat READ isFlat WRITE setFlat)
    Q_PROPERTY(bool confirmDelete READ confirmDelete WRITE setConfirmDelete)

public:
    enum Button { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };
    static constexpr int buttonCount = 10;

    explicit DBNavigator(QWidget* parent = nullptr);

    SpeedButton* button(Button which) const { return m_buttons[which]; }
    bool isFlat() const { return m_flat; }
    void setFlat(bool flat);
    bool confirmDelete() const { return m_confirmDelete; }
    void setConfirmDelete(bool confirm) { m_confirmDelete = confirm; }

    static QString hintFor(Button which);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutButtons();

    std::array<SpeedButton*, buttonCount> m_buttons{};
    bool m_flat = false;
    bool m_confirmDelete = true;
};

} // namespace lv
