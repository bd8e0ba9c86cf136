#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace lv {

// The modeless find dialog: a find text of at most 255 characters, whole
// word and match case boxes, the search direction, "Find Next" and "Cancel".
// "Find Next" raises find(); the dialog stays open until cancelled.
class FindDialog : public QDialog
{
    Q_OBJECT

public:
    enum Option {
        Down = 0x1,
        WholeWord = 0x2,
        MatchCase = 0x4,
        HideWholeWord = 0x8,
        HideMatchCase = 0x10,
        HideUpDown = 0x20,
    };
    Q_DECLARE_FLAGS(Options, Option)
    Q_FLAG(Options)

    static constexpr int maxFindTextLength = 255;

    explicit FindDialog(QWidget* parent = nullptr);

    QString findText() const;
    void setFindText(const QString& text);
    Options options() const;
    void setOptions(Options options);

    // Shows the dialog modeless and gives it the focus; true once shown.
    bool execute();
    void closeDialog();

    QPushButton* findNextButton() const { return m_findNext; }
    QPushButton* cancelButton() const { return m_cancel; }

Q_SIGNALS:
    void find();

private:
    void applyVisibility();
    void updateButtons();

    Options m_options = Down;
    QLineEdit* m_text;
    QCheckBox* m_wholeWord;
    QCheckBox* m_matchCase;
    QGroupBox* m_direction;
    QRadioButton* m_up;
    QRadioButton* m_down;
    QPushButton* m_findNext;
    QPushButton* m_cancel;
};

} // namespace lv

Q_DECLARE_OPERATORS_FOR_FLAGS(lv::FindDialog::Options)
