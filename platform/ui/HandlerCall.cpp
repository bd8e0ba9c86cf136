/*
 * Runs event handlers and catches whatever they throw. The failure goes to the installed sink,
 * else to the display of the running application, else to the log as a warning.
 */
#include "HandlerCall.h"

#include "Application.h"
#include "Dialogs.h"

#include "os/Exception.h"

#include <QDebug>

namespace lv {

namespace {

HandlerErrorSink& sink()
{
    static HandlerErrorSink s;
    return s;
}

void reportWithoutDisplay(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const Exception& e) {
        qWarning().noquote() << e.className() << e.message();
    } catch (const std::exception& e) {
        qWarning().noquote() << e.what();
    } catch (...) {
        qWarning("Unknown failure in an event handler");
    }
}

void showDefaultErrorDisplay(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        Application::instance()->handleException(e);
    } catch (...) {
        showErrorDisplay(QStringLiteral("Unknown failure"));
    }
}

} // namespace

void setHandlerErrorSink(HandlerErrorSink s)
{
    sink() = std::move(s);
}

bool callHandler(const std::function<void()>& handler)
{
    // An empty handler counts as success; calling it would throw std::bad_function_call.
    if (!handler)
        return true;
    try {
        handler();
        return true;
    } catch (...) {
        // The pointer keeps the exception alive, so the reporting functions can rethrow it to
        // learn its type.
        auto failure = std::current_exception();
        if (sink())
            sink()(failure);
        else if (Application::instance())
            showDefaultErrorDisplay(failure);
        else
            reportWithoutDisplay(failure);
        return false;
    }
}

} // namespace lv
