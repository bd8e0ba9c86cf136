/*
 * Lets the user choose a font and a text colour and previews both. The widgets hold the state:
 * currentFont() lays them over the font handed in, currentColor() reads the colour row, and
 * updateSample() draws the result after a change. Typing in an edit moves the list beside it with
 * signals held back, while picking in a list writes the edit, so neither sets off the other again.
 * A new family also refills the sizes. OK checks the size and stores the results before the dialog
 * closes.
 */
#include "FontSelectDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSet>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace lv {

namespace {

// The order of the style list; the index is the style's two flags.
enum StyleRow { Regular = 0, Italic = 1, Bold = 2, BoldItalic = 3 };

// The rich-text control takes character sizes up to this many points.
constexpr int largestSize = 1638;

// Gives the size in whole points: 10.5 points become 11, and a font set to 16 pixels, which has no
// point size, gives 16 * 72 / 96 = 12.
int pointsOf(const QFont& font)
{
    if (font.pointSizeF() > 0)
        return int(std::lround(font.pointSizeF()));
    // A size given in pixels, at the 96 pixels per inch the layouts count in.
    return int(std::lround(font.pixelSize() * 72.0 / 96.0));
}

// An invalid colour leaves the icon transparent. The rectangle is one pixel short each way because
// the outline is drawn one pixel beyond its width and height.
QIcon swatch(const QColor& color)
{
    QPixmap pixmap(24, 14);
    pixmap.fill(Qt::transparent);
    if (color.isValid()) {
        QPainter painter(&pixmap);
        painter.fillRect(pixmap.rect().adjusted(0, 0, -1, -1), color);
        painter.setPen(Qt::darkGray);
        painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    }
    return QIcon(pixmap);
}

// rgb() leaves the alpha out, so it is compared on its own: half-transparent red is not the basic
// Red. An invalid colour equals nothing.
bool sameColor(const QColor& a, const QColor& b)
{
    return a.isValid() && b.isValid() && a.alpha() == b.alpha() && a.rgb() == b.rgb();
}

// The row whose text begins with `text` (ignoring case), an exact match first; -1 if none.
int matchingRow(const QListWidget* list, const QString& text)
{
    // Every item begins with the empty text, so without this check an empty edit would pick row 0.
    if (text.isEmpty())
        return -1;
    // The first prefix hit is kept in reserve while the search goes on for a whole match: with
    // "Sans Serif" above "Sans", the text "sans" gives the row of "Sans".
    int prefix = -1;
    for (int row = 0; row < list->count(); ++row) {
        const QString item = list->item(row)->text();
        if (item.compare(text, Qt::CaseInsensitive) == 0)
            return row;
        if (prefix < 0 && item.startsWith(text, Qt::CaseInsensitive))
            prefix = row;
    }
    return prefix;
}

// Moves the list to `row`, or to no row for -1, with its signals held back. Otherwise
// currentRowChanged would reach familyChosen() or sizeChosen(), which would overwrite the text
// being typed.
void selectRowQuietly(QListWidget* list, int row)
{
    const QSignalBlocker blocker(list);
    list->setCurrentRow(row);
    if (row >= 0)
        list->scrollToItem(list->item(row), QAbstractItemView::PositionAtTop);
    else
        list->clearSelection();
}

QListWidget* makeList(const QString& name)
{
    auto* list = new QListWidget;
    list->setObjectName(name);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

QLineEdit* makeEdit(const QString& name)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    return edit;
}

} // namespace

// The position in this table is also the row in the colour box: setCurrentColor() and
// currentColor() use the one as the other, and a custom colour takes the row after the last.
const QList<FontSelectDialog::NamedColor>& FontSelectDialog::basicColors()
{
    static const QList<NamedColor> colors = {
        {QStringLiteral("Black"), QColor(0, 0, 0)},        {QStringLiteral("Maroon"), QColor(128, 0, 0)},
        {QStringLiteral("Green"), QColor(0, 128, 0)},      {QStringLiteral("Olive"), QColor(128, 128, 0)},
        {QStringLiteral("Navy"), QColor(0, 0, 128)},       {QStringLiteral("Purple"), QColor(128, 0, 128)},
        {QStringLiteral("Teal"), QColor(0, 128, 128)},     {QStringLiteral("Gray"), QColor(128, 128, 128)},
        {QStringLiteral("Silver"), QColor(192, 192, 192)}, {QStringLiteral("Red"), QColor(255, 0, 0)},
        {QStringLiteral("Lime"), QColor(0, 255, 0)},       {QStringLiteral("Yellow"), QColor(255, 255, 0)},
        {QStringLiteral("Blue"), QColor(0, 0, 255)},       {QStringLiteral("Fuchsia"), QColor(255, 0, 255)},
        {QStringLiteral("Aqua"), QColor(0, 255, 255)},     {QStringLiteral("White"), QColor(255, 255, 255)},
    };
    return colors;
}

