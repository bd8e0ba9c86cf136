#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace lv {

// The application's one current hint: the hint (tool tip) of the widget under
// the mouse, or of its nearest parent that has one. hintChanged() is raised
// each time it becomes a different text.
class HintTracker : public QObject
{
    Q_OBJECT

public:
    static HintTracker* instance();

    QString hint() const { return m_hint; }
    static QString hintFor(const QWidget* widget);

Q_SIGNALS:
    void hintChanged(const QString& hint);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit HintTracker(QObject* parent);
    void setHint(const QString& hint);

    QString m_hint;
};

} // namespace lv
