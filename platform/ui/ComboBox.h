#pragma once

#include <QComboBox>

#include <functional>

namespace lv {

// An editable drop-down box with the two events the windows handle:
// - change: every change the user makes to the text (typing, deleting, pasting);
// - click: a choice in the list (mouse or arrow keys). The text is set to the
//   entry first, then the click handler runs, then the change handler; the
//   change handler is skipped when the click handler failed.
// Setting the text or the list from code raises neither.
class ComboBox : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)

public:
    explicit ComboBox(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);

    void setChangeHandler(std::function<void()> handler) { m_onChange = std::move(handler); }
    void setClickHandler(std::function<void()> handler) { m_onClick = std::move(handler); }

    // The list is as wide as its longest entry needs, wider than the box
    // where need be: Qt's would shorten a long name in the middle, and two
    // names alike at both ends would look the same.
    void showPopup() override;

Q_SIGNALS:
    // Raised after the handler of the same event ran without failing.
    void changed();
    void clickedEntry();

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void userEdited();
    void userChose(int index);

    std::function<void()> m_onChange;
    std::function<void()> m_onClick;
    bool m_editLosingFocus = false;
};

} // namespace lv
