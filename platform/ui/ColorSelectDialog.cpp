/*
 * A colour dialog in which two wells of cells, a hue and saturation area, a luminance bar and six
 * number fields all edit one colour. A choice or edit ends in showColor(), which stores the colour
 * in m_color and writes it back to the controls with their signals blocked. m_hue, m_sat and m_lum
 * are kept beside the RGB value, because RGB cannot give back the hue of a grey or always the
 * exact numbers that were picked. accept() copies m_color to m_selected; cancelling leaves
 * m_selected alone.
 */
#include "ColorSelectDialog.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace lv {

namespace {

// Hue, saturation and luminance run from 0 to 240, as the dialog's fields show them.
constexpr int hslRange = 240;

// Scales the dialog's units to the 0 to 1 that Qt takes, so (80, 240, 120) is pure green, a third
// of the way round the circle. Hue stops at 239 because 240 would be a full turn, the same red as
// 0.
QColor fromHsl(int hue, int sat, int lum)
{
    return QColor::fromHslF(std::clamp(hue, 0, hslRange - 1) / double(hslRange),
                            std::clamp(sat, 0, hslRange) / double(hslRange),
                            std::clamp(lum, 0, hslRange) / double(hslRange));
}

// The size of a cell in pixels. cellRect(), sizeHint() and mousePressEvent() must all use it, or
// clicks would land on other cells than those drawn.
constexpr int cellWidth = 20;
constexpr int cellHeight = 17;

// Hue across, saturation up, at middle luminance; a click or a drag picks.
class Spectrum : public QWidget
{
public:
    explicit Spectrum(QWidget* parent = nullptr) : QWidget(parent)
    {
        setObjectName(QStringLiteral("ColorSpectrum"));
        // The inner area is 239 by 160 pixels, and the 2 adds a one-pixel frame on each side.
        setFixedSize(hslRange - 1 + 2, hslRange / 240 * 160 + 2);
        setCursor(Qt::CrossCursor);
    }

    // Moves the cross without calling the picked handler, so the dialog can set it from
    // showColor() without starting another round.
    void setMarker(int hue, int sat)
    {
        m_hue = hue;
        m_sat = sat;
        update();
    }
    void setPickedHandler(std::function<void(int, int)> handler) { m_onPicked = std::move(handler); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRect area = rect().adjusted(1, 1, -1, -1);
        // The picture depends on the size alone, so it is computed at the first paint and reused
        // while the cross moves over it.
        if (m_image.size() != area.size()) {
            m_image = QImage(area.size(), QImage::Format_RGB32);
            for (int y = 0; y < area.height(); ++y)
                for (int x = 0; x < area.width(); ++x)
                    m_image.setPixel(x, y, fromHsl(hueAt(x), satAt(y), hslRange / 2).rgb());
        }
        painter.drawImage(area.topLeft(), m_image);
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        // A cross at the chosen hue and saturation.
        const QPoint at(area.left() + m_hue * (area.width() - 1) / (hslRange - 1),
                        area.top() + (hslRange - m_sat) * (area.height() - 1) / hslRange);
        painter.setPen(Qt::black);
        // The four strokes leave the middle open, so the chosen colour shows through.
        painter.drawLine(at.x() - 7, at.y(), at.x() - 3, at.y());
        painter.drawLine(at.x() + 3, at.y(), at.x() + 7, at.y());
        painter.drawLine(at.x(), at.y() - 7, at.x(), at.y() - 3);
        painter.drawLine(at.x(), at.y() + 3, at.x(), at.y() + 7);
    }
    void mousePressEvent(QMouseEvent* event) override { pick(event->position().toPoint()); }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (event->buttons() & Qt::LeftButton)
            pick(event->position().toPoint());
    }

private:
    // Both functions take positions inside the frame. The divisor is the last inner position, so
    // column 238 gives hue 239, and row 159 gives saturation 0.
    int hueAt(int x) const { return x * (hslRange - 1) / std::max(1, width() - 3); }
    int satAt(int y) const { return hslRange - y * hslRange / std::max(1, height() - 3); }

