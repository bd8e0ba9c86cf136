/*
 * Runs a hosted control from its stored state to its form in the host's window, and keeps lists of
 * entries in text files. load() must succeed, if only with an empty state, before
 * activateInPlace() builds the form. Properties live in a map that applyProperties() copies to the
 * form, so they can be set before the form exists. Focus changes and the form's own events are
 * passed to the site through fire().
 */
#include "PellaControl.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QSaveFile>
#include <QStandardPaths>

namespace pella {

PellaControl::PellaControl(const QString& className, const QSize& designSize)
    : m_className(className), m_size(designSize)
{
    // The signal covers the whole application, so the handler works out whether focus entered or
    // left this form. m_active keeps moves between the form's own children from firing Activate
    // again.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (!m_form)
            return;
        const bool wasIn = old && m_form->isAncestorOf(old);
        const bool isIn = now && (now == m_form || m_form->isAncestorOf(now));
        if (isIn && !m_active) {
            m_active = true;
            fire(lv::HostedEvent::Activate);
        } else if (wasIn && !isIn && m_active) {
            m_active = false;
            fire(lv::HostedEvent::Deactivate);
        }
    });
}

PellaControl::~PellaControl()
{
    // Destroy is fired while the form still exists. If the form's parent has already deleted it,
    // the QPointer is null and both steps are skipped.
    if (m_form) {
        fire(lv::HostedEvent::Destroy);
        delete m_form.data();
    }
}

quint32 PellaControl::miscStatus() const
{
    return lv::MiscStatusRecomposeOnResize | lv::MiscStatusActivateWhenVisible | lv::MiscStatusSetClientSiteFirst;
}

// Returns the size in force, which may not be the one offered. 120 by 90 is accepted; 100 by 300
// is refused whole, because one side is too small.
QSize PellaControl::setExtent(const QSize& offered)
{
    // Too small a form would hide its own controls: the control keeps its size.
    if (offered.width() >= minimumExtent().width() && offered.height() >= minimumExtent().height())
        m_size = offered;
    if (m_form)
        m_form->resize(m_size);
    return m_size;
}

bool PellaControl::load(const QByteArray& state, QString* error)
{
    if (state.isEmpty()) {
        m_loaded = true;
        return true;
    }
    Component c;
    // Parsing and the class check come before any member changes, so a failed load leaves the
    // earlier properties in place.
    if (!readComponent(state, &c, error))
        return false;
    if (c.className != m_className) {
        if (error)
            *error = QStringLiteral("The stored state belongs to %1, not to %2").arg(c.className, m_className);
        return false;
    }
    for (const Property& p : c.properties)
        m_properties.insert(p.name, p.value);
    // A missing OnKeyDown gives an empty name, which leaves the handler unbound.
    m_keyDownBound = c.value(QStringLiteral("OnKeyDown")).value<Ident>().name == QLatin1String("FormKeyDown");
    m_loaded = true;
    if (m_form)
        applyProperties();
    return true;
}

