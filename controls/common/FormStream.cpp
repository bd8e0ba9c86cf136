/*
 * Turns a tagged binary block into a tree of components and back. Reading starts with the
 * four-byte signature; readComponentBody then calls itself for children and readValue for property
 * values, all sharing one Reader that holds the position and the first error. Lists have no count:
 * a loop peeks for a zero byte, stops there and then consumes it. Writing walks the tree in the
 * same order, with the tag chosen from the type held in the variant. A change to the layout on one
 * side therefore needs the matching change on the other.
 */
#include "FormStream.h"

#include <QtEndian>

#include <cmath>
#include <cstring>

namespace pella {

namespace {

// Components and values count against the same limit, because a property value starts one level
// below its component. Depths 0 to 32 are accepted; 33 fails, which keeps the recursion from using
// up the stack.
const int maxDepth = 32;
const char signature[4] = {'T', 'P', 'F', '0'};

// A cursor over the block with a lasting error. After a failure take() refuses further reads,
// which then give zero or empty values, but peek() still shows the byte at the position; loops
// must therefore test failed() as well.
class Reader
{
public:
    explicit Reader(const QByteArray& data) : m_data(data) {}

    bool failed() const { return !m_error.isEmpty(); }
    QString error() const { return m_error; }
    bool atEnd() const { return m_pos >= m_data.size(); }

    // The first reason is kept, since later failures merely follow from it.
    void fail(const QString& reason)
    {
        if (m_error.isEmpty())
            m_error = reason;
    }

    bool take(qsizetype n, const char** bytes)
    {
        // The length is compared with what remains instead of being added to the position, so a
        // huge length cannot overflow the sum. With 10 bytes and position 8, a request for 4 fails
        // because 4 > 2. Negative lengths from the stream are refused here too.
        if (failed() || n < 0 || n > m_data.size() - m_pos) {
            fail(QStringLiteral("The stored state ends early"));
            return false;
        }
        *bytes = m_data.constData() + m_pos;
        m_pos += n;
        return true;
    }

    quint8 byte()
    {
        const char* p = nullptr;
        return take(1, &p) ? quint8(*p) : 0;
    }

    // The end of the data looks like the zero that ends a list. A loop over a cut-off list thus
    // stops, and the byte() after it records the error.
    quint8 peek() const { return atEnd() ? 0 : quint8(m_data.at(m_pos)); }

    template <class T> T number()
    {
        const char* p = nullptr;
        if (!take(sizeof(T), &p))
            return T();
        return qFromLittleEndian<T>(p);
    }

    QByteArray bytes(qsizetype n)
    {
        const char* p = nullptr;
        return take(n, &p) ? QByteArray(p, n) : QByteArray();
    }

