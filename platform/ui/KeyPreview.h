#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QKeyEvent;
class QWidget;

namespace lv {

// The character that a key press types, as the window's key-press handler
// sees it: Enter (also on the keypad, also with Shift) types character 13,
// Ctrl+Enter character 10; a key that types no single character, and a key
// pressed with Alt alone, gives the null character.
QChar typedCharacter(const QKeyEvent* event);

// A window's key preview: every character typed into one of the window's
// controls goes to `handler` before the control sees it. The handler may set
// the character to the null character, which keeps it from the control, or to
// another character, which the control then receives in its place. A failing
// handler is reported as any handler is, and the character goes on unchanged.
class KeyPreview : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<void(QChar& key)>;

    KeyPreview(QWidget* window, Handler handler);
    ~KeyPreview() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_window;
    Handler m_handler;
    bool m_replaying = false;
};

} // namespace lv
