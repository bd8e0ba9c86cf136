// TBulfrm: the find window over the web-address table.

#include "Unit1.h"

#include "AdresU.h"

#include "db/Table.h"

#include <QPainter>

TBulfrm* Bulfrm = nullptr;

namespace {

QFont pixelFont(const QString& family, int pixels)
{
    QFont font(family);
    font.setPixelSize(pixels);
    return font;
}

} // namespace

TBulfrm::TBulfrm(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setupUi(this);
    // A single fixed border: the client area cannot be resized.
    setFixedSize(217, 217);
    // Where it was designed, not centred.
    move(521, 144);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    setFont(pixelFont(QStringLiteral("MS Sans Serif"), 11));

    DBGrid1->setFont(pixelFont(QStringLiteral("Verdana"), 11));
    DBGrid1->setTitleFont(pixelFont(QStringLiteral("MS Sans Serif"), 11));
    // An empty title shows the field's name.
    DBGrid1->setColumns({{QStringLiteral("URL"), QString(), 167}});

    // Dark navy with pale lavender text. Nothing reads what is typed here.
    Edit1->setFont(pixelFont(QStringLiteral("Verdana"), 11));
    QPalette colours = Edit1->palette();
    colours.setColor(QPalette::Base, QColor(0, 0, 64));
    colours.setColor(QPalette::Text, QColor(223, 223, 255));
    Edit1->setPalette(colours);

    connect(DBGrid1, &lv::DBGrid::drawColumnCell, this, &TBulfrm::DBGrid1DrawColumnCell);

    if (Form3)
        DBGrid1->setDataSource(Form3->DataSource2);
}

TBulfrm::~TBulfrm()
{
    if (Bulfrm == this)
        Bulfrm = nullptr;
}

void TBulfrm::DBGrid1DrawColumnCell(QPainter* painter, const QRect& rect, int dataCol, lv::Field* column,
                                    lv::GridDrawStates state)
{
    // The grid makes the painted row the table's active row while it paints,
    // so the number is the painted row's; a row without a number (-1, a row
    // being inserted) stays plain like the odd ones.
    const int recNo = Form3 && Form3->Table1 ? Form3->Table1->recNo() : -1;
    const QPalette& colours = DBGrid1->palette();
    if (recNo % 2 == 0)
        painter->setBrush(QColor(210, 210, 255));
    else
        painter->setBrush(colours.color(QPalette::Base));
    painter->setPen(colours.color(QPalette::Text));
    painter->fillRect(rect, painter->brush());
    DBGrid1->defaultDrawColumnCell(painter, rect, dataCol, column, state);
}
