// TForm3: the note tool bar's formatting commands (font name and size boxes,
// alignment, bold, italic and underline, font colour and the font dialog) and
// the glyphs of the tool bar's buttons.

#include "AdresU.h"

#include "db/Query.h"
#include "dbui/DBRichEdit.h"
#include "os/StrToInt.h"
#include "rtf/RtfFormat.h"
#include "ui/ComboBox.h"
#include "ui/CommonDialogs.h"
#include "ui/HandlerCall.h"
#include "ui/SpeedButton.h"
#include "ui/ThemeGlyph.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPixmap>

#include <cmath>

static void initFormattingResources()
{
    Q_INIT_RESOURCE(formatting);
}

namespace {

struct Glyph
{
    lv::SpeedButton* TForm3::*button;
    const char* themeName;
    const char* image; // our own picture in the resources
    int images;        // 2: the normal picture and the disabled one side by side
};

// The font's colour as the font dialog shows it: the automatic colour is the
// window-text colour.
QColor windowTextColour()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Text);
}

int styleOf(const QFont& font)
{
    return (font.bold() ? lv::fsBold : 0) | (font.italic() ? lv::fsItalic : 0) |
           (font.underline() ? lv::fsUnderline : 0) | (font.strikeOut() ? lv::fsStrikeOut : 0);
}

int pointsOf(const QFont& font)
{
    if (font.pointSizeF() > 0)
        return int(std::lround(font.pointSizeF()));
    // A size given in pixels, at the 96 pixels per inch the layouts count in.
    return int(std::lround(font.pixelSize() * 72.0 / 96.0));
}

} // namespace

void TForm3::setupPanel3Glyphs()
{
    initFormattingResources();
    static const Glyph glyphs[] = {
        {&TForm3::SpeedButton23, "document-open", "open", 1},
        {&TForm3::SpeedButton24, "document-save", "save", 1},
        {&TForm3::SpeedButton90, "document-print", "print", 2},
        {&TForm3::SpeedButton25, "edit-cut", "cut", 1},
        {&TForm3::SpeedButton26, "edit-copy", "copy", 1},
        {&TForm3::SpeedButton27, "edit-paste", "paste", 1},
        {&TForm3::SpeedButton28, "edit-undo", "undo", 1},
        {&TForm3::SpeedButton79, "edit-clear", "clear", 1},
        {&TForm3::SpeedButton97, "edit-select-all", "selectall", 2},
        {&TForm3::SpeedButton29, "format-justify-left", "alignleft", 1},
        {&TForm3::SpeedButton30, "format-justify-center", "aligncenter", 1},
        {&TForm3::SpeedButton33, "format-justify-right", "alignright", 1},
        {&TForm3::SpeedButton34, "format-text-bold", "bold", 1},
        {&TForm3::SpeedButton65, "format-text-italic", "italic", 1},
        {&TForm3::SpeedButton66, "format-text-underline", "underline", 1},
        {&TForm3::SpeedButton67, "preferences-desktop-font", "font", 2},
        {&TForm3::SpeedButton5, "format-text-color", "fontcolor", 2},
        {&TForm3::SpeedButton8, "edit-find", "find", 1},
    };
    for (const Glyph& g : glyphs) {
        lv::SpeedButton* button = this->*g.button;
        const QPixmap own(QStringLiteral(":/images/panel3/%1.png").arg(QLatin1String(g.image)));
        button->setGlyph(lv::themeGlyph(QLatin1String(g.themeName), own, own.isNull() ? 16 : own.height(), g.images),
                         g.images);
        button->setFlat(true);
    }
}

