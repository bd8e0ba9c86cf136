#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>

class QEventLoop;

namespace lv {

// The program's application object: its title, the windows it owns, its main
// window and its message loop. One exists at a time; it is made after the
// QApplication and before any window.
//
// Ownership follows the creation order: at exit the owned windows are
// destroyed the last created first. A window deleted earlier simply leaves
// the list.
class Application : public QObject
{
    Q_OBJECT
public:
    Application();
    ~Application() override;

    static Application* instance();

    // Runs the procedures registered with addInitProcedure (for instance the
    // set-up of the hosted-control layer), once.
    void initialize();
    static void addInitProcedure(std::function<void()> procedure);

    QString title() const { return m_title; }
    void setTitle(const QString& title);

    // Creates a window from a factory and takes ownership of it. The first
    // window created this way becomes the main window. `reference` (the
    // window's global) is set as soon as the window exists; a failure of the
    // factory leaves it null and reaches the caller.
    template <class Window> Window* createForm(Window*& reference)
    {
        reference = nullptr;
        auto* window = new Window();
        reference = window;
        registerForm(window);
        return window;
    }
    QWidget* createForm(const std::function<QWidget*()>& factory);

    // Takes ownership of a window that was made directly (it never becomes
    // the main window).
    void adopt(QWidget* window);

    QWidget* mainForm() const { return m_mainForm; }
    QList<QWidget*> ownedWindows() const;

    // The message loop: returns at once when there is no main window (nothing
    // could ever tell it to end), otherwise runs until terminate() is called.
    // Closing the main window calls terminate().
    void run();
    void terminate();
    bool terminated() const { return m_terminated; }

    // Destroys every owned window, the last created first.
    void destroyForms();

    // The default error display for a failure that a handler did not catch.
    void handleException(const std::exception& failure);

Q_SIGNALS:
    void titleChanged(const QString& title);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void registerForm(QWidget* window);

    QString m_title;
    QList<QPointer<QWidget>> m_owned;
    QPointer<QWidget> m_mainForm;
    QEventLoop* m_loop = nullptr;
    bool m_terminated = false;
    bool m_initialized = false;
    bool m_forwardingClose = false;
};

// The application title, or an empty text when no application object exists.
QString applicationTitle();

// Shows a window, brings it to the front and has it painted before returning,
// even while no message loop runs yet.
void showAndPaint(QWidget* window);

// Shows a window modally, centred on its screen, and returns when it is
// hidden (closed) or destroyed. The program's other windows take no input
// meanwhile.
void showModal(QWidget* window);

// Moves a top-level window to the centre of its screen.
void centreOnScreen(QWidget* window);

// Runs a window's creation handler as the last step of its creation: a failure
// in it goes to the application's default error display, the rest of the
// handler is skipped and the creation goes on.
void runCreateHandler(const std::function<void()>& handler);

} // namespace lv
