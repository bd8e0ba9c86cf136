// TForm3: the page buttons and the centring of the hosted controls.

#include "AdresU.h"

#include "os/Rounding.h"
#include "ui/HandlerCall.h"
#include "ui/PageControl.h"

#include <QResizeEvent>

void TForm3::connectPageHandlers()
{
    lv::keepPageKeysAway(PageControl1);
    connect(ToolButton4, &QToolButton::clicked, this, [this]() { lv::callHandler([this]() { ToolButton4Click(); }); });
    connect(ToolButton5, &QToolButton::clicked, this, [this]() { lv::callHandler([this]() { ToolButton5Click(); }); });
    connect(ToolButton10, &QToolButton::clicked, this,
            [this]() { lv::callHandler([this]() { ToolButton10Click(); }); });
    connect(ToolButton11, &QToolButton::clicked, this,
            [this]() { lv::callHandler([this]() { ToolButton11Click(); }); });
}

void TForm3::ToolButton4Click()
{
    lv::setActivePage(PageControl1, TabSheet2);
}

void TForm3::ToolButton5Click()
{
    lv::setActivePage(PageControl1, TabSheet3);
}

void TForm3::ToolButton10Click()
{
    lv::setActivePage(PageControl1, TabSheet4);
}

void TForm3::ToolButton11Click()
{
    lv::setActivePage(PageControl1, TabSheet5);
}

void TForm3::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // The pages take their new size from the layout first, the hidden ones too.
    if (layout())
        layout()->activate();
    lv::fitAllPages(PageControl1);
    lv::callHandler([this]() { FormResize(); });
}

void TForm3::FormResize()
{
    const std::pair<lv::OleControl*, QWidget*> pairs[] = {
        {PellamarkX1, TabSheet3}, {PellaglosX1, TabSheet4}, {PellaversoX1, TabSheet5}};
    for (const auto& [control, page] : pairs) {
        // Exact halves go to the even neighbour; nothing is clamped, so a
        // control larger than its page overhangs both edges.
        control->setTop(int(lv::roundHalfEven((page->height() - control->height()) / 2.0)));
        control->setLeft(int(lv::roundHalfEven((page->width() - control->width()) / 2.0)));
    }
}
