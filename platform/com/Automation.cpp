/*
 * Gives late-bound calls their run-time machinery: a ProgID becomes an object through the
 * registry, and each use of that object goes from a name to a number to a stored function.
 * OleObject looks the name up afresh on every use, chooses the invocation kind, and passes both to
 * the object; DispatchTable answers from a hash of folded names and a list of functions. Arguments
 * and results travel as OleVariant, and failures travel as exceptions.
 */
#include "com/Automation.h"

#include "com/OfficeServers.h"
#include "os/Exception.h"

namespace lv {

OleVariant OleVariant::fromBool(bool value)
{
    OleVariant v;
    v.m_type = Type::Boolean;
    // The two stores differ on purpose: for true, boolValue() gives -1 while value() holds a plain
    // Qt true.
    v.m_bool = value ? -1 : 0;
    v.m_value = value;
    return v;
}

OleVariant::OleVariant(int value) : m_type(Type::Integer), m_value(value) {}

OleVariant::OleVariant(double value) : m_type(Type::Double), m_value(value) {}

OleVariant::OleVariant(const QString& value) : m_type(Type::String), m_value(value) {}

// A null pointer yields an Empty variant, so type Dispatch implies a non-null object. m_type is
// declared before m_object, so the pointer is tested before it is moved away.
OleVariant::OleVariant(std::shared_ptr<AutomationObject> object)
    : m_type(object ? Type::Dispatch : Type::Empty), m_object(std::move(object))
{
}

bool OleVariant::toBool() const
{
    switch (m_type) {
    case Type::Boolean:
        return m_bool != 0;
    case Type::Integer:
    case Type::Double:
        return m_value.toDouble() != 0;
    case Type::String: {
        const QString text = m_value.toString().trimmed();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        // Other text must be a number: "2.5" gives true, "0" gives false, and "yes" throws.
        bool ok = false;
        const double number = text.toDouble(&ok);
        if (!ok)
            throw EOleError(QStringLiteral("Type mismatch"));
        return number != 0;
    }
    case Type::Empty:
        return false;
    case Type::Dispatch:
        break;
    }
    throw EOleError(QStringLiteral("Type mismatch"));
}

AutomationObject::~AutomationObject() = default;

int DispatchTable::memberId(const QString& name) const
{
    return m_ids.value(name.toCaseFolded(), -1);
}

OleVariant DispatchTable::invoke(int memberId, DispatchKinds kind, const QList<OleVariant>& arguments, bool wantResult)
{
    if (memberId < 0 || memberId >= m_members.size())
        throw EOleError(QStringLiteral("Unknown name"));
    return m_members.at(memberId)(kind, arguments, wantResult);
}

void DispatchTable::addMember(const QString& name, Member member)
{
    // The identifier is the member's index in the list, taken before the append: the first member
    // gets 0. Adding a name again points it at the new function, and the identifiers already given
    // out stay valid.
    m_ids.insert(name.toCaseFolded(), int(m_members.size()));
    m_members << std::move(member);
}

int OleObject::lookUp(const QString& name) const
{
    if (!m_object)
        throw EOleError(QStringLiteral("Variant does not reference an automation object"));
    const int id = m_object->memberId(name);
    if (id < 0)
        throw EOleError(QStringLiteral("Method '%1' not supported by automation object").arg(name));
    return id;
}

OleVariant OleObject::call(const QString& name, const QList<OleVariant>& arguments, bool wantResult)
{
    const int id = lookUp(name);
    DispatchKinds kind = DispatchKind::Method;
    // Without arguments a call that wants its result is ambiguous, so both flags are set and the
    // member decides. With arguments, or with the result unused, it is a method only.
    if (wantResult && arguments.isEmpty())
        kind |= DispatchKind::PropertyGet;
    return m_object->invoke(id, kind, arguments, wantResult);
}

OleVariant OleObject::get(const QString& name)
{
    const int id = lookUp(name);
    return m_object->invoke(id, DispatchKind::Method | DispatchKind::PropertyGet, {}, true);
}

OleObject OleObject::getObject(const QString& name)
{
    const OleVariant result = get(name);
    if (result.type() != OleVariant::Type::Dispatch)
        throw EOleError(QStringLiteral("Variant does not reference an automation object"));
    return OleObject(result.object());
}

void OleObject::set(const QString& name, const OleVariant& value)
{
    const int id = lookUp(name);
    m_object->invoke(id, DispatchKind::PropertyPut, {value}, false);
}

AutomationRegistry& AutomationRegistry::instance()
{
    static AutomationRegistry registry;
    return registry;
}

AutomationRegistry::AutomationRegistry()
{
    reset();
}

void AutomationRegistry::registerServer(const QString& progId, Factory factory)
{
    m_servers.insert(progId.toCaseFolded(), std::move(factory));
}

void AutomationRegistry::unregisterServer(const QString& progId)
{
    m_servers.remove(progId.toCaseFolded());
}

bool AutomationRegistry::isRegistered(const QString& progId) const
{
    return m_servers.contains(progId.toCaseFolded());
}

void AutomationRegistry::reset()
{
    m_servers.clear();
    // The constructor comes through here while instance() is still building its static, so the
    // registry is passed by reference; calling instance() from there would re-enter that
    // initialisation.
    registerOfficeServers(*this);
}

std::shared_ptr<AutomationObject> AutomationRegistry::create(const QString& progId) const
{
    const auto it = m_servers.constFind(progId.toCaseFolded());
    // An empty factory counts as unknown here, although isRegistered() reports its ProgID as
    // present.
    if (it == m_servers.constEnd() || !it.value())
        throw EOleSysError(QStringLiteral("Invalid class string"));
    std::shared_ptr<AutomationObject> object = it.value()();
    if (!object)
        throw EOleSysError(QStringLiteral("Server execution failed"));
    return object;
}

OleObject createOleObject(const QString& progId)
{
    return OleObject(AutomationRegistry::instance().create(progId));
}

} // namespace lv