FontSelectDialog::FontSelectDialog(QWidget* parent)
    : QDialog(parent), m_familyEdit(makeEdit(QStringLiteral("familyEdit"))),
      m_familyList(makeList(QStringLiteral("familyList"))), m_styleEdit(makeEdit(QStringLiteral("styleEdit"))),
      m_styleList(makeList(QStringLiteral("styleList"))), m_sizeEdit(makeEdit(QStringLiteral("sizeEdit"))),
      m_sizeList(makeList(QStringLiteral("sizeList"))), m_strikeOut(new QCheckBox(QStringLiteral("Stri&keout"))),
      m_underline(new QCheckBox(QStringLiteral("&Underline"))), m_colorBox(new QComboBox),
      m_sample(new QLabel(QStringLiteral("AaBbYyZz")))
{
    setWindowTitle(QStringLiteral("Font"));

    // A family that several foundries make is listed once, by its plain name:
    // the face name goes into the note as it stands.
    QStringList families;
    QSet<QString> listed;
    for (const QString& family : QFontDatabase::families()) {
        if (QFontDatabase::isPrivateFamily(family))
            continue;
        QString name = family;
        // Cuts "Name [Maker]" down to "Name". The test for a position above 0 keeps a name that
        // has no such ending, and one that would be left empty.
        const qsizetype foundry = name.endsWith(QLatin1Char(']')) ? name.lastIndexOf(QStringLiteral(" [")) : -1;
        if (foundry > 0)
            name.truncate(foundry);
        if (!listed.contains(name)) {
            listed.insert(name);
            families << name;
        }
    }
    m_familyList->addItems(families);
    // The rows must stay in the order of StyleRow, because currentFont() reads the row number as
    // the bold and italic flags.
    m_styleList->addItems(
        {QStringLiteral("Regular"), QStringLiteral("Italic"), QStringLiteral("Bold"), QStringLiteral("Bold Italic")});
    // The style follows the list; the family and the size may be typed.
    m_styleEdit->setReadOnly(true);
    // Letters are refused at once, but an unfinished entry such as 0 can stand in the edit, so
    // accept() checks the size again.
    m_sizeEdit->setValidator(new QIntValidator(1, largestSize, m_sizeEdit));

    m_strikeOut->setObjectName(QStringLiteral("strikeOutBox"));
    m_underline->setObjectName(QStringLiteral("underlineBox"));
    m_colorBox->setObjectName(QStringLiteral("colorBox"));
    for (const NamedColor& basic : basicColors())
        m_colorBox->addItem(swatch(basic.color), basic.name, basic.color);
    m_sample->setObjectName(QStringLiteral("sample"));
    m_sample->setAlignment(Qt::AlignCenter);
    // A large size is clipped in the sample instead of growing the dialog.
    m_sample->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_sample->setMinimumSize(180, 60);

    auto* fontLabel = new QLabel(QStringLiteral("&Font:"));
    fontLabel->setBuddy(m_familyEdit);
    auto* styleLabel = new QLabel(QStringLiteral("Font st&yle:"));
    // The label's shortcut goes to the list, as the style edit takes no typing.
    styleLabel->setBuddy(m_styleList);
    auto* sizeLabel = new QLabel(QStringLiteral("&Size:"));
    sizeLabel->setBuddy(m_sizeEdit);

    auto* effects = new QGroupBox(QStringLiteral("Effects"));
    effects->setObjectName(QStringLiteral("effects"));
    auto* colorLabel = new QLabel(QStringLiteral("&Color:"));
    colorLabel->setBuddy(m_colorBox);
    auto* effectsLayout = new QVBoxLayout(effects);
    effectsLayout->addWidget(m_strikeOut);
    effectsLayout->addWidget(m_underline);
    effectsLayout->addWidget(colorLabel);
    effectsLayout->addWidget(m_colorBox);
    effectsLayout->addStretch();

    auto* sampleBox = new QGroupBox(QStringLiteral("Sample"));
    auto* sampleLayout = new QVBoxLayout(sampleBox);
    sampleLayout->addWidget(m_sample);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
    // accept() is virtual, so this runs the override below with its size check.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* grid = new QGridLayout(this);
    grid->addWidget(fontLabel, 0, 0);
    grid->addWidget(styleLabel, 0, 1);
    grid->addWidget(sizeLabel, 0, 2);
    grid->addWidget(m_familyEdit, 1, 0);
    grid->addWidget(m_styleEdit, 1, 1);
    grid->addWidget(m_sizeEdit, 1, 2);
    grid->addWidget(m_familyList, 2, 0);
    grid->addWidget(m_styleList, 2, 1);
    grid->addWidget(m_sizeList, 2, 2);
    grid->addWidget(buttons, 1, 3, 2, 1, Qt::AlignTop);
    grid->addWidget(effects, 3, 0);
    grid->addWidget(sampleBox, 3, 1, 1, 2);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 1);
    m_familyList->setMinimumWidth(180);
    m_sizeList->setMinimumWidth(60);
    m_familyList->setMinimumHeight(130);
    m_styleList->setMinimumHeight(130);
    m_sizeList->setMinimumHeight(130);

    // textEdited fires for the user's typing only. With textChanged, the setText() calls in
    // familyChosen() and sizeChosen() would come back as edits.
    connect(m_familyEdit, &QLineEdit::textEdited, this, &FontSelectDialog::familyEdited);
    connect(m_familyList, &QListWidget::currentRowChanged, this, &FontSelectDialog::familyChosen);
    connect(m_styleList, &QListWidget::currentRowChanged, this, &FontSelectDialog::styleChosen);
    connect(m_sizeEdit, &QLineEdit::textEdited, this, &FontSelectDialog::sizeEdited);
    connect(m_sizeList, &QListWidget::currentRowChanged, this, &FontSelectDialog::sizeChosen);
    connect(m_strikeOut, &QCheckBox::toggled, this, &FontSelectDialog::updateSample);
    connect(m_underline, &QCheckBox::toggled, this, &FontSelectDialog::updateSample);
    connect(m_colorBox, &QComboBox::currentIndexChanged, this, &FontSelectDialog::updateSample);

    setCurrentColor(QColor(Qt::black));
    setCurrentFont(font());
    m_familyEdit->setFocus();
}

