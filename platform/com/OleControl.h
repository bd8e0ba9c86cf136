#pragma once

#include "com/HostedControl.h"

#include <QByteArray>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <memory>

class QPluginLoader;

namespace lv {

// The host of one separately built control. Construction creates the control
// from its class identifier through the component registry (a failure raises
// EOleSysError with the system's text, "Class not registered" for a class the
// registry does not know) and takes its natural size. Width and height set
// afterwards are offered to the control, which may keep its own size. The
// stored state (ControlData) waits until the host is first shown; then the
// control loads it and comes up in place, with a window of its own inside the
// host. Left and top move the host and never ask the control to resize.
class OleControl : public QWidget
{
    Q_OBJECT
    // The layout's stored values, in pixels within the parent.
    Q_PROPERTY(int Left READ Left WRITE setLeft)
    Q_PROPERTY(int Top READ Top WRITE setTop)
    Q_PROPERTY(int Width READ Width WRITE setWidth)
    Q_PROPERTY(int Height READ Height WRITE setHeight)
    // The stored state as the layout keeps it: hexadecimal digits, blanks ignored.
    Q_PROPERTY(QString ControlData READ controlDataText WRITE setControlDataText)

public:
    OleControl(const QUuid& classId, QWidget* parent);
    ~OleControl() override;

    QUuid classId() const { return m_classId; }
    quint32 miscStatus() const { return m_miscStatus; }

    int Left() const { return x(); }
    int Top() const { return y(); }
    int Width() const { return width(); }
    int Height() const { return height(); }
    void setLeft(int left);
    void setTop(int top);
    void setWidth(int width);
    void setHeight(int height);

    QByteArray controlData() const { return m_controlData; }
    void setControlData(const QByteArray& bytes) { m_controlData = bytes; }
    QString controlDataText() const;
    void setControlDataText(const QString& hex);

    // True once the control came up in place; its window is then a child of
    // the host.
    bool isInPlaceActive() const { return m_controlWindow != nullptr; }
    QWidget* controlWindow() const { return m_controlWindow; }
    // True when loading the state or the activation failed; the host then
    // stays empty and does not ask again.
    bool activationFailed() const { return m_failed; }

    // The control's own published properties.
    QVariant controlProperty(const QString& name) const;
    void setControlProperty(const QString& name, const QVariant& value);

Q_SIGNALS:
    void OnActivate();
    void OnClick();
    void OnCreate();
    void OnDblClick();
    void OnDestroy();
    void OnDeactivate();
    void OnKeyPress(QChar& key);
    void OnPaint();

protected:
    void showEvent(QShowEvent* event) override;

private:
    class Site;
    void offerSize(const QSize& size);
    void activate();

    QUuid m_classId;
    HostedControl* m_control = nullptr;
    std::unique_ptr<Site> m_site;
    quint32 m_miscStatus = 0;
    QByteArray m_controlData;
    QPointer<QWidget> m_controlWindow;
    bool m_failed = false;
};

} // namespace lv
