/*
 * An event filter on the whole application turns pointer, window and menu events into one hint
 * text. These events mostly just note the pointer position and post a low-priority event to the
 * tracker itself; when that is delivered, update() takes the hint from the active menu or from the
 * last position, and setHint() signals it if it differs. An Enter event can also set the hint at
 * once. The same filter swallows tool tip requests for windows whose show-hint property is off.
 */
#include "HintTracker.h"

#include <QApplication>
#include <QEnterEvent>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QToolTip>
#include <QWidget>

namespace lv {

namespace {

const QEvent::Type updateEventType = static_cast<QEvent::Type>(QEvent::registerEventType());
const char showHintProperty[] = "lvShowHint";

// The hint of a highlighted menu entry, when the user is in a menu.
bool menuHint(QString* hint)
{
    QAction* entry = nullptr;
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        entry = menu->activeAction();
    } else if (auto* bar = qobject_cast<QMenuBar*>(QApplication::focusWidget())) {
        entry = bar->activeAction();
    } else {
        // False lets the pointer decide. True with an empty text does not, so an open menu without
        // a highlighted entry clears the hint.
        return false;
    }
    *hint = entry ? entry->statusTip() : QString();
    return true;
}

} // namespace

HintTracker::HintTracker(QObject* parent) : QObject(parent)
{
    qApp->installEventFilter(this);
}

HintTracker* HintTracker::instance()
{
    // The application owns the tracker and deletes it; the QPointer then turns null, so a later
    // call builds a new tracker instead of returning a dangling pointer.
    static QPointer<HintTracker> tracker;
    if (!tracker)
        tracker = new HintTracker(qApp);
    return tracker;
}

QString HintTracker::hintFor(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QString own = w->toolTip();
        if (!own.isEmpty()) {
            // In "Save|Writes the file" the bar is at 4 and the text from 5 on is returned.
            // "Save|" gives an empty hint, and no parent is asked.
            const qsizetype bar = own.indexOf(QLatin1Char('|'));
            return bar < 0 ? own : own.mid(bar + 1);
        }
        if (w->isWindow())
            break;
    }
    return QString();
}

QString HintTracker::currentHint() const
{
    QString hint;
    if (menuHint(&hint))
        return hint;
    if (!m_pointerInside)
        return QString();
    // Disabled controls are found too: only the shape of the windows counts.
    return hintFor(QApplication::widgetAt(m_pointer));
}

void HintTracker::update()
{
    // Cleared before the signal can go out, so that a slot which causes new events can queue
    // another update.
    m_updatePending = false;
    setHint(currentHint());
}

void HintTracker::requestUpdate()
{
    if (m_updatePending)
        return;
    m_updatePending = true;
    // Behind everything already queued: the hint follows once the queue has run.
    QCoreApplication::postEvent(this, new QEvent(updateEventType), Qt::LowEventPriority);
}

void HintTracker::customEvent(QEvent* event)
{
    if (event->type() == updateEventType)
        update();
}

bool HintTracker::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::Enter: {
        // Entering a control enters each of its parents first, outermost
        // first; the hint is the one of the control the pointer ends up on.
        const auto* enter = dynamic_cast<const QEnterEvent*>(event);
        if (enter && event->spontaneous()) {
            m_pointer = enter->globalPosition().toPoint();
            m_pointerInside = true;
            requestUpdate();
        }
        // A parent with a child under the pointer is skipped, so its hint does not flash up on the
        // way in. Events sent by the program get here too, though they leave m_pointer alone.
        if (!enter || !widget->childAt(enter->position().toPoint()))
            setHint(hintFor(widget));
        break;
    }
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        if (event->spontaneous()) {
            m_pointer = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            m_pointerInside = true;
            requestUpdate();
        }
        break;
    case QEvent::Leave:
        if (event->spontaneous()) {
            // Leaving a child keeps the pointer inside; only leaving a window makes the stored
            // position invalid.
            if (widget->isWindow())
                m_pointerInside = false;
            requestUpdate();
        }
        break;
    case QEvent::Show:
    case QEvent::Hide:
        if (widget->isWindow())
            requestUpdate();
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (qobject_cast<QMenu*>(widget) || qobject_cast<QMenuBar*>(widget))
            requestUpdate();
        break;
    case QEvent::ToolTip:
        if (!showHint(widget->window())) {
            QToolTip::hideText();
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

void HintTracker::setHint(const QString& hint)
{
    if (hint == m_hint)
        return;
    m_hint = hint;
    Q_EMIT hintChanged(m_hint);
}

bool showHint(const QWidget* window)
{
    // A window that never had the property set, and a null window, count as on.
    const QVariant on = window ? window->property(showHintProperty) : QVariant();
    return !on.isValid() || on.toBool();
}

void setShowHint(QWidget* window, bool on)
{
    if (!window)
        return;
    // The tracker swallows the pop-up requests of windows that show none.
    HintTracker::instance();
    window->setProperty(showHintProperty, on);
    if (!on && QToolTip::isVisible())
        QToolTip::hideText();
}

} // namespace lv
