/*
 * Joins one data set to the controls that show it, with pointers kept at both ends: a link knows
 * its source and the source lists its links, while the source attaches itself to the data set. A
 * link or source that is destroyed takes itself off the other side's record, so no pointer to it
 * is left there.
 */
#include "db/DataSource.h"

#include <algorithm>

namespace lv {

DataLink::~DataLink()
{
    // The derived control is already gone here, so an activeChanged call from inside reaches only
    // the empty base hook.
    setDataSource(nullptr);
}

void DataLink::setDataSource(DataSource* source)
{
    if (m_dataSource == source)
        return;
    if (m_dataSource)
        m_dataSource->removeLink(this);
    m_dataSource = source;
    if (m_dataSource)
        m_dataSource->addLink(this);
    activeChanged();
}

DataSet* DataLink::dataSet() const
{
    return m_dataSource ? m_dataSource->dataSet() : nullptr;
}

bool DataLink::active() const
{
    DataSet* ds = dataSet();
    return ds && ds->active();
}

bool DataLink::editing() const
{
    DataSet* ds = dataSet();
    return ds && ds->isEditing();
}

bool DataLink::edit()
{
    if (m_dataSource)
        m_dataSource->edit();
    return editing();
}

DataSource::DataSource(QObject* parent) : QObject(parent) {}

DataSource::~DataSource()
{
    if (m_dataSet)
        m_dataSet->detachSource(this);
    const auto links = m_links;
    for (DataLink* l : links)
        l->m_dataSource = nullptr;
}

void DataSource::setDataSet(DataSet* dataSet)
{
    if (m_dataSet == dataSet)
        return;
    if (m_dataSet)
        m_dataSet->detachSource(this);
    m_dataSet = dataSet;
    if (m_dataSet)
        m_dataSet->attachSource(this);
    // A copy is walked, because a hook may remove its link and so change m_links during the loop.
    const auto links = m_links;
    for (DataLink* l : links)
        l->activeChanged();
    Q_EMIT stateChanged();
    Q_EMIT dataChanged(nullptr);
}

DataSetState DataSource::state() const
{
    return m_dataSet ? m_dataSet->state() : DataSetState::Inactive;
}

void DataSource::edit()
{
    if (m_autoEdit && m_dataSet && m_dataSet->state() == DataSetState::Browse)
        m_dataSet->edit();
}

void DataSource::addLink(DataLink* link)
{
    if (std::find(m_links.begin(), m_links.end(), link) == m_links.end())
        m_links.push_back(link);
}

void DataSource::removeLink(DataLink* link)
{
    m_links.erase(std::remove(m_links.begin(), m_links.end(), link), m_links.end());
}

} // namespace lv
