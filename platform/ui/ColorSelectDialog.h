#pragma once

#include <QColor>
#include <QDialog>
#include <QList>

#include <functional>

class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class QWidget;

namespace lv {

// A grid of colour swatches; a click or an arrow key chooses one.
class ColorWell : public QWidget
{
public:
    ColorWell(int rows, int columns, QWidget* parent = nullptr);

    void setColors(const QList<QColor>& colors);
    QList<QColor> colors() const { return m_colors; }
    void setColorAt(int index, const QColor& color);
    // -1: none chosen.
    int current() const { return m_current; }
    void setCurrent(int index);
    int indexOf(const QColor& color) const;
    // The swatch's rectangle, for tests and the focus frame.
    QRect cellRect(int index) const;

    void setChosenHandler(std::function<void(int)> handler) { m_onChosen = std::move(handler); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void choose(int index);

    int m_rows;
    int m_columns;
    QList<QColor> m_colors;
    int m_current = -1;
    std::function<void(int)> m_onChosen;
};

// The colour dialog as the program shows it. It opens in its basic form, the
// basic colours and the sixteen custom colours; "Define Custom Colors >>"
// opens the rest, a spectrum of hue and saturation, a luminance bar and the
// value fields, with which a colour is made and added to the custom colours.
// The custom colours are the caller's to keep; the dialog stores nothing.
class ColorSelectDialog : public QDialog
{
    Q_OBJECT

public:
    // The 48 basic colours, row after row.
    static QList<QColor> basicColors();

    explicit ColorSelectDialog(QWidget* parent = nullptr);

    void setCurrentColor(const QColor& color);
    QColor currentColor() const { return m_color; }
    void setCustomColors(const QList<QColor>& colors);
    QList<QColor> customColors() const;
    bool isFullOpen() const { return m_full; }
    void openFull();
    // Puts the current colour into the chosen custom swatch, or into the next
    // one in turn when none is chosen.
    void addToCustomColors();

    // The colour when the user pressed OK.
    QColor selectedColor() const { return m_selected; }

    void accept() override;

private:
    void showColor(const QColor& color, bool fromPickers);
    void fieldsEdited(bool hslEdited);

    QColor m_color = Qt::black;
    QColor m_selected;
    bool m_full = false;
    int m_nextCustom = 0;
    // Hue and saturation as the spectrum shows them: a grey keeps the hue
    // the user pointed at.
    int m_hue = 0;
    int m_sat = 0;
    int m_lum = 0;
    ColorWell* m_basic;
    ColorWell* m_custom;
    QPushButton* m_define;
    QWidget* m_fullPart;
    QWidget* m_spectrum;
    QSlider* m_luminance;
    QWidget* m_preview;
    QSpinBox* m_hueField;
    QSpinBox* m_satField;
    QSpinBox* m_lumField;
    QSpinBox* m_redField;
    QSpinBox* m_greenField;
    QSpinBox* m_blueField;
};

} // namespace lv