    // Names and short strings are 8-bit text of the writer's code page; the
    // names we read are ASCII.
    QString shortString() { return QString::fromLatin1(bytes(byte())); }

private:
    // A reference, not a copy: the array must outlive the Reader.
    const QByteArray& m_data;
    qsizetype m_pos = 0;
    QString m_error;
};

QVariant readValue(Reader& r, int depth);

QVariant readList(Reader& r, int depth)
{
    QVariantList items;
    while (!r.failed() && r.peek() != 0)
        items.append(readValue(r, depth + 1));
    // Consumes the end mark that the loop only peeked at; left in place, it would end the
    // enclosing list too.
    r.byte();
    return items;
}

// Reads one tag byte and then the payload that the tag calls for. Integers of all widths come back
// as qint64, so callers need not know the stored width.
QVariant readValue(Reader& r, int depth)
{
    if (depth > maxDepth) {
        r.fail(QStringLiteral("The stored state nests too deeply"));
        return {};
    }
    const auto type = ValueType(r.byte());
    switch (type) {
    case ValueType::Null:
    case ValueType::Nil:
        return {};
    case ValueType::List:
        return readList(r, depth);
    case ValueType::Int8:
        return qint64(r.number<qint8>());
    case ValueType::Int16:
        return qint64(r.number<qint16>());
    case ValueType::Int32:
        return qint64(r.number<qint32>());
    case ValueType::Int64:
        return qint64(r.number<qint64>());
    case ValueType::Extended: {
        // 80-bit extended: 64-bit mantissa with explicit integer bit, 15-bit exponent.
        const QByteArray b = r.bytes(10);
        if (b.size() != 10)
            return {};
        const quint64 mantissa = qFromLittleEndian<quint64>(b.constData());
        const quint16 se = qFromLittleEndian<quint16>(b.constData() + 8);
        const int exponent = int(se & 0x7FFF);
        double v = 0.0;
        // The mantissa is a 64-bit integer, hence the extra 63 besides the bias of 16383. For 2.5
        // the exponent field is 16384 and the mantissa 1.25 * 2^63, so the scale is 2^-62 and the
        // result 1.25 * 2 = 2.5. Converting the mantissa to double rounds it to 53 bits.
        if (exponent != 0 || mantissa != 0)
            v = std::ldexp(double(mantissa), exponent - 16383 - 63);
        return (se & 0x8000) ? -v : v;
    }
    case ValueType::Single: {
        // The bits are read as an integer first, so the byte order is settled before they are
        // copied into the float.
        const quint32 bits = r.number<quint32>();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return double(f);
    }
    case ValueType::Currency:
        // Stored as a count of ten-thousandths: 12500 gives 1.25.
        return double(r.number<qint64>()) / 10000.0;
    // The number is passed on as a plain double, without conversion to a date type.
    case ValueType::Date: {
        const quint64 bits = r.number<quint64>();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
    case ValueType::String:
        return r.shortString();
    case ValueType::Ident:
        return QVariant::fromValue(Ident{r.shortString()});
    case ValueType::False:
        return false;
    case ValueType::True:
        return true;
    case ValueType::LString: {
        const qint32 n = r.number<qint32>();
        return QString::fromLatin1(r.bytes(n));
    }
    case ValueType::Utf8String: {
        const qint32 n = r.number<qint32>();
        return QString::fromUtf8(r.bytes(n));
    }
    case ValueType::WString: {
        const qint32 n = r.number<qint32>();
        // The count is in 16-bit units, not bytes, and is limited to 16777216 units before it is
        // doubled.
        if (n < 0 || n > (1 << 24)) {
            r.fail(QStringLiteral("The stored state ends early"));
            return {};
        }
        const QByteArray b = r.bytes(qsizetype(n) * 2);
        QString s;
        for (qsizetype i = 0; i + 1 < b.size(); i += 2)
            s.append(QChar(qFromLittleEndian<quint16>(b.constData() + i)));
        return s;
    }
    case ValueType::Binary: {
        const qint32 n = r.number<qint32>();
        return r.bytes(n);
    }
    case ValueType::Set: {
        QStringList members;
        while (!r.failed()) {
            const QString m = r.shortString();
            // An empty name is the end mark; a failed read also gives one, so the loop ends either
            // way.
            if (m.isEmpty())
                break;
            members.append(m);
        }
        return members;
    }
    case ValueType::Collection: {
        QVariantList items;
        while (!r.failed() && r.peek() != 0) {
            // An item may carry its index; then its property list.
            QVariantMap item;
            // The tag decides whether an index precedes the item. The bytes 2, 0, 1 are an Int8
            // tag, index 0 and the List tag that opens the properties; an item without an index
            // starts at the List tag.
            const quint8 next = r.peek();
            if (next == quint8(ValueType::Int8) || next == quint8(ValueType::Int16) || next == quint8(ValueType::Int32))
                item.insert(QStringLiteral("@index"), readValue(r, depth + 1));
            if (r.byte() != quint8(ValueType::List)) {
                r.fail(QStringLiteral("The stored state holds a broken collection"));
                return {};
            }
            while (!r.failed() && r.peek() != 0) {
                const QString name = r.shortString();
                item.insert(name, readValue(r, depth + 1));
            }
            // This zero ends the item's properties; the one read after the outer loop ends the
            // collection.
            r.byte();
            items.append(item);
        }
        r.byte();
        return items;
    }
    }
    // Reached by tags without a case above, such as 21. Their length is unknown, so reading cannot
    // go on.
    r.fail(QStringLiteral("The stored state holds an unknown value"));
    return {};
}

// Reads flags, class name, name, properties and children, in that order. On failure the component
// may be partly filled, so the caller must discard it.
bool readComponentBody(Reader& r, Component* c, int depth)
{
    if (depth > maxDepth) {
        r.fail(QStringLiteral("The stored state nests too deeply"));
        return false;
    }
    // A prefix byte 0xFn carries filer flags; the child-position flag adds an index.
    if ((r.peek() & 0xF0) == 0xF0) {
        const quint8 flags = r.byte() & 0x0F;
        // The index is read only to move past it; neither it nor the flags are kept.
        if (flags & 0x02)
            readValue(r, depth + 1);
    }
    c->className = r.shortString();
    c->name = r.shortString();
    if (c->className.isEmpty())
        r.fail(QStringLiteral("The stored state names no class"));
    while (!r.failed() && r.peek() != 0) {
        Property p;
        p.name = r.shortString();
        p.value = readValue(r, depth + 1);
        c->properties.append(p);
    }
    r.byte();
    // A child begins with a flags prefix or the length of its class name, both non-zero, so a zero
    // here can only end the list.
    while (!r.failed() && r.peek() != 0) {
        Component child;
        if (!readComponentBody(r, &child, depth + 1))
            return false;
        c->children.append(child);
    }
    r.byte();
    return !r.failed();
}

void writeShort(QByteArray& out, const QString& s)
{
    // The length has to fit in one byte, so longer text is cut to 255 characters, one byte each in
    // Latin-1.
    const QByteArray b = s.toLatin1().left(255);
    out.append(char(b.size()));
    out.append(b);
}

void writeValue(QByteArray& out, const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<Ident>()) {
        out.append(char(ValueType::Ident));
        writeShort(out, v.value<Ident>().name);
    } else if (v.typeId() == QMetaType::Bool) {
        out.append(char(v.toBool() ? ValueType::True : ValueType::False));
    } else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) {
        const qint64 n = v.toLongLong();
        char buf[8];
        // Takes the narrowest tag that holds the number: 127 goes out as Int8, 128 as Int16 and
        // 40000 as Int32.
        if (n >= -128 && n <= 127) {
            out.append(char(ValueType::Int8));
            out.append(char(qint8(n)));
        } else if (n >= -32768 && n <= 32767) {
            out.append(char(ValueType::Int16));
            qToLittleEndian<qint16>(qint16(n), buf);
            out.append(buf, 2);
        } else if (n >= INT32_MIN && n <= INT32_MAX) {
            out.append(char(ValueType::Int32));
            qToLittleEndian<qint32>(qint32(n), buf);
            out.append(buf, 4);
        } else {
            out.append(char(ValueType::Int64));
            qToLittleEndian<qint64>(n, buf);
            out.append(buf, 8);
        }
    } else if (v.typeId() == QMetaType::QStringList) {
        out.append(char(ValueType::Set));
        // A zero length byte ends the set, so members must not be empty.
        for (const QString& m : v.toStringList())
            writeShort(out, m);
        out.append(char(0));
    } else if (v.typeId() == QMetaType::QByteArray) {
        const QByteArray b = v.toByteArray();
        char buf[4];
        out.append(char(ValueType::Binary));
        qToLittleEndian<qint32>(qint32(b.size()), buf);
        out.append(buf, 4);
        out.append(b);
    } else if (v.typeId() == QMetaType::QVariantList) {
        out.append(char(ValueType::List));
        for (const QVariant& item : v.toList())
            writeValue(out, item);
        out.append(char(0));
    } else if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString();
        const QByteArray b = s.toLatin1();
        char buf[4];
        // Converting there and back shows whether Latin-1 can hold the text. "Çevir" survives and
        // is written as a String of length 5; a text with "ş" does not and goes out as UTF-8.
        if (QString::fromLatin1(b) != s) {
            const QByteArray u = s.toUtf8();
            out.append(char(ValueType::Utf8String));
            qToLittleEndian<qint32>(qint32(u.size()), buf);
            out.append(buf, 4);
            out.append(u);
        } else if (b.size() <= 255) {
            out.append(char(ValueType::String));
            writeShort(out, s);
        } else {
            out.append(char(ValueType::LString));
            qToLittleEndian<qint32>(qint32(b.size()), buf);
            out.append(buf, 4);
            out.append(b);
        }
    } else {
        out.append(char(ValueType::Nil));
    }
}

