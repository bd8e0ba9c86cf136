/*
 * Keeps the program's windows, runs its main event loop and offers helpers for showing windows.
 * The first window registered becomes the main form, and the event filter on it turns an accepted
 * close into terminate(), which leaves the loop started by run(). Windows are held as QPointers,
 * so one deleted elsewhere turns null and is skipped when destroyForms() works back from the end
 * of the list. showModal() runs an event loop of its own until its window is hidden or destroyed.
 */
#include "Application.h"

#include "ui/Dialogs.h"
#include "ui/Fonts.h"
#include "ui/NoSettingsFile.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace lv {

namespace {

Application* s_instance = nullptr;

std::vector<std::function<void()>>& initProcedures()
{
    // A static inside the function exists from the first call, so procedures can be registered
    // during static initialisation, whatever the order of the source files.
    static std::vector<std::function<void()>> procedures;
    return procedures;
}

} // namespace

Application::Application()
{
    Q_ASSERT(!s_instance);
    s_instance = this;
    // Our own loop decides when the program ends; Qt's rule would also end it
    // when a message box closes while no other window shows (during start-up).
    QApplication::setQuitOnLastWindowClosed(false);
    installFontFallbacks();
    keepNoSettingsFile();
}

Application::~Application()
{
    // The windows go while s_instance is still set, so their destructors can still reach
    // instance() and applicationTitle().
    destroyForms();
    if (s_instance == this)
        s_instance = nullptr;
}

Application* Application::instance()
{
    return s_instance;
}

void Application::initialize()
{
    if (m_initialized)
        return;
    // Set before the procedures run, so that a call to initialize() from one of them returns at
    // once.
    m_initialized = true;
    for (const auto& procedure : initProcedures())
        procedure();
}

void Application::addInitProcedure(std::function<void()> procedure)
{
    initProcedures().push_back(std::move(procedure));
}

void Application::setTitle(const QString& title)
{
    if (m_title == title)
        return;
    m_title = title;
    Q_EMIT titleChanged(title);
}

QWidget* Application::createForm(const std::function<QWidget*()>& factory)
{
    QWidget* window = factory();
    if (window)
        registerForm(window);
    return window;
}

void Application::registerForm(QWidget* window)
{
    adopt(window);
    if (!m_mainForm) {
        m_mainForm = window;
        window->installEventFilter(this);
    }
}

void Application::adopt(QWidget* window)
{
    // A window already listed keeps its first place, and with it its turn in destroyForms().
    if (!window || m_owned.contains(window))
        return;
    m_owned.append(window);
}

QList<QWidget*> Application::ownedWindows() const
{
    QList<QWidget*> windows;
    for (const auto& window : m_owned)
        if (window)
            windows.append(window);
    return windows;
}

void Application::run()
{
    if (!m_mainForm || m_terminated)
        return;
    QEventLoop loop;
    m_loop = &loop;
    loop.exec();
    m_loop = nullptr;
}

void Application::terminate()
{
    // The flag outlasts the loop: a terminate() during start-up makes the later run() return
    // without starting.
    m_terminated = true;
    if (m_loop)
        m_loop->exit(0);
}

void Application::destroyForms()
{
    while (!m_owned.isEmpty()) {
        // The entry leaves the list before its window is deleted, and the loop tests the list
        // afresh each time, so windows adopted by a destructor are destroyed too.
        QPointer<QWidget> window = m_owned.takeLast();
        if (!window)
            continue;
        if (window == m_mainForm)
            window->removeEventFilter(this);
        delete window.data();
    }
}

bool Application::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_mainForm && event->type() == QEvent::Close && !m_forwardingClose) {
        // Let the window decide first; only a close it accepts ends the loop.
        m_forwardingClose = true;
        // sendEvent() comes back through this filter; m_forwardingClose lets that second pass
        // reach the window. Returning true afterwards keeps the window from getting the same close
        // twice.
        QCoreApplication::sendEvent(watched, event);
        m_forwardingClose = false;
        if (event->isAccepted())
            terminate();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void Application::handleException(const std::exception& failure)
{
    showErrorDisplay(failure);
}

QString applicationTitle()
{
    return s_instance ? s_instance->title() : QString();
}

void showAndPaint(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
    // Without a running loop the window system's map and expose events would
    // wait; take them now (no user input) so the window is on screen, painted.
    QDeadlineTimer deadline(2000);
    QWindow* handle = window->windowHandle();
    // The deadline ends the wait after two seconds if the window system does not expose the
    // window.
    while (handle && !handle->isExposed() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    window->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void centreOnScreen(QWidget* window)
{
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize size = window->frameGeometry().size();
    // On a 1920 by 1080 screen at (0, 0), a frame of 400 by 300 goes to (760, 390). Adding the
    // area's origin keeps the window on its own screen when there are several.
    window->move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

namespace {

// Ends a modal display when its window is hidden or destroyed.
class ModalEnd : public QObject
{
public:
    explicit ModalEnd(QEventLoop* loop) : m_loop(loop) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            m_loop->exit(0);
        return false;
    }

private:
    QEventLoop* m_loop;
};

} // namespace

void showModal(QWidget* window)
{
    QEventLoop loop;
    ModalEnd end(&loop);
    QPointer<QWidget> guard(window);
    QObject::connect(window, &QObject::destroyed, &loop, [&loop]() { loop.exit(0); });
    // Qt applies a change of modality only to a hidden window, so it is set before show() and
    // taken back after hide().
    window->setWindowModality(Qt::ApplicationModal);
    window->installEventFilter(&end);
    centreOnScreen(window);
    window->show();
    window->raise();
    window->activateWindow();
    // A window that closed itself while being shown has already sent its Hide event, and an exit()
    // before exec() is lost; entering the loop then would wait for an end that has passed.
    if (window->isVisible())
        loop.exec(QEventLoop::DialogExec);
    if (guard) {
        guard->removeEventFilter(&end);
        guard->hide();
        guard->setWindowModality(Qt::NonModal);
    }
}

void runCreateHandler(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& failure) {
        // Only failures derived from std::exception stop here; others go on to the caller.
        showErrorDisplay(failure);
    }
}

} // namespace lv
