// A copy of the program built from the same start-up function, with its own
// creation list, for the tests that need a real process boundary. It reports
// what happens on standard output, one line per event:
//   created <name> / destroyed <name> / loop / box.<field>=<value>
// The list comes from LORVESSA_PROBE:
//   hold        a main window that stays until a line "quit" arrives on stdin
//   order       three windows; the main window closes itself once the loop runs
//   fail-first  the first window fails with an EDBEngineError
//   fail-second the main window is created and shown, the second one fails
//   fail-std    the first window fails with a std::runtime_error
//   qt-options  reports the layout direction, the main window's title, the
//               style and the number of arguments, and ends
//   splash-png  saves the splash window as LORVESSA_PROBE_PNG and ends

#include "knowledge_bank/Startup.h"
#include "knowledge_bank/splash.h"

#include "os/Exception.h"
#include "ui/Application.h"

#include "ModalAnswer.h"

#include <QMessageBox>
#include <QSocketNotifier>
#include <QStyle>
#include <QTimer>
#include <QWindow>

#include <dlfcn.h>
#include <stdexcept>
#include <unistd.h>

namespace {

void say(const QString& line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    [[maybe_unused]] const ssize_t written =
        ::write(STDOUT_FILENO, bytes.constData(), static_cast<size_t>(bytes.size()));
}

QString escaped(QString text)
{
    return text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
}

// Shown and exposed by the window system, so it has been painted.
bool visibleWindow(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible() && w->windowHandle() &&
            w->windowHandle()->isExposed())
            return true;
    return false;
}

// A window that reports its creation and destruction.
class ProbeWindow : public QWidget
{
public:
    explicit ProbeWindow(const QString& name, bool isMain)
    {
        setObjectName(name);
        setWindowTitle(name);
        resize(400, 300);
        say(QStringLiteral("created %1 splash=%2").arg(name).arg(visibleWindow("splashfrm") ? 1 : 0));
        if (isMain)
            lv::runCreateHandler([this]() { lv::showAndPaint(this); });
    }
    ~ProbeWindow() override { say(QStringLiteral("destroyed %1").arg(objectName())); }
};

// Answers the start-up error box, reporting what it shows and what is on screen.
void answerErrorBox()
{
    lvtest::whenModal([](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        say(QStringLiteral("box.object=%1").arg(modal->objectName()));
        say(QStringLiteral("box.title=%1").arg(modal->windowTitle()));
        say(QStringLiteral("box.text=%1").arg(box ? escaped(box->text()) : QString()));
        say(QStringLiteral("box.icon=%1")
                .arg(box && box->icon() == QMessageBox::Critical ? QStringLiteral("error") : QStringLiteral("other")));
        QStringList buttons;
        for (auto* b : modal->findChildren<QAbstractButton*>())
            if (b->isVisible())
                buttons << b->text();
        say(QStringLiteral("box.buttons=%1").arg(buttons.join(QLatin1Char('|'))));
        say(QStringLiteral("box.modality=%1").arg(modal->windowModality() == Qt::ApplicationModal ? 1 : 0));
        say(QStringLiteral("box.owner=%1").arg(modal->parentWidget() ? 1 : 0));
        say(QStringLiteral("box.splash=%1").arg(visibleWindow("splashfrm") ? 1 : 0));
        say(QStringLiteral("box.main=%1").arg(visibleWindow("Form3") ? 1 : 0));
        if (auto* ok = lvtest::findButton(modal, QStringLiteral("OK")))
            ok->click();
    });
}

std::uintptr_t moduleOffset(const void* address)
{
    Dl_info info{};
    if (!::dladdr(address, &info))
        return 0;
    return reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(info.dli_fbase);
}

// Small, so that its code stays within the test's window at any optimisation level.
[[gnu::noinline]] void raiseEngineError()
{
    throw lv::EDBEngineError(QStringLiteral("Table does not exist.\nFile: notbook.DB"));
}

