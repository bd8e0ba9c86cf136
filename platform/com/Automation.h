#pragma once

#include <QFlags>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace lv {

class AutomationObject;

// A value passed to and from automation calls: empty, a boolean (the
// automation boolean: true is -1), a number, a text or an object.
class OleVariant
{
public:
    enum class Type { Empty, Boolean, Integer, Double, String, Dispatch };

    OleVariant() = default;
    static OleVariant fromBool(bool value);
    OleVariant(int value);
    OleVariant(double value);
    OleVariant(const QString& value);
    OleVariant(std::shared_ptr<AutomationObject> object);

    Type type() const { return m_type; }
    bool isEmpty() const { return m_type == Type::Empty; }
    // The automation boolean's own value: -1 for true, 0 for false.
    qint16 boolValue() const { return m_bool; }
    bool toBool() const;
    QVariant value() const { return m_value; }
    std::shared_ptr<AutomationObject> object() const { return m_object; }

private:
    Type m_type = Type::Empty;
    qint16 m_bool = 0;
    QVariant m_value;
    std::shared_ptr<AutomationObject> m_object;
};

// How a member is invoked; a call without arguments whose result is used may
// be either a method or a property read.
enum class DispatchKind : unsigned { Method = 0x1, PropertyGet = 0x2, PropertyPut = 0x4 };
Q_DECLARE_FLAGS(DispatchKinds, DispatchKind)
Q_DECLARE_OPERATORS_FOR_FLAGS(DispatchKinds)

// An automation object reached by late binding: a member is looked up by its
// name at the moment of the call, then invoked. Servers derive from it. A
// failure (an unknown name, an error of the server) is an EOleError.
class AutomationObject
{
public:
    virtual ~AutomationObject();

    // The member's identifier, or -1 when the object has no member of that
    // name. Names are matched without regard to case.
    virtual int memberId(const QString& name) const = 0;
    // Invokes a member. `wantResult` says whether the caller uses the result.
    virtual OleVariant invoke(int memberId, DispatchKinds kind, const QList<OleVariant>& arguments,
                              bool wantResult) = 0;
};

// A simple base for servers: members by name, each a function.
class DispatchTable : public AutomationObject
{
public:
    using Member = std::function<OleVariant(DispatchKinds kind, const QList<OleVariant>& arguments, bool wantResult)>;

    int memberId(const QString& name) const override;
    OleVariant invoke(int memberId, DispatchKinds kind, const QList<OleVariant>& arguments, bool wantResult) override;

protected:
    void addMember(const QString& name, Member member);

private:
    QHash<QString, int> m_ids; // by folded name
    QList<Member> m_members;
};

// The program's reference to an automation object: late-bound calls by name.
// The object is released when the last reference to it goes.
class OleObject
{
public:
    OleObject() = default;
    explicit OleObject(std::shared_ptr<AutomationObject> object) : m_object(std::move(object)) {}

    bool isNull() const { return !m_object; }
    AutomationObject* get() const { return m_object.get(); }

    // A method call: V.Name(arguments).
    OleVariant call(const QString& name, const QList<OleVariant>& arguments = {}, bool wantResult = false);
    // A use of V.Name whose result is kept: a method or a property read.
    OleObject getObject(const QString& name);
    OleVariant get(const QString& name);
    // V.Name := value.
    void set(const QString& name, const OleVariant& value);

    void release() { m_object.reset(); }

private:
    int lookUp(const QString& name) const;
    std::shared_ptr<AutomationObject> m_object;
};

// ProgID → server: what creating an automation object from its ProgID makes.
// ProgIDs are matched without regard to case.
class AutomationRegistry
{
public:
    // A server's factory makes a new object for every creation; it fails with
    // an EOleSysError when the server cannot be started.
    using Factory = std::function<std::shared_ptr<AutomationObject>()>;

    static AutomationRegistry& instance();

    void registerServer(const QString& progId, Factory factory);
    void unregisterServer(const QString& progId);
    bool isRegistered(const QString& progId) const;
    // Back to the servers of the installation (the office suite's).
    void reset();

    std::shared_ptr<AutomationObject> create(const QString& progId) const;

private:
    AutomationRegistry();
    QHash<QString, Factory> m_servers;
};

// CreateOleObject: the object for a ProgID, from the registry. An unknown
// ProgID is an EOleSysError "Invalid class string".
OleObject createOleObject(const QString& progId);

} // namespace lv
