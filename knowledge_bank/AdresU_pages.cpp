// TForm3: the page buttons and the centring of the hosted controls.

#include "AdresU.h"

#include "os/Rounding.h"
#include "ui/HandlerCall.h"
#include "ui/PageControl.h"

#include <QEvent>

namespace {

// The window's resize event, raised once its controls have their new sizes.
// Qt delivers a top-level window's resize before the hidden parts of it are
// laid out, and on the first show before any child has its size; the show
// event comes after the children are laid out, so it counts as a resize too.
class ResizeEvents : public QObject
{
public:
    ResizeEvents(TForm3* form) : QObject(form), m_form(form) { form->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_form && (event->type() == QEvent::Resize || event->type() == QEvent::Show) &&
            m_form->isVisible()) {
            if (m_form->layout())
                m_form->layout()->activate();
            lv::fitAllPages(m_form->PageControl1);
            lv::callHandler([this]() { m_form->FormResize(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TForm3* m_form;
};

} // namespace

void TForm3::connectPageHandlers()
{
    lv::keepPageKeysAway(PageControl1);
    new ResizeEvents(this);
    lv::connectHandler(ToolButton4, &QToolButton::clicked, this, &TForm3::ToolButton4Click);
    lv::connectHandler(ToolButton5, &QToolButton::clicked, this, &TForm3::ToolButton5Click);
    lv::connectHandler(ToolButton10, &QToolButton::clicked, this, &TForm3::ToolButton10Click);
    lv::connectHandler(ToolButton11, &QToolButton::clicked, this, &TForm3::ToolButton11Click);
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