QWidget* PellaControl::activateInPlace(QWidget* site, const QRect& bounds, QString* error)
{
    if (!m_loaded) {
        if (error)
            *error = QStringLiteral("The control has no state");
        return nullptr;
    }
    if (!m_form) {
        m_form = new QWidget(site);
        // Drops the first letter of the class name: "TPellaversoX" becomes "PellaversoX".
        m_form->setObjectName(m_className.mid(1));
        m_form->setAutoFillBackground(true);
        m_form->installEventFilter(this);
        // The order matters: the contents exist before the properties are applied, and Create is
        // fired once both are done.
        buildContents(m_form);
        applyProperties();
        fire(lv::HostedEvent::Create);
    } else if (m_form->parentWidget() != site) {
        // The form moves with its contents, so nothing is rebuilt and Create is not fired again.
        m_form->setParent(site);
    }
    m_form->setGeometry(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    return m_form;
}

void PellaControl::applyProperties()
{
    if (!m_form)
        return;
    m_form->setWindowTitle(m_properties.value(QStringLiteral("Caption")).toString());
    QPalette pal = m_form->palette();
    const QString color = m_properties.value(QStringLiteral("Color")).value<Ident>().name;
    // A missing colour counts as clBtnFace; names other than the two tested leave the palette as
    // it is.
    if (color == QLatin1String("clBtnFace") || color.isEmpty())
        pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    else if (color == QLatin1String("clWindow"))
        pal.setColor(QPalette::Window, pal.color(QPalette::Base));
    m_form->setPalette(pal);
    QFont font = m_form->font();
    const QString family = m_properties.value(QStringLiteral("Font.Name")).toString();
    if (!family.isEmpty())
        font.setFamily(family);
    const qint64 height = m_properties.value(QStringLiteral("Font.Height")).toLongLong();
    // A negative height is a size in pixels, so -11 gives 11 pixels. Zero and positive values
    // leave the size alone.
    if (height < 0)
        font.setPixelSize(int(-height));
    m_form->setFont(font);
    // -1 lets Qt choose the duration from the text's length; 1 takes the tip away after a
    // millisecond.
    if (m_properties.contains(QStringLiteral("ShowHint")))
        m_form->setToolTipDuration(m_properties.value(QStringLiteral("ShowHint")).toBool() ? -1 : 1);
}

// Width and Height come from the current size, not the map. Identifiers are returned as plain
// strings, so callers need not know the Ident type.
QVariant PellaControl::property(const QString& name) const
{
    if (name == QLatin1String("Width"))
        return m_size.width();
    if (name == QLatin1String("Height"))
        return m_size.height();
    const QVariant v = m_properties.value(name);
    if (v.metaType() == QMetaType::fromType<Ident>())
        return v.value<Ident>().name;
    return v;
}

bool PellaControl::setProperty(const QString& name, const QVariant& value)
{
    if (name == QLatin1String("Width") || name == QLatin1String("Height")) {
        QSize s = m_size;
        (name == QLatin1String("Width") ? s.rwidth() : s.rheight()) = value.toInt();
        // setExtent returns the old size when it refuses, so the comparison reports whether the
        // new one was taken.
        return setExtent(s) == s;
    }
    // applyProperties reads the colour as an Ident; stored as a plain string it would come out
    // empty and count as clBtnFace.
    if (name == QLatin1String("Color"))
        m_properties.insert(name, QVariant::fromValue(Ident{value.toString()}));
    else
        m_properties.insert(name, value);
    applyProperties();
    return true;
}

void PellaControl::fire(lv::HostedEvent event, QVariantList arguments)
{
    if (m_site)
        m_site->controlEvent(event, arguments);
}

// Watches the form itself, not its children. Events are reported before the form handles them and
// are not consumed here.
bool PellaControl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_form) {
        switch (event->type()) {
        case QEvent::MouseButtonRelease:
            fire(lv::HostedEvent::Click);
            break;
        case QEvent::MouseButtonDblClick:
            fire(lv::HostedEvent::DblClick);
            break;
        case QEvent::Paint:
            fire(lv::HostedEvent::Paint);
            break;
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (m_keyDownBound)
                FormKeyDown(key);
            // Keys such as the arrows carry no text and fire no KeyPress; of a longer text only
            // the first character is sent.
            if (!key->text().isEmpty()) {
                QVariantList args{QVariant::fromValue(key->text().at(0))};
                fire(lv::HostedEvent::KeyPress, args);
            }
            break;
        }
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

EntryStore::EntryStore(const QString& fileName)
{
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Pella");
    // Set before the file is opened, so a list whose file does not exist yet starts empty and can
    // still be saved.
    m_path = QDir(folder).filePath(fileName);
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
        // Empty fields within a line are kept, so the later fields hold their positions.
        if (!line.isEmpty())
            m_entries.append(line.split(QLatin1Char('\t')));
    }
}

bool EntryStore::save(QString* error) const
{
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // QSaveFile writes to a temporary file and replaces the old one at commit, so a failure before
    // that leaves the old list intact.
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    for (const QStringList& entry : m_entries) {
        QStringList clean;
        // The field is a copy because replace() changes it in place. A tab or line break inside it
        // would split the entry on the next read, so each becomes a space.
        for (QString field : entry)
            clean.append(
                field.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        f.write(clean.join(QLatin1Char('\t')).toUtf8() + '\n');
    }
    // Also reports errors from the writes above, whose results are not tested one by one.
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

} // namespace pella

namespace pella {

// Blocks until the user closes the box, then returns false. A null parent is allowed and leaves
// the title empty.
bool EntryStore::saveOrReport(QWidget* parent) const
{
    QString error;
    if (save(&error))
        return true;
    QMessageBox box(QMessageBox::Warning, parent ? parent->window()->windowTitle() : QString(),
                    QStringLiteral("Liste kaydedilemedi: %1\n%2").arg(m_path, error), QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("PellaSaveFailure"));
    box.exec();
    return false;
}

} // namespace pella
