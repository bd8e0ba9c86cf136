#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

class QWidget;

namespace lv {

// The application's one current hint: the hint (tool tip) of the control under
// the mouse pointer, in any window of the program, or of its nearest parent
// that has one; while a menu is open, the highlighted entry's hint (its status
// tip). hintChanged() is raised each time it becomes a different text.
//
// The hint is worked out again once the events that may have changed it (mouse
// moves, a window or a menu shown or hidden, keys in a menu) have been handled,
// so that leaving a button for its bare parent or opening a menu from the
// keyboard is seen too.
class HintTracker : public QObject
{
    Q_OBJECT

public:
    static HintTracker* instance();

    QString hint() const { return m_hint; }
    // The hint that the status bar shows for a control: its own, or its nearest
    // parent's within its window; of a hint "short|long" only the long part.
    static QString hintFor(const QWidget* widget);

    // Works the hint out at once from the last known pointer position.
    void update();

Q_SIGNALS:
    void hintChanged(const QString& hint);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    explicit HintTracker(QObject* parent);
    void setHint(const QString& hint);
    void requestUpdate();
    QString currentHint() const;

    QString m_hint;
    QPoint m_pointer;
    bool m_pointerInside = false;
    bool m_updatePending = false;
};

// A window's show-hint setting: whether its controls pop up their hints. Every
// control follows its window's setting; on at first. The status bar's hint
// does not depend on it.
bool showHint(const QWidget* window);
void setShowHint(QWidget* window, bool on);

} // namespace lv
