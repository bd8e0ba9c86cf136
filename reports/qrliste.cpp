#include "qrliste.h"

#include "ReportWindow.h"

TQRListForm* QRListForm = nullptr;

TQRListForm::TQRListForm(QWidget* parent) : QWidget(parent)
{
    setupUi(this);
    // The layout's place on the screen; its size is the outer size.
    move(5, 81);
    // The design view follows the page and the bands that the layout gave.
    QuickRep1->arrange();
    QuickRep1->resolveReferences();
}

TQRListForm::~TQRListForm()
{
    if (QRListForm == this)
        QRListForm = nullptr;
}

void TQRListForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    reportwindow::fitOuterSize(this, 812, 612);
}
