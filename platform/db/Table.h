#pragma once

#include "db/DataSet.h"

namespace lv {

// One table file of the alias folder ("English.DB", or a bare name that takes
// the default extension .DB), in the order of its rows.
class Table : public DataSet
{
    Q_OBJECT
public:
    explicit Table(QObject* parent = nullptr);
    ~Table() override;

    QString tableName() const { return m_tableName; }
    void setTableName(const QString& name); // closes the table

    // Opens the file read-only even when it could be written.
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

protected:
    OpenRequest openRequest() override;

private:
    QString m_tableName;
    bool m_readOnly = false;
};

} // namespace lv