    void pick(const QPoint& point)
    {
        // The 1 takes off the frame, and the clamp lets a drag that leaves the widget go on
        // picking at its edge: x = 300 becomes column 238. The cross moves when the handler's
        // owner calls setMarker().
        const int x = std::clamp(point.x() - 1, 0, width() - 3);
        const int y = std::clamp(point.y() - 1, 0, height() - 3);
        if (m_onPicked)
            m_onPicked(hueAt(x), satAt(y));
    }

    QImage m_image;
    int m_hue = 0;
    int m_sat = 0;
    std::function<void(int, int)> m_onPicked;
};

// Shows the current colour.
class Preview : public QWidget
{
public:
    explicit Preview(QWidget* parent = nullptr) : QWidget(parent)
    {
        setObjectName(QStringLiteral("ColorPreview"));
        setFixedSize(60, 40);
    }
    void setColor(const QColor& color)
    {
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_color);
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    QColor m_color;
};

// The range is set before the dialog connects the field, so it raises no edit. The field has no
// parent until a layout adopts it.
QSpinBox* makeField(const QString& name, int maximum)
{
    auto* field = new QSpinBox;
    field->setObjectName(name);
    field->setRange(0, maximum);
    return field;
}

} // namespace

// --- ColorWell ---

ColorWell::ColorWell(int rows, int columns, QWidget* parent)
    : QWidget(parent), m_rows(rows), m_columns(columns), m_colors(rows * columns, QColor(Qt::white))
{
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ColorWell::setColors(const QList<QColor>& colors)
{
    // The number of cells stays as constructed: surplus colours are dropped, and missing or
    // invalid ones become white. Three colours in a well of 16 leave 13 white cells.
    for (int i = 0; i < int(m_colors.size()); ++i)
        m_colors[i] = i < colors.size() && colors[i].isValid() ? colors[i] : QColor(Qt::white);
    update();
}

void ColorWell::setColorAt(int index, const QColor& color)
{
    if (index < 0 || index >= int(m_colors.size()))
        return;
    m_colors[index] = color;
    update();
}

void ColorWell::setCurrent(int index)
{
    // An index outside the well means that no cell is current, stored as -1. The chosen handler is
    // not called, which lets the handler of one well clear the mark in the other.
    m_current = index >= 0 && index < int(m_colors.size()) ? index : -1;
    update();
}

int ColorWell::indexOf(const QColor& color) const
{
    for (int i = 0; i < int(m_colors.size()); ++i)
        if (m_colors[i].rgb() == color.rgb())
            return i;
    return -1;
}

QRect ColorWell::cellRect(int index) const
{
    // Cells are numbered row after row: in a well of eight columns, index 10 is column 2 of row 1,
    // at (40, 17). mousePressEvent() works this out backwards.
    return QRect((index % m_columns) * cellWidth, (index / m_columns) * cellHeight, cellWidth, cellHeight);
}

QSize ColorWell::sizeHint() const
{
    return QSize(m_columns * cellWidth, m_rows * cellHeight);
}

void ColorWell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (int i = 0; i < int(m_colors.size()); ++i) {
        const QRect cell = cellRect(i);
        // The margin of three pixels holds the swatch's own frame, the focus rectangle and,
        // outermost, the mark of the current cell.
        const QRect swatch = cell.adjusted(3, 3, -3, -3);
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawRect(swatch.adjusted(-1, -1, 0, 0));
        painter.fillRect(swatch, m_colors[i]);
        if (i == m_current) {
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawRect(cell.adjusted(0, 0, -1, -1));
            if (hasFocus()) {
                QStyleOptionFocusRect option;
                option.initFrom(this);
                option.rect = cell.adjusted(1, 1, -1, -1);
                style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
            }
        }
    }
}