void TForm3::connectFormattingHandlers()
{
    auto onClick = [this](lv::SpeedButton* button, void (TForm3::*handler)()) {
        lv::connectHandler(button, &QAbstractButton::clicked, this, handler);
    };
    onClick(SpeedButton29, &TForm3::SpeedButton29Click);
    onClick(SpeedButton30, &TForm3::SpeedButton30Click);
    onClick(SpeedButton33, &TForm3::SpeedButton33Click);
    onClick(SpeedButton34, &TForm3::SpeedButton34Click);
    onClick(SpeedButton65, &TForm3::SpeedButton65Click);
    onClick(SpeedButton66, &TForm3::SpeedButton66Click);
    onClick(SpeedButton67, &TForm3::SpeedButton67Click);
    onClick(SpeedButton5, &TForm3::SpeedButton5Click);
    ComboBox1->setChangeHandler([this]() { ComboBox1Change(); });
    ComboBox1->setClickHandler([this]() { ComboBox1Click(); });
    ComboBox2->setChangeHandler([this]() { ComboBox2Change(); });
    ComboBox2->setClickHandler([this]() { ComboBox2Click(); });
}

void TForm3::ComboBox1Change()
{
    Query1->edit();
    // The text as it stands: a name typed in part, or one not in the list, goes too.
    DBRichEdit1->setSelAttrName(ComboBox1->text());
}

void TForm3::ComboBox1Click()
{
    ComboBox1Change();
}

void TForm3::ComboBox2Change()
{
    Query1->edit();
    DBRichEdit1->setSelAttrSize(lv::strToInt(ComboBox2->text()));
}

void TForm3::ComboBox2Click()
{
    ComboBox2Change();
}

void TForm3::SpeedButton29Click()
{
    DBRichEdit1->setParaAlignment(lv::taLeftJustify);
}

void TForm3::SpeedButton30Click()
{
    DBRichEdit1->setParaAlignment(lv::taCenter);
}

void TForm3::SpeedButton33Click()
{
    DBRichEdit1->setParaAlignment(lv::taRightJustify);
}

void TForm3::toggleSelectionStyle(const lv::SpeedButton* button, int flag)
{
    // All four flags are written as the selection reports them as a whole, so
    // a selection mixed in another flag comes out uniform in it too.
    int style = DBRichEdit1->selAttrStyle();
    if (button->isChecked())
        style |= flag;
    else
        style &= ~flag;
    DBRichEdit1->setSelAttrStyle(style);
}

void TForm3::SpeedButton34Click()
{
    toggleSelectionStyle(SpeedButton34, lv::fsBold);
}

void TForm3::SpeedButton65Click()
{
    toggleSelectionStyle(SpeedButton65, lv::fsItalic);
}

void TForm3::SpeedButton66Click()
{
    toggleSelectionStyle(SpeedButton66, lv::fsUnderline);
}

void TForm3::SpeedButton5Click()
{
    // The dialog opens at its own colour (the last one confirmed), not the selection's.
    if (ColorDialog1->execute(this))
        DBRichEdit1->setSelAttrColor(ColorDialog1->color());
}

void TForm3::SpeedButton67Click()
{
    const lv::CharAttributes current = DBRichEdit1->selAttributes();
    const QColor windowText = windowTextColour();
    QFont font(current.name);
    font.setPointSize(current.size > 0 ? current.size : 1);
    font.setBold(current.style & lv::fsBold);
    font.setItalic(current.style & lv::fsItalic);
    font.setUnderline(current.style & lv::fsUnderline);
    font.setStrikeOut(current.style & lv::fsStrikeOut);
    font.setFixedPitch(current.pitch == lv::fpFixed);
    const QColor shownColour = current.color.isValid() ? current.color : windowText;
    FontDialog1->setFont(font);
    FontDialog1->setColor(shownColour);
    if (!FontDialog1->execute(this))
        return;

    Query1->edit();
    const QFont chosen = FontDialog1->font();
    lv::CharAttributes applied;
    applied.name = chosen.family();
    applied.size = pointsOf(chosen);
    applied.style = styleOf(chosen);
    // A colour the dialog left as it was keeps the text in the automatic colour.
    const QColor colour = FontDialog1->color();
    applied.color = !current.color.isValid() && colour == shownColour ? QColor() : colour;
    applied.charset = current.charset;
    if (applied.name == current.name)
        applied.pitch = current.pitch;
    else
        applied.pitch = QFontDatabase::isFixedPitch(applied.name) ? lv::fpFixed : lv::fpVariable;
    DBRichEdit1->setSelAttributes(applied);
    DBRichEdit1->setFocus(Qt::OtherFocusReason);
}
