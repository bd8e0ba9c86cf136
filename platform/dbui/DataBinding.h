#pragma once

#include <QString>

namespace lv {

class DataSource;

// Where a data-aware control keeps its binding: the data source it follows
// and, for one-field controls, the field it shows.
class DataBinding
{
public:
    DataSource* dataSource() const { return m_dataSource; }
    void setDataSource(DataSource* source) { m_dataSource = source; }
    QString dataField() const { return m_dataField; }
    void setDataField(const QString& field) { m_dataField = field; }

private:
    DataSource* m_dataSource = nullptr;
    QString m_dataField;
};

} // namespace lv
