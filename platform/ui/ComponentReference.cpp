/*
 * Turns a window name, or a window name with a component behind a dot, into the live object by
 * comparing object names.
 */
#include "ComponentReference.h"

#include "ui/Application.h"

#include <QApplication>
#include <QWidget>

namespace lv {

QWidget* findForm(const QString& name)
{
    // Unnamed widgets have an empty object name and would match.
    if (name.isEmpty())
        return nullptr;
    const QList<QWidget*> windows =
        Application::instance() ? Application::instance()->ownedWindows() : QApplication::topLevelWidgets();
    for (QWidget* w : windows)
        if (w->objectName() == name)
            return w;
    return nullptr;
}

QObject* findComponent(const QString& reference)
{
    // Only the first dot splits: "Form3.Edit1" looks for Edit1 among Form3's descendants.
    const qsizetype dot = reference.indexOf(QLatin1Char('.'));
    QWidget* form = findForm(dot < 0 ? reference : reference.left(dot));
    if (!form || dot < 0)
        return form;
    const QString component = reference.mid(dot + 1);
    if (component.isEmpty())
        return nullptr;
    return form->findChild<QObject*>(component);
}

} // namespace lv
