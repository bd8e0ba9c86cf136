/*
 * Switches the pages of a tab widget on command, taking the keyboard focus along and blocking the
 * tab widget's own ways of changing page. Failures raised in widget events during a switch wait in
 * one shared queue: setActivePage() rethrows the first once the switch is over, and a zero timer
 * hands to callHandler() what nobody has taken by then.
 */
#include "PageControl.h"

#include "ui/HandlerCall.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <deque>

namespace lv {

namespace {

std::deque<std::exception_ptr>& pendingFailures()
{
    static std::deque<std::exception_ptr> failures;
    return failures;
}

bool takesFocus(const QWidget* w)
{
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy() && w->isVisible() && w->isEnabled();
}

QWidget* firstFocusControl(QWidget* page)
{
    // The focus chain is the window's tab order; the page's own controls
    // follow it somewhere in the circle.
    QWidget* w = page->nextInFocusChain();
    // Ends after one full circle. Hidden controls are refused, so the page must already be showing
    // when this is called.
    while (w && w != page) {
        if (page->isAncestorOf(w) && takesFocus(w))
            return w;
        w = w->nextInFocusChain();
    }
    return nullptr;
}

class PageKeyFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Ctrl+Shift+Tab arrives as Key_Backtab, hence the separate test.
            const bool pageKey = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab ||
                                 key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown;
            if (pageKey && (key->modifiers() & Qt::ControlModifier)) {
                // Handled here: the tab widget never sees it, nor does anything above it.
                key->accept();
                return true;
            }
        }
        // A wheel turn over the tab bar would change the page; elsewhere it passes.
        if (event->type() == QEvent::Wheel && qobject_cast<QTabBar*>(watched))
            return true;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void fitAllPages(QTabWidget* pages)
{
    if (!pages || !pages->currentWidget())
        return;
    // The current page is the one measured, so it must have its final geometry before the call.
    const QRect area = pages->currentWidget()->geometry();
    for (int i = 0; i < pages->count(); ++i) {
        QWidget* page = pages->widget(i);
        if (page->geometry() != area)
            page->setGeometry(area);
    }
}

void keepPageKeysAway(QTabWidget* pages)
{
    if (!pages || pages->property("lvPageKeysAway").toBool())
        return;
    // The mark keeps a second call from installing another filter.
    pages->setProperty("lvPageKeysAway", true);
    auto* filter = new PageKeyFilter(pages);
    pages->installEventFilter(filter);
    pages->tabBar()->installEventFilter(filter);
}

void deferFailure(std::exception_ptr failure)
{
    if (!failure)
        return;
    pendingFailures().push_back(failure);
    QTimer::singleShot(0, []() {
        // The first timer to fire empties the queue, and later ones find nothing. Each failure is
        // removed before it is handled, so it cannot be reported twice.
        while (!pendingFailures().empty()) {
            std::exception_ptr next = pendingFailures().front();
            pendingFailures().pop_front();
            callHandler([next]() { std::rethrow_exception(next); });
        }
    });
}

void rethrowDeferredFailure()
{
    if (pendingFailures().empty())
        return;
    std::exception_ptr next = pendingFailures().front();
    // Only the oldest failure is raised; the others are dropped, and the timers still due do
    // nothing.
    pendingFailures().clear();
    std::rethrow_exception(next);
}

void setActivePage(QTabWidget* pages, QWidget* page)
{
    if (!pages || !page || pages->indexOf(page) < 0 || pages->currentWidget() == page)
        return;
    QWidget* old = pages->currentWidget();
    QWidget* focus = QApplication::focusWidget();
    // Noted before the switch, because hiding the old page takes the focus away from its controls.
    const bool focusInOld = focus && old && old->isAncestorOf(focus);

    pages->setCurrentWidget(page);

    if (focusInOld) {
        if (QWidget* first = firstFocusControl(page))
            first->setFocus(Qt::OtherFocusReason);
    }
    rethrowDeferredFailure();
}

} // namespace lv