// The two zero bytes are written even when there are no properties or children, as the reader
// expects both.
void writeBody(QByteArray& out, const Component& c)
{
    // A class name of 240 characters or more would read as a flags prefix:
    // an empty prefix goes first.
    if (c.className.toLatin1().left(255).size() >= 0xF0)
        out.append(char(0xF0));
    writeShort(out, c.className);
    writeShort(out, c.name);
    for (const Property& p : c.properties) {
        writeShort(out, p.name);
        writeValue(out, p.value);
    }
    out.append(char(0));
    for (const Component& child : c.children)
        writeBody(out, child);
    out.append(char(0));
}

} // namespace

// The first property that matches wins, ignoring case. An absent property gives an invalid
// variant, the same as a stored Nil.
QVariant Component::value(const QString& propertyName) const
{
    for (const Property& p : properties) {
        if (p.name.compare(propertyName, Qt::CaseInsensitive) == 0)
            return p.value;
    }
    return {};
}

bool readComponent(const QByteArray& block, Component* component, QString* error)
{
    // Filled apart from the caller's component, which is thus left untouched on failure. Both
    // output pointers may be null.
    Component result;
    if (block.size() < 4 || std::memcmp(block.constData(), signature, 4) != 0) {
        if (error)
            *error = QStringLiteral("The stored state is not a form stream");
        return false;
    }
    const QByteArray body = block.mid(4);
    Reader r(body);
    const bool ok = readComponentBody(r, &result, 0);
    if (!ok) {
        if (error)
            *error = r.error().isEmpty() ? QStringLiteral("The stored state is broken") : r.error();
        return false;
    }
    if (component)
        *component = result;
    return true;
}

QByteArray writeComponent(const Component& component)
{
    // The length is given because the signature array has no terminating zero.
    QByteArray out(signature, 4);
    writeBody(out, component);
    return out;
}

} // namespace pella
