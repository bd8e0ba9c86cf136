#pragma once

#include <QString>
#include <QVariant>

namespace lv {

class DataSet;

enum class FieldType { String, Memo, Integer, AutoInc, Float, Blob };

// One column of a data set. It reads and writes the data set's current row
// (or the row that a grid is painting, see DataSet::DisplayRowScope).
class Field
{
public:
    Field(DataSet* dataSet, int index, QString name, FieldType type, int size, bool readOnly);

    DataSet* dataSet() const { return m_dataSet; }
    int index() const { return m_index; }
    const QString& name() const { return m_name; }
    const QString& fieldName() const { return m_name; }
    FieldType dataType() const { return m_type; }
    // Characters of a text field; the declared size of a memo; 0 otherwise.
    int size() const { return m_size; }
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isMemo() const { return m_type == FieldType::Memo || m_type == FieldType::Blob; }

    QVariant value() const;
    void setValue(const QVariant& value);
    bool isNull() const;
    void clear() { setValue(QVariant()); }

    QString asString() const;
    void setAsString(const QString& text);
    qint64 asInteger() const;
    void setAsInteger(qint64 value);
    QString displayText() const { return asString(); }

private:
    DataSet* m_dataSet;
    int m_index;
    QString m_name;
    FieldType m_type;
    int m_size;
    bool m_readOnly;
};

} // namespace lv