void ColorWell::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const int column = at.x() / cellWidth;
    const int row = at.y() / cellHeight;
    // The test drops clicks beyond the last row or column, where no cell exists.
    if (column >= 0 && column < m_columns && row >= 0 && row < m_rows)
        choose(row * m_columns + column);
}

void ColorWell::keyPressEvent(QKeyEvent* event)
{
    // With no current cell the keys start from cell 0, so the first press of Right chooses cell 1.
    // At an edge the index stays put instead of wrapping to the next row.
    const int index = std::max(0, m_current);
    int next = -1;
    switch (event->key()) {
    case Qt::Key_Left:
        next = index % m_columns > 0 ? index - 1 : index;
        break;
    case Qt::Key_Right:
        next = index % m_columns < m_columns - 1 ? index + 1 : index;
        break;
    case Qt::Key_Up:
        next = index >= m_columns ? index - m_columns : index;
        break;
    case Qt::Key_Down:
        next = index + m_columns < int(m_colors.size()) ? index + m_columns : index;
        break;
    default:
        // The base class ignores the key, which passes it on to the parent, so Enter and Escape
        // still reach the dialog.
        QWidget::keyPressEvent(event);
        return;
    }
    choose(next);
}

// The path for the user's choices by mouse or key. The mark moves before the handler runs, so the
// handler finds current() up to date.
void ColorWell::choose(int index)
{
    setCurrent(index);
    if (m_onChosen)
        m_onChosen(index);
}

// --- ColorSelectDialog ---

QList<QColor> ColorSelectDialog::basicColors()
{
    // Qt's own basic colours, eight columns of six; listed row after row.
    QList<QColor> colors;
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 8; ++column)
            colors << QColorDialog::standardColor(column * 6 + row);
    return colors;
}

