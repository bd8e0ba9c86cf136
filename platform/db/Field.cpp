/*
 * Gives typed access to one column of a data set. A field holds no value itself: reads and writes
 * go by its index to the data set, and the text and integer accessors convert on top of value()
 * and setValue(). A negative index stands for a column that was not found, and the error comes
 * when the value is read or written, not at construction.
 */
#include "db/Field.h"

#include "db/DataSet.h"
#include "os/Exception.h"

namespace lv {

Field::Field(DataSet* dataSet, int index, QString name, FieldType type, int size, bool readOnly)
    : m_dataSet(dataSet), m_index(index), m_name(std::move(name)), m_type(type), m_size(size), m_readOnly(readOnly)
{
}

QVariant Field::value() const
{
    if (m_index < 0)
        m_dataSet->databaseError(QStringLiteral("Field '%1' not found").arg(m_name));
    return m_dataSet->fieldValue(m_index);
}

void Field::setValue(const QVariant& value)
{
    if (m_index < 0)
        m_dataSet->databaseError(QStringLiteral("Field '%1' not found").arg(m_name));
    m_dataSet->setFieldValue(m_index, value);
}

bool Field::isNull() const
{
    return value().isNull();
}

QString Field::asString() const
{
    const QVariant v = value();
    if (!v.isValid() || v.isNull())
        return QString();
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());
    return v.toString();
}

void Field::setAsString(const QString& text)
{
    switch (m_type) {
    case FieldType::Integer:
    case FieldType::AutoInc: {
        // Empty text clears the number to null, while other text must parse whole after trimming:
        // " 42 " stores 42, "4x" throws, and so does a lone space.
        if (text.isEmpty()) {
            setValue(QVariant());
            return;
        }
        bool ok = false;
        const qint64 v = text.trimmed().toLongLong(&ok);
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
        setValue(v);
        return;
    }
    case FieldType::Float: {
        if (text.isEmpty()) {
            setValue(QVariant());
            return;
        }
        bool ok = false;
        const double v = text.trimmed().toDouble(&ok);
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
        setValue(v);
        return;
    }
    case FieldType::Blob:
        // Stored as UTF-8 bytes, which asString() decodes the same way.
        setValue(text.isEmpty() ? QVariant() : QVariant(text.toUtf8()));
        return;
    default:
        // An empty text is stored as no value, as the original tables did.
        setValue(text.isEmpty() ? QVariant() : QVariant(text));
    }
}

qint64 Field::asInteger() const
{
    // Null reads as 0 here; isNull() tells it from a stored zero.
    return value().toLongLong();
}

void Field::setAsInteger(qint64 v)
{
    setValue(v);
}

} // namespace lv
