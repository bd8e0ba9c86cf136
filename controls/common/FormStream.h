#pragma once

// The controls' stored state: a form in the component-stream format. The block
// starts with "TPF0", then the component (class name, name, properties, child
// components). Short strings carry a length byte; each property is its name and
// a tagged value; an empty name ends a list.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace pella {

enum class ValueType : quint8 {
    Null = 0,
    List = 1,
    Int8 = 2,
    Int16 = 3,
    Int32 = 4,
    Extended = 5,
    String = 6,
    Ident = 7,
    False = 8,
    True = 9,
    Binary = 10,
    Set = 11,
    LString = 12,
    Nil = 13,
    Collection = 14,
    Single = 15,
    Currency = 16,
    Date = 17,
    WString = 18,
    Int64 = 19,
    Utf8String = 20,
};

// An identifier value (bsNone, clBtnFace), kept apart from strings.
struct Ident
{
    QString name;
    bool operator==(const Ident&) const = default;
};

struct Property
{
    QString name;
    QVariant value; // qint64, QString, Ident, bool, QStringList (sets), QByteArray, double, QVariantList
};

struct Component
{
    QString className;
    QString name;
    QList<Property> properties;
    QList<Component> children;

    QVariant value(const QString& propertyName) const;
};

// Reads a stored block. Returns false, with a reason, for anything that is not
// a well-formed stream; never reads outside the block, and bounds nesting.
bool readComponent(const QByteArray& block, Component* component, QString* error);

// Writes a component; the values are those readComponent gives back.
QByteArray writeComponent(const Component& component);

} // namespace pella

Q_DECLARE_METATYPE(pella::Ident)
