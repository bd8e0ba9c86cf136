#pragma once

// The contract between the program and the separately built hosted control
// modules. A module is a Qt plugin whose root object implements
// lv::HostedControlFactory and whose metadata lists the class identifiers it
// serves ({"classes": [{"classId": "{...}", "name": "..."}]}). The header
// needs only Qt: a module links nothing of the program's.

#include <QRect>
#include <QSize>
#include <QString>
#include <QUuid>
#include <QVariant>
#include <QtPlugin>

class QWidget;

namespace lv {

// What a control tells its host.
enum class HostedEvent { Activate, Click, Create, DblClick, Destroy, Deactivate, KeyPress, Paint };

class HostedControlSite
{
public:
    virtual ~HostedControlSite() = default;
    // For KeyPress the one argument is the key (a QChar) and the host may change it.
    virtual void controlEvent(HostedEvent event, QVariantList& arguments) = 0;
};

// Status flags a control reports before it is activated.
enum HostedMiscStatus : quint32 {
    MiscStatusRecomposeOnResize = 0x1,
    MiscStatusActivateWhenVisible = 0x100,
    MiscStatusSetClientSiteFirst = 0x20000,
};

// One control. Everything runs on the program's one thread. Methods that can
// fail return false (or null) and put the control's own text into *error.
class HostedControl
{
public:
    virtual ~HostedControl() = default;

    virtual quint32 miscStatus() const = 0;
    virtual void setSite(HostedControlSite* site) = 0;

    // The size the control has by itself, and an offer of another one; the
    // control answers with the size it keeps (it may refuse the offer).
    virtual QSize extent() const = 0;
    virtual QSize setExtent(const QSize& offered) = 0;

    // The stored state, exactly as the host was given it; an empty block asks
    // for a new control.
    virtual bool load(const QByteArray& state, QString* error) = 0;

    // Shows the control in place: its window becomes a child of `site` at
    // `bounds` (site coordinates). Returns that window.
    virtual QWidget* activateInPlace(QWidget* site, const QRect& bounds, QString* error) = 0;

    // The control's own published properties, by name.
    virtual QVariant property(const QString& name) const = 0;
    virtual bool setProperty(const QString& name, const QVariant& value) = 0;
};

class HostedControlFactory
{
public:
    virtual ~HostedControlFactory() = default;
    // A new control of the class, or null when the module does not serve it.
    virtual HostedControl* createControl(const QUuid& classId) = 0;
};

} // namespace lv

#define LvHostedControlFactory_iid "org.lorvessa.HostedControlFactory/1.0"
Q_DECLARE_INTERFACE(lv::HostedControlFactory, LvHostedControlFactory_iid)