void failWithEngineError()
{
    const std::uintptr_t offset = moduleOffset(reinterpret_cast<const void*>(&raiseEngineError));
    say(QStringLiteral("fn.offset=") + QStringLiteral("%1").arg(offset, 8, 16, QLatin1Char('0')).toUpper());
    answerErrorBox();
    raiseEngineError();
}

template <class Window> CreationEntry entry(const char* name, bool isMain)
{
    return {name, [name, isMain](lv::Application& app) {
                app.createForm([&]() -> QWidget* { return new Window(QString::fromLatin1(name), isMain); });
            }};
}

CreationList listFor(const QByteArray& mode)
{
    if (mode == "hold") {
        return {{"Form3", [](lv::Application& app) {
                     QWidget* main =
                         app.createForm([]() -> QWidget* { return new ProbeWindow(QStringLiteral("Form3"), true); });
                     auto* notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, main);
                     QObject::connect(notifier, &QSocketNotifier::activated, main, [main, notifier]() {
                         char buffer[64];
                         const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
                         if (n <= 0 || QByteArray(buffer, static_cast<int>(n)).contains("quit")) {
                             notifier->setEnabled(false);
                             main->close();
                         }
                     });
                     QTimer::singleShot(0, main, []() { say(QStringLiteral("loop")); });
                 }}};
    }
    if (mode == "order") {
        return {{"Form3",
                 [](lv::Application& app) {
                     QWidget* main =
                         app.createForm([]() -> QWidget* { return new ProbeWindow(QStringLiteral("Form3"), true); });
                     QTimer::singleShot(0, main, [main]() {
                         say(QStringLiteral("loop"));
                         main->close();
                     });
                 }},
                entry<ProbeWindow>("Second", false),
                entry<ProbeWindow>("Third", false)};
    }
    if (mode == "qt-options") {
        return {{"Form3", [](lv::Application& app) {
                     QWidget* main =
                         app.createForm([]() -> QWidget* { return new ProbeWindow(QStringLiteral("Form3"), true); });
                     QTimer::singleShot(0, main, [main]() {
                         say(QStringLiteral("app.direction=%1")
                                 .arg(QGuiApplication::layoutDirection() == Qt::RightToLeft ? QStringLiteral("rtl")
                                                                                            : QStringLiteral("ltr")));
                         say(QStringLiteral("app.title=%1").arg(main->windowHandle()->title()));
                         say(QStringLiteral("app.style=%1").arg(QApplication::style()->name()));
                         say(QStringLiteral("app.arguments=%1").arg(QCoreApplication::arguments().size()));
                         main->close();
                     });
                 }}};
    }
    if (mode == "fail-first")
        return {{"Form3", [](lv::Application&) { failWithEngineError(); }}, entry<ProbeWindow>("Second", false)};
    if (mode == "fail-second")
        return {entry<ProbeWindow>("Form3", true),
                {"Second", [](lv::Application&) { failWithEngineError(); }},
                entry<ProbeWindow>("Third", false)};
    if (mode == "fail-std")
        return {{"Form3", [](lv::Application&) {
                     answerErrorBox();
                     throw std::runtime_error("Something broke");
                 }}};
    if (mode == "splash-png") {
        return {{"Form3", [](lv::Application&) {
                     const QString path = QString::fromLocal8Bit(qgetenv("LORVESSA_PROBE_PNG"));
                     const int pause = qEnvironmentVariableIntValue("LORVESSA_PROBE_PAUSE_MS");
                     if (pause > 0) {
                         QDeadlineTimer until(pause);
                         while (!until.hasExpired())
                             QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
                     }
                     if (!path.isEmpty() && splashfrm)
                         splashfrm->grab().save(path);
                 }}};
    }
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    const CreationList list = listFor(qgetenv("LORVESSA_PROBE"));
    const int code = runStartup(argc, argv, list);
    say(QStringLiteral("exit %1").arg(code));
    return code;
}
