/*
 * Hosts a separately built control inside an ordinary widget. Construction finds the module for
 * the class identifier, checks it and creates the control, then connects it to a site that turns
 * the control's events into the host's signals. The stored state is loaded and the control's
 * window created only at the first show, so state has to be set before then to take effect. Size
 * changes are offers that the control may alter, and the host follows whatever the control keeps.
 */
#include "OleControl.h"

#include "com/ComponentRegistry.h"
#include "os/Exception.h"
#include "ui/KeyPreview.h"
#include "ui/PageControl.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>

#include <map>
#include <memory>

namespace lv {

namespace {

const QString classNotRegistered = QStringLiteral("Class not registered");
const QString classNotAvailable = QStringLiteral("ClassFactory cannot supply requested class");

// Modules stay loaded until the program ends, as in-process servers do: a
// loader that is deleted leaves its module loaded, so the loaders go with the
// program's other statics.
QPluginLoader* loaderFor(const QString& module)
{
    static std::map<QString, std::unique_ptr<QPluginLoader>> loaders;
    // A path seen for the first time gets an empty slot here, filled just below. Entries are never
    // erased, so the returned pointer stays good for later calls with the same path.
    std::unique_ptr<QPluginLoader>& loader = loaders[module];
    if (!loader)
        loader = std::make_unique<QPluginLoader>(module);
    return loader.get();
}

bool servesClass(const QJsonObject& metaData, const QUuid& classId)
{
    // Qt wraps a plugin's own JSON under the "MetaData" key, so the class list sits one level
    // down.
    const QJsonArray classes =
        metaData.value(QLatin1String("MetaData")).toObject().value(QLatin1String("classes")).toArray();
    for (const auto& entry : classes) {
        if (QUuid::fromString(entry.toObject().value(QLatin1String("classId")).toString()) == classId)
            return true;
    }
    return false;
}

HostedControl* createFromRegistry(const QUuid& classId)
{
    const QString module = ComponentRegistry::instance().modulePath(classId);
    if (module.isEmpty())
        throw EOleSysError(classNotRegistered);
    if (!QFileInfo::exists(module))
        throw EOleSysError(QStringLiteral("The specified module could not be found"));
    QPluginLoader* loader = loaderFor(module);
    // A file that is no module of ours: the system's own text says why.
    if (loader->metaData().isEmpty() && !loader->load())
        throw EOleSysError(loader->errorString());
    // Plugin metadata can be read without loading the library, so a module that does not list the
    // class is refused before its root object is created.
    if (!servesClass(loader->metaData(), classId))
        throw EOleSysError(classNotAvailable);
    QObject* root = loader->instance();
    if (!root)
        throw EOleSysError(loader->errorString());
    // The cast matches the interface identifier string, so a plugin that declares another
    // identifier gives null here.
    auto* factory = qobject_cast<HostedControlFactory*>(root);
    if (!factory)
        throw EOleSysError(QStringLiteral("No such interface supported"));
    HostedControl* control = factory->createControl(classId);
    if (!control)
        throw EOleSysError(classNotAvailable);
    return control;
}

} // namespace

// Turns the control's events into signals of the host. It keeps a plain pointer to the host, which
// owns it.
class OleControl::Site : public HostedControlSite
{
public:
    explicit Site(OleControl* host) : m_host(host) {}

