#include "Startup.h"

#include "AdresU.h"
#include "splash.h"

#include "os/SingleInstance.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/WidgetApplication.h"

#include <QApplication>

#include <stdexcept>

namespace {

// What escapes the start-up and is no std::exception still gets the box.
class UnknownFailure : public std::runtime_error
{
public:
    UnknownFailure() : std::runtime_error("Unknown failure") {}
};

} // namespace

int runStartup(int argc, char** argv, const CreationList& windows)
{
    // The platform's units: the Qt application and the application object.
    lv::WidgetApplication qtApp(argc, argv);
    lv::Application app;
    QApplication::setWindowIcon(TForm3::programIcon());

    // Held until the process ends; the kernel frees it then, also after a crash.
    lv::SingleInstanceGuard guard(QString::fromLatin1(singleInstanceName));
    if (guard.state() == lv::SingleInstanceGuard::State::Taken)
        return 0;

    app.initialize();
    app.setTitle(QStringLiteral("My Lorvessa"));

    try {
        try {
            splashfrm = new Tsplashfrm();
            app.adopt(splashfrm);
            lv::showAndPaint(splashfrm);

            for (const CreationEntry& entry : windows)
                entry.create(app);

            splashfrm->close();
            delete splashfrm;
            splashfrm = nullptr;
        } catch (const std::exception&) {
            throw;
        } catch (...) {
            throw UnknownFailure();
        }
    } catch (const std::exception& failure) {
        // The splash window (and the main window, if it got that far) stays up
        // behind the box; the application object frees them afterwards.
        lv::showStartupErrorBox(failure);
        app.destroyForms();
        return 1;
    }

    app.run();
    app.destroyForms();
    return 0;
}