// The order counts: chosenFamily() and currentFont() compare with m_font, so it is set first, and
// fillSizes() looks for the text of the size edit, so that is written before the call.
void FontSelectDialog::setCurrentFont(const QFont& font)
{
    m_font = font;
    const QString family = font.family();
    m_familyEdit->setText(family);
    // matchingRow() may return a mere prefix hit, "Sans Serif" for "Sans"; the comparison below
    // takes only the whole name.
    const int familyRow = matchingRow(m_familyList, family);
    // A family that is not installed stays as typed, with nothing chosen in the list.
    selectRowQuietly(m_familyList,
                     familyRow >= 0 && m_familyList->item(familyRow)->text().compare(family, Qt::CaseInsensitive) == 0
                         ? familyRow
                         : -1);
    const int style = (font.bold() ? Bold : Regular) | (font.italic() ? Italic : Regular);
    selectRowQuietly(m_styleList, style);
    m_styleEdit->setText(m_styleList->item(style)->text());
    const int points = pointsOf(font);
    m_sizeEdit->setText(points > 0 ? QString::number(points) : QString());
    fillSizes();
    {
        const QSignalBlocker strike(m_strikeOut);
        const QSignalBlocker under(m_underline);
        m_strikeOut->setChecked(font.strikeOut());
        m_underline->setChecked(font.underline());
    }
    updateSample();
}

QFont FontSelectDialog::currentFont() const
{
    QFont font = m_font;
    const QString family = chosenFamily();
    if (family != m_font.family())
        font.setFamily(family);
    // With no row chosen currentRow() is -1, which has all bits set and would read as bold italic;
    // qMax() makes it Regular.
    const int style = qMax(0, m_styleList->currentRow());
    font.setBold(style & Bold);
    font.setItalic(style & Italic);
    bool ok = false;
    // A 16 pixel font shows as 12: while 12 stands, the font keeps its 16 pixels, and 14 makes it
    // a 14 point font. An empty edit fails the conversion and also leaves the size alone.
    const int points = m_sizeEdit->text().trimmed().toInt(&ok);
    // A size left as it was keeps the font's own unit (pixels or points).
    if (ok && points > 0 && points != pointsOf(m_font))
        font.setPointSize(points);
    font.setStrikeOut(m_strikeOut->isChecked());
    font.setUnderline(m_underline->isChecked());
    return font;
}