ColorSelectDialog::ColorSelectDialog(QWidget* parent)
    : QDialog(parent), m_basic(new ColorWell(6, 8)), m_custom(new ColorWell(2, 8)),
      m_define(new QPushButton(QStringLiteral("&Define Custom Colors >>"))), m_fullPart(new QWidget),
      m_spectrum(new Spectrum), m_luminance(new QSlider(Qt::Vertical)), m_preview(new Preview),
      m_hueField(makeField(QStringLiteral("Hue"), hslRange - 1)),
      m_satField(makeField(QStringLiteral("Sat"), hslRange)), m_lumField(makeField(QStringLiteral("Lum"), hslRange)),
      m_redField(makeField(QStringLiteral("Red"), 255)), m_greenField(makeField(QStringLiteral("Green"), 255)),
      m_blueField(makeField(QStringLiteral("Blue"), 255))
{
    setWindowTitle(QStringLiteral("Color"));
    m_basic->setObjectName(QStringLiteral("BasicColors"));
    m_basic->setColors(basicColors());
    m_custom->setObjectName(QStringLiteral("CustomColors"));
    m_define->setObjectName(QStringLiteral("DefineCustomColors"));
    m_fullPart->setObjectName(QStringLiteral("CustomColorPart"));
    m_luminance->setObjectName(QStringLiteral("Luminance"));
    m_luminance->setRange(0, hslRange);

    auto* basicLabel = new QLabel(QStringLiteral("&Basic colors:"));
    basicLabel->setBuddy(m_basic);
    auto* customLabel = new QLabel(QStringLiteral("&Custom colors:"));
    customLabel->setBuddy(m_custom);
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* basicPart = new QVBoxLayout;
    basicPart->addWidget(basicLabel);
    basicPart->addWidget(m_basic);
    basicPart->addSpacing(8);
    basicPart->addWidget(customLabel);
    basicPart->addWidget(m_custom);
    basicPart->addStretch(1);
    basicPart->addWidget(m_define);
    basicPart->addLayout(buttons);

    auto* add = new QPushButton(QStringLiteral("&Add to Custom Colors"));
    add->setObjectName(QStringLiteral("AddToCustomColors"));
    auto* pickers = new QHBoxLayout;
    pickers->addWidget(m_spectrum);
    pickers->addWidget(m_luminance);
    auto* fields = new QGridLayout;
    const auto addField = [fields](int row, int column, const QString& label, QSpinBox* field) {
        auto* text = new QLabel(label);
        text->setBuddy(field);
        // Each pair takes two grid columns, so column 1 puts its label in grid column 2 and its
        // field in 3.
        fields->addWidget(text, row, column * 2, Qt::AlignRight);
        fields->addWidget(field, row, column * 2 + 1);
    };
    addField(0, 0, QStringLiteral("Hu&e:"), m_hueField);
    addField(1, 0, QStringLiteral("&Sat:"), m_satField);
    addField(2, 0, QStringLiteral("&Lum:"), m_lumField);
    addField(0, 1, QStringLiteral("&Red:"), m_redField);
    addField(1, 1, QStringLiteral("&Green:"), m_greenField);
    addField(2, 1, QStringLiteral("Bl&ue:"), m_blueField);
    auto* values = new QHBoxLayout;
    auto* previewColumn = new QVBoxLayout;
    previewColumn->addWidget(m_preview);
    previewColumn->addWidget(new QLabel(QStringLiteral("Color|Solid")));
    values->addLayout(previewColumn);
    values->addLayout(fields);
    auto* fullLayout = new QVBoxLayout(m_fullPart);
    fullLayout->setContentsMargins(0, 0, 0, 0);
    fullLayout->addLayout(pickers);
    fullLayout->addLayout(values);
    fullLayout->addStretch(1);
    fullLayout->addWidget(add);
    m_fullPart->hide();

    auto* layout = new QHBoxLayout(this);
    // Ties the dialog's size to its contents, so it grows by itself when openFull() shows the
    // hidden part.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(basicPart);
    layout->addWidget(m_fullPart);

    // Choosing in one well clears the mark in the other, so at most one cell is marked.
    // addToCustomColors() relies on this to tell whether a custom cell is meant.
    m_basic->setChosenHandler([this](int index) {
        m_custom->setCurrent(-1);
        showColor(m_basic->colors().value(index), false);
    });
    m_custom->setChosenHandler([this](int index) {
        m_basic->setCurrent(-1);
        showColor(m_custom->colors().value(index), false);
    });
    // The picked numbers are stored first and passed on with true, so showColor() keeps them and
    // does not recompute them from the rounded RGB value.
    static_cast<Spectrum*>(m_spectrum)->setPickedHandler([this](int hue, int sat) {
        m_hue = hue;
        m_sat = sat;
        showColor(fromHsl(hue, sat, m_lum), true);
    });
    connect(m_luminance, &QSlider::valueChanged, this, [this](int lum) {
        m_lum = lum;
        showColor(fromHsl(m_hue, m_sat, lum), true);
    });
    for (QSpinBox* field : {m_hueField, m_satField, m_lumField})
        connect(field, &QSpinBox::valueChanged, this, [this]() { fieldsEdited(true); });
    for (QSpinBox* field : {m_redField, m_greenField, m_blueField})
        connect(field, &QSpinBox::valueChanged, this, [this]() { fieldsEdited(false); });
    connect(m_define, &QPushButton::clicked, this, &ColorSelectDialog::openFull);
    connect(add, &QPushButton::clicked, this, &ColorSelectDialog::addToCustomColors);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Brings the controls in line with the starting colour before the dialog is first shown.
    showColor(m_color, false);
}

void ColorSelectDialog::setCurrentColor(const QColor& color)
{
    const QColor c = color.isValid() ? color.toRgb() : QColor(Qt::black);
    const int basic = m_basic->indexOf(c);
    m_basic->setCurrent(basic);
    // A colour found in both wells is marked among the basic ones only; one found in neither
    // leaves both unmarked.
    m_custom->setCurrent(basic < 0 ? m_custom->indexOf(c) : -1);
    showColor(c, false);
}

