#include "qretk.h"

#include "ReportWindow.h"

TQRetiket* QRetiket = nullptr;

TQRetiket::TQRetiket(QWidget* parent) : QWidget(parent)
{
    setupUi(this);
    // The layout's place on the screen; its size is the outer size.
    move(25, 89);
    // The design view follows the page and the bands that the layout gave.
    QuickRep1->arrange();
    QuickRep1->resolveReferences();
}

TQRetiket::~TQRetiket()
{
    if (QRetiket == this)
        QRetiket = nullptr;
}

void TQRetiket::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    reportwindow::fitOuterSize(this, 812, 612);
}