// Looks for `color` in the table, or else puts it in a single extra row. An invalid colour takes
// that row too, and currentColor() then returns it as invalid.
void FontSelectDialog::setCurrentColor(const QColor& color)
{
    const QSignalBlocker blocker(m_colorBox);
    const int basicCount = int(basicColors().size());
    while (m_colorBox->count() > basicCount)
        m_colorBox->removeItem(basicCount);
    for (int i = 0; i < basicCount; ++i) {
        if (sameColor(color, basicColors()[i].color)) {
            m_colorBox->setCurrentIndex(i);
            updateSample();
            return;
        }
    }
    m_customColor = color;
    m_colorBox->addItem(swatch(color), QStringLiteral("Custom"), color);
    m_colorBox->setCurrentIndex(basicCount);
    updateSample();
}

QColor FontSelectDialog::currentColor() const
{
    const int index = m_colorBox->currentIndex();
    if (index >= 0 && index < basicColors().size())
        return basicColors()[index].color;
    return m_customColor;
}

void FontSelectDialog::accept()
{
    // An empty size passes, and currentFont() then keeps the size handed in. A size of 0 brings
    // the warning, and the dialog stays open because QDialog::accept() is not reached.
    const QString size = m_sizeEdit->text().trimmed();
    if (!size.isEmpty() && !m_sizeEdit->hasAcceptableInput()) {
        QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("Size must be a number between 1 and %1.").arg(largestSize));
        m_sizeEdit->setFocus();
        m_sizeEdit->selectAll();
        return;
    }
    m_selectedFont = currentFont();
    m_selectedColor = currentColor();
    QDialog::accept();
}

void FontSelectDialog::familyEdited(const QString& text)
{
    // Find as you type: the list follows the text, the text stays as typed.
    selectRowQuietly(m_familyList, matchingRow(m_familyList, text.trimmed()));
    fillSizes();
    updateSample();
}

void FontSelectDialog::familyChosen()
{
    // The edit is written first, because fillSizes() and updateSample() learn the family from it.
    // With no current item the text stays.
    if (QListWidgetItem* item = m_familyList->currentItem())
        m_familyEdit->setText(item->text());
    fillSizes();
    updateSample();
}

void FontSelectDialog::styleChosen()
{
    if (QListWidgetItem* item = m_styleList->currentItem())
        m_styleEdit->setText(item->text());
    updateSample();
}

void FontSelectDialog::sizeEdited(const QString& text)
{
    // The row is only a pointer into the list: typing 1 may mark 10, yet currentFont() takes the 1
    // from the edit.
    selectRowQuietly(m_sizeList, matchingRow(m_sizeList, text.trimmed()));
    updateSample();
}

void FontSelectDialog::sizeChosen()
{
    if (QListWidgetItem* item = m_sizeList->currentItem())
        m_sizeEdit->setText(item->text());
    updateSample();
}

// Lists the family's sizes, or the standard ones when the database gives none. Signals are held
// back during the rebuild so that a change of row does not reach sizeChosen().
void FontSelectDialog::fillSizes()
{
    QList<int> sizes = QFontDatabase::pointSizes(chosenFamily());
    if (sizes.isEmpty())
        sizes = QFontDatabase::standardSizes();
    const QSignalBlocker blocker(m_sizeList);
    m_sizeList->clear();
    for (int size : sizes)
        m_sizeList->addItem(QString::number(size));
    const QString typed = m_sizeEdit->text().trimmed();
    int row = -1;
    // Only an equal size is marked here: 13 in a list of 12 and 14 marks nothing and stays in the
    // edit.
    for (int i = 0; i < m_sizeList->count() && row < 0; ++i)
        if (m_sizeList->item(i)->text() == typed)
            row = i;
    selectRowQuietly(m_sizeList, row);
}

// Uses the same two getters as accept(), so the sample shows what OK would store. An invalid
// colour falls back to the dialog's own text colour.
void FontSelectDialog::updateSample()
{
    m_sample->setFont(currentFont());
    const QColor color = currentColor();
    QPalette palette = m_sample->palette();
    palette.setColor(QPalette::WindowText, color.isValid() ? color : this->palette().color(QPalette::WindowText));
    m_sample->setPalette(palette);
}

QString FontSelectDialog::chosenFamily() const
{
    // The family handed in is tested first: if "Sans" is not installed but "Sans Serif" is, the
    // list search would turn the one into the other.
    const QString typed = m_familyEdit->text().trimmed();
    // The family left as it was is kept as it was spelt, installed or not.
    if (typed.compare(m_font.family(), Qt::CaseInsensitive) == 0)
        return m_font.family();
    // A whole name (or else the first that the text begins) from the list; text
    // that names nothing in it leaves the family as it was.
    const int row = matchingRow(m_familyList, typed);
    return row >= 0 ? m_familyList->item(row)->text() : m_font.family();
}

} // namespace lv
