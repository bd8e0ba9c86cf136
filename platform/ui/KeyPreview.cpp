#include "KeyPreview.h"

#include "HandlerCall.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QWidget>

namespace lv {

QChar typedCharacter(const QKeyEvent* event)
{
    // With Alt alone a key is a menu key, a system character, and types nothing.
    const Qt::KeyboardModifiers mods = event->modifiers();
    if ((mods & Qt::AltModifier) && !(mods & Qt::ControlModifier))
        return QChar();
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return QChar(event->modifiers() & Qt::ControlModifier ? 10 : 13);
    const QString text = event->text();
    return text.size() == 1 ? text.at(0) : QChar();
}

KeyPreview::KeyPreview(QWidget* window, Handler handler)
    : QObject(window), m_window(window), m_handler(std::move(handler))
{
    qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview()
{
    qApp->removeEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || m_replaying || !m_window || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    // A key press climbs from the focused control to its parents when it is not
    // taken; the window sees it once, where it is typed.
    if (widget != QApplication::focusWidget() || widget->window() != m_window)
        return false;
    // Keys that move through the menu bar belong to the menu, not to a control.
    if (qobject_cast<QMenuBar*>(widget))
        return false;
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    const QChar typed = typedCharacter(keyEvent);
    if (typed.isNull())
        return false;
    QChar key = typed;
    if (!callHandler([&]() { m_handler(key); }))
        return false;
    if (key == typed)
        return false;
    if (key.isNull())
        return true;
    QKeyEvent replacement(QEvent::KeyPress, Qt::Key_unknown, keyEvent->modifiers(), QString(key));
    m_replaying = true;
    QApplication::sendEvent(widget, &replacement);
    m_replaying = false;
    return true;
}

} // namespace lv
