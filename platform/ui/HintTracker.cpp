#include "HintTracker.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace lv {

HintTracker::HintTracker(QObject* parent) : QObject(parent)
{
    qApp->installEventFilter(this);
}

HintTracker* HintTracker::instance()
{
    static QPointer<HintTracker> tracker;
    if (!tracker)
        tracker = new HintTracker(qApp);
    return tracker;
}

QString HintTracker::hintFor(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (!w->toolTip().isEmpty())
            return w->toolTip();
        if (w->isWindow())
            break;
    }
    return QString();
}

bool HintTracker::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Enter && watched->isWidgetType())
        setHint(hintFor(static_cast<QWidget*>(watched)));
    return false;
}

void HintTracker::setHint(const QString& hint)
{
    if (hint == m_hint)
        return;
    m_hint = hint;
    Q_EMIT hintChanged(m_hint);
}

} // namespace lv
