/*
 * Requests one named table file as a live result; a new name closes the set first, so the file of
 * the old name does not stay open.
 */
#include "db/Table.h"

namespace lv {

Table::Table(QObject* parent) : DataSet(parent) {}

Table::~Table()
{
    close();
}

void Table::setTableName(const QString& name)
{
    if (name == m_tableName)
        return;
    close();
    m_tableName = name;
}

DataSet::OpenRequest Table::openRequest()
{
    if (m_tableName.isEmpty())
        databaseError(QStringLiteral("No table name given"));
    OpenRequest req;
    req.tableName = m_tableName;
    req.wantLive = true;
    req.readOnly = m_readOnly;
    return req;
}

} // namespace lv
