#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QList>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace lv {

// The font dialog as the program shows it: family, style and size, the
// effects strike-out, underline and colour, and a sample in that colour.
// The colour list holds the sixteen basic colours; any other colour is shown
// as a "Custom" entry and comes back unchanged unless the user picks another.
class FontSelectDialog : public QDialog
{
    Q_OBJECT

public:
    struct NamedColor
    {
        QString name;
        QColor color;
    };
    static const QList<NamedColor>& basicColors();

    explicit FontSelectDialog(QWidget* parent = nullptr);

    void setCurrentFont(const QFont& font);
    QFont currentFont() const;
    void setCurrentColor(const QColor& color);
    QColor currentColor() const;

    // What the dialog showed when the user pressed OK. Closing the dialog moves
    // the focus, and a list that takes it may pick its first row; these stay.
    QFont selectedFont() const { return m_selectedFont; }
    QColor selectedColor() const { return m_selectedColor; }

    void accept() override;

private:
    void familyEdited(const QString& text);
    void familyChosen();
    void styleChosen();
    void sizeEdited(const QString& text);
    void sizeChosen();
    void fillSizes();
    void updateSample();
    QString chosenFamily() const;

    QLineEdit* m_familyEdit;
    QListWidget* m_familyList;
    QLineEdit* m_styleEdit;
    QListWidget* m_styleList;
    QLineEdit* m_sizeEdit;
    QListWidget* m_sizeList;
    QCheckBox* m_strikeOut;
    QCheckBox* m_underline;
    QComboBox* m_colorBox;
    QLabel* m_sample;

    QFont m_font;         // the font handed in; what the user leaves alone comes from it
    QColor m_customColor; // the colour behind the "Custom" entry
    QFont m_selectedFont;
    QColor m_selectedColor;
};

} // namespace lv
