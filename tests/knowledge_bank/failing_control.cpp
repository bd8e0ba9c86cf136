// A hosted control module for the tests: it serves the three classes but
// refuses its stored state, or never comes up in place, as
// LORVESSA_FAILING_CONTROL says ("state" or "activation").

#include "com/HostedControl.h"

#include <QObject>
#include <QWidget>

namespace {

class FailingControl : public lv::HostedControl
{
public:
    quint32 miscStatus() const override { return lv::MiscStatusActivateWhenVisible; }
    void setSite(lv::HostedControlSite*) override {}
    QSize extent() const override { return m_size; }
    QSize setExtent(const QSize& offered) override { return m_size = offered; }
    bool load(const QByteArray&, QString* error) override
    {
        if (qgetenv("LORVESSA_FAILING_CONTROL") != "state")
            return true;
        *error = QStringLiteral("Stream read error");
        return false;
    }
    QWidget* activateInPlace(QWidget*, const QRect&, QString*) override { return nullptr; }
    QVariant property(const QString&) const override { return {}; }
    bool setProperty(const QString&, const QVariant&) override { return false; }

private:
    QSize m_size{200, 100};
};

} // namespace

class FailingControlFactory : public QObject, public lv::HostedControlFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID LvHostedControlFactory_iid FILE "failing_control.json")
    Q_INTERFACES(lv::HostedControlFactory)

public:
    lv::HostedControl* createControl(const QUuid&) override { return new FailingControl; }
};

#include "failing_control.moc"
