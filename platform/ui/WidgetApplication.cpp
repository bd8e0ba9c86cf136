/*
 * Catches a std::exception that leaves event delivery and passes it to the Application instance,
 * or straight to the error display when there is none.
 */
#include "WidgetApplication.h"

#include "ui/Application.h"
#include "ui/Dialogs.h"

namespace lv {

WidgetApplication::WidgetApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool WidgetApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& failure) {
        if (auto* app = Application::instance())
            app->handleException(failure);
        else
            showErrorDisplay(failure);
    }
    // After a failure the event counts as not handled.
    return false;
}

} // namespace lv
