#include "Startup.h"

#include "AdresU.h"
#include "splash.h"

#include "os/SingleInstance.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/WidgetApplication.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <stdexcept>

Q_LOGGING_CATEGORY(lcStartup, "lorvessa.startup", QtWarningMsg)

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
    // The program reads no command line, so Qt does not see one either: its
    // own options (-reverse, -style, -qwindowtitle...) would otherwise change
    // the windows. Only the program's name goes on.
    static char fallbackName[] = "Tolvik";
    char* programName = argc > 0 && argv[0] ? argv[0] : fallbackName;
    int qtArgc = 1;
    char* qtArgv[] = {programName, nullptr};
    lv::WidgetApplication qtApp(qtArgc, qtArgv);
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
        const lv::FailureInfo info = lv::describeFailure(failure);
        qCInfo(lcStartup).noquote() << QStringLiteral("start-up failed: %1: %2").arg(info.className, info.message);
        // The splash window (and the main window, if it got that far) stays up
        // behind the box; the application object frees them afterwards.
        lv::showStartupErrorBox(failure);
        app.destroyForms();
        return 1;
    }

    QTimer::singleShot(0, &qtApp, [&app]() {
        if (QWidget* main = app.mainForm())
            qCInfo(lcStartup).noquote() << QStringLiteral("running: main window \"%1\" %2")
                                               .arg(main->windowTitle(), main->isVisible() ? QStringLiteral("shown")
                                                                                           : QStringLiteral("hidden"));
    });
    app.run();
    app.destroyForms();
    return 0;
}
