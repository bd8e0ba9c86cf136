// TForm3: the topic list's striping and the incremental topic search.

#include "AdresU.h"

#include "db/Field.h"
#include "db/Query.h"

#include <QPainter>

void TForm3::DBGrid2DrawColumnCell(QPainter* painter, const QRect& rect, int dataCol, lv::Field* column,
                                   lv::GridDrawStates state)
{
    // The grid makes the painted row current while it paints, so the record
    // number is the painted row's; a row being inserted has -1 and stays plain.
    const QPalette& colours = DBGrid2->palette();
    if (Query1->recNo() % 2 == 0)
        painter->setBrush(QColor(210, 210, 255));
    else
        painter->setBrush(colours.color(QPalette::Base));
    painter->setPen(colours.color(QPalette::Text));
    painter->fillRect(rect, painter->brush());
    DBGrid2->defaultDrawColumnCell(painter, rect, dataCol, column, state);
}

void TForm3::Edit1Change()
{
    if (Edit1->text().isEmpty())
        Query1->first();
    const bool found = Query1->locate(QStringLiteral("question"), Edit1->text(),
                                      lv::LocateOption::CaseInsensitive | lv::LocateOption::PartialKey);
    // The list shows a found note near the middle of its rows.
    if (found)
        DBGrid2->scrollToCurrentRow(QAbstractItemView::PositionAtCenter);
}