void ColorSelectDialog::setCustomColors(const QList<QColor>& colors)
{
    m_custom->setColors(colors);
}

QList<QColor> ColorSelectDialog::customColors() const
{
    return m_custom->colors();
}

void ColorSelectDialog::openFull()
{
    // The full part opens once and stays open, as nothing here hides it again.
    if (m_full)
        return;
    m_full = true;
    m_fullPart->show();
    m_define->setEnabled(false);
}

void ColorSelectDialog::addToCustomColors()
{
    int index = m_custom->current();
    // A marked custom cell is overwritten. Otherwise m_nextCustom walks through the cells and
    // starts over after the last: with 16 cells, 15 is followed by 0. The filled cell is not
    // marked, so repeated additions go to successive cells.
    if (index < 0) {
        index = m_nextCustom;
        m_nextCustom = (m_nextCustom + 1) % int(m_custom->colors().size());
    }
    m_custom->setColorAt(index, m_color);
}

void ColorSelectDialog::accept()
{
    // Stored before the base class closes the dialog and emits its signals, so that whoever they
    // reach finds the new colour.
    m_selected = m_color;
    QDialog::accept();
}

// With fromPickers set, the caller has already put its values in m_hue, m_sat and m_lum, and they
// stay as they are. Otherwise they are derived from the colour. Keeping them matters at luminance
// 0: the colour is black, but hue and saturation survive, and raising the bar brings the old
// colour back.
void ColorSelectDialog::showColor(const QColor& color, bool fromPickers)
{
    // Going through rgb() drops alpha and reduces the colour to 8 bits a channel, the same value
    // that the RGB fields show.
    m_color = QColor(color.rgb());
    if (!fromPickers) {
        // A grey has no hue or saturation of its own: the spectrum keeps its cross.
        if (m_color.hslHue() >= 0) {
            // Pure blue gives hue 160, saturation 240 and, below, luminance 120. A red just short
            // of the full turn would round to 240, so the result is capped at 239, the field's
            // maximum.
            m_hue = std::min(hslRange - 1, int(std::lround(m_color.hslHueF() * hslRange)));
            m_sat = int(std::lround(m_color.hslSaturationF() * hslRange));
        }
        m_lum = int(std::lround(m_color.lightnessF() * hslRange));
    }
    // Setting the fields and the bar is no edit of theirs.
    const QSignalBlocker hue(m_hueField), sat(m_satField), lum(m_lumField), red(m_redField), green(m_greenField),
        blue(m_blueField), luminance(m_luminance);
    // Were the signals live, this first call would run fieldsEdited() while the other fields still
    // held the previous colour, and mix the two.
    m_hueField->setValue(m_hue);
    m_satField->setValue(m_sat);
    m_lumField->setValue(m_lum);
    m_redField->setValue(m_color.red());
    m_greenField->setValue(m_color.green());
    m_blueField->setValue(m_color.blue());
    m_luminance->setValue(m_lum);
    // The casts hold because the constructor creates exactly these types for the two members.
    static_cast<Spectrum*>(m_spectrum)->setMarker(m_hue, m_sat);
    static_cast<Preview*>(m_preview)->setColor(m_color);
}

// HSL numbers are kept as typed, since a trip through 8-bit RGB could bring them back a step off.
// RGB numbers are exact already, so hue, saturation and luminance are worked out from them.
void ColorSelectDialog::fieldsEdited(bool hslEdited)
{
    if (hslEdited) {
        m_hue = m_hueField->value();
        m_sat = m_satField->value();
        m_lum = m_lumField->value();
        showColor(fromHsl(m_hue, m_sat, m_lum), true);
    } else {
        showColor(QColor(m_redField->value(), m_greenField->value(), m_blueField->value()), false);
    }
}

} // namespace lv