    void controlEvent(HostedEvent event, QVariantList& arguments) override
    {
        switch (event) {
        case HostedEvent::Activate:
            Q_EMIT m_host->OnActivate();
            break;
        case HostedEvent::Click:
            Q_EMIT m_host->OnClick();
            break;
        case HostedEvent::Create:
            Q_EMIT m_host->OnCreate();
            break;
        case HostedEvent::DblClick:
            Q_EMIT m_host->OnDblClick();
            break;
        case HostedEvent::Destroy:
            Q_EMIT m_host->OnDestroy();
            break;
        case HostedEvent::Deactivate:
            Q_EMIT m_host->OnDeactivate();
            break;
        case HostedEvent::KeyPress: {
            QChar key = arguments.value(0).toChar();
            Q_EMIT m_host->OnKeyPress(key);
            // The control may send no argument; value(0) then gave a null character, and a slot is
            // added so that the key left by the handlers can be written back.
            if (arguments.isEmpty())
                arguments.append(QVariant());
            arguments[0] = QVariant::fromValue(key);
            break;
        }
        case HostedEvent::Paint:
            Q_EMIT m_host->OnPaint();
            break;
        }
    }

private:
    OleControl* m_host;
};

OleControl::OleControl(const QUuid& classId, QWidget* parent)
    : QWidget(parent), m_classId(classId), m_site(std::make_unique<Site>(this))
{
    // The control's window is a window of its own: the keys typed in it are
    // its own, never previewed by the window that hosts it.
    setProperty(ownKeysProperty, true);
    // Throws when the class cannot be created, and then the whole construction fails. From here on
    // the host owns the control through a plain pointer.
    m_control = createFromRegistry(classId);
    m_miscStatus = m_control->miscStatus();
    // The site is connected before the size is asked for and long before activation, so events
    // raised from then on reach the host.
    m_control->setSite(m_site.get());
    const QSize natural = m_control->extent();
    if (natural.isValid())
        resize(natural);
}

OleControl::~OleControl()
{
    if (m_control) {
        // The control's window is the control's; it goes before the host's children.
        delete m_control;
        m_control = nullptr;
    }
}

void OleControl::setLeft(int left)
{
    move(left, y());
}

void OleControl::setTop(int top)
{
    move(x(), top);
}

void OleControl::setWidth(int width)
{
    offerSize(QSize(width, height()));
}

void OleControl::setHeight(int height)
{
    offerSize(QSize(width(), height));
}

void OleControl::offerSize(const QSize& size)
{
    // The answer counts, not the offer: if 200x50 is offered and the control keeps 120x50, the
    // host becomes 120x50. An invalid answer falls back to the control's current extent.
    const QSize kept = m_control->setExtent(size);
    resize(kept.isValid() ? kept : m_control->extent());
    if (m_controlWindow)
        m_controlWindow->setGeometry(rect());
}

QString OleControl::controlDataText() const
{
    return QString::fromLatin1(m_controlData.toHex().toUpper());
}

void OleControl::setControlDataText(const QString& hex)
{
    // White space is dropped, so text broken over several lines is accepted: "4a 0F" is stored as
    // two bytes and reads back as "4A0F".
    QByteArray digits;
    digits.reserve(hex.size());
    for (QChar c : hex) {
        if (!c.isSpace())
            digits.append(char(c.toLatin1()));
    }
    m_controlData = QByteArray::fromHex(digits);
}

QVariant OleControl::controlProperty(const QString& name) const
{
    return m_control->property(name);
}

void OleControl::setControlProperty(const QString& name, const QVariant& value)
{
    if (!m_control->setProperty(name, value))
        throw EOleError(QStringLiteral("Could not set property %1").arg(name));
}

void OleControl::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Activation is tried once: later shows find either the window or the failure mark, so a
    // control that failed is not tried again at each show.
    if (m_controlWindow || m_failed)
        return;
    try {
        activate();
    } catch (...) {
        m_failed = true;
        // An exception must not pass through Qt's event delivery, so it is captured and handed on
        // instead of being rethrown.
        deferFailure(std::current_exception());
    }
}

void OleControl::activate()
{
    QString error;
    if (!m_control->load(m_controlData, &error))
        throw EOleSysError(error.isEmpty() ? QStringLiteral("The control refused its stored state") : error);
    QWidget* window = m_control->activateInPlace(this, rect(), &error);
    // The window must be a direct child of this widget, because its geometry is set in this
    // widget's coordinates. m_controlWindow is set only after this check, so resizing never
    // touches a rejected window.
    if (!window || window->parentWidget() != this)
        throw EOleError(QStringLiteral("OLE control activation failed"));
    m_controlWindow = window;
    // Qt does not show a child added to an already visible parent by itself.
    window->show();
}

} // namespace lv
