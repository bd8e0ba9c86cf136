/*
 * Feeds a Qt item view from a data set without copying cells: values are read when a view asks,
 * while the column mapping and the row count are cached here. A change of fields, data set or open
 * state rebuilds both through a model reset, and single-row announcements become insert, remove or
 * change notifications. During the first two, row numbers are translated, because the data set has
 * already changed by then. A comparison of counts afterwards falls back to a reset.
 */
#include "DataSetModel.h"

#include "db/DataSet.h"
#include "db/Field.h"

namespace lv {

DataSetModel::DataSetModel(QObject* parent) : QAbstractTableModel(parent) {}

DataSetModel::~DataSetModel() = default;

void DataSetModel::setDataSet(DataSet* dataSet)
{
    if (m_dataSet == dataSet)
        return;
    if (m_dataSet)
        disconnect(m_dataSet, nullptr, this, nullptr);
    m_dataSet = dataSet;
    if (dataSet) {
        connect(dataSet, &DataSet::dataSetChanged, this, &DataSetModel::resetAll);
        connect(dataSet, &DataSet::activeChanged, this, &DataSetModel::resetAll);
        connect(dataSet, &DataSet::rowInserted, this, &DataSetModel::rowInsertedAt);
        connect(dataSet, &DataSet::rowRemoved, this, &DataSetModel::rowRemovedAt);
        connect(dataSet, &DataSet::rowChanged, this, &DataSetModel::rowChangedAt);
        connect(dataSet, &DataSet::currentRowChanged, this, &DataSetModel::currentChanged);
        // The count is checked first, so that listeners hear of the new current row only once the
        // model's rows agree with the data set.
        connect(dataSet, &DataSet::stateChanged, this, [this] {
            checkCount();
            Q_EMIT currentChanged(m_dataSet->currentDisplayRow());
        });
        connect(dataSet, &DataSet::fieldChanged, this, [this] { rowChangedAt(m_dataSet->currentDisplayRow()); });
        // QPointer is already null when destroyed is emitted, so this reset sees no data set and
        // drops to zero rows.
        connect(dataSet, &QObject::destroyed, this, [this] { resetAll(); });
    }
    resetAll();
}

void DataSetModel::setFieldNames(const QStringList& names)
{
    m_fieldNames = names;
    resetAll();
}

void DataSetModel::setTitles(const QStringList& titles)
{
    m_titles = titles;
    // With no columns the last section would be -1, which is no valid range.
    if (m_columnCount > 0)
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, m_columnCount - 1);
}

Field* DataSetModel::field(int column) const
{
    if (!m_dataSet || !m_dataSet->active() || column < 0 || column >= int(m_fieldIndex.size()))
        return nullptr;
    const int index = m_fieldIndex[column];
    return index < 0 ? nullptr : m_dataSet->field(index);
}

void DataSetModel::resetAll()
{
    // A counter rather than a flag, so a change nested inside another does not end the outer one
    // early.
    ++m_changing;
    beginResetModel();
    m_fieldIndex.clear();
    const bool open = m_dataSet && m_dataSet->active();
    if (m_fieldNames.isEmpty()) {
        if (open)
            for (int i = 0; i < m_dataSet->fieldCount(); ++i)
                m_fieldIndex.push_back(i);
    } else {
        for (const QString& name : m_fieldNames) {
            Field* f = open ? m_dataSet->findField(name) : nullptr;
            // An unknown name, or any name while the data set is closed, keeps its column with -1,
            // so later columns do not shift and its cells read empty.
            m_fieldIndex.push_back(f ? f->index() : -1);
        }
    }
    m_columnCount = int(m_fieldIndex.size());
    // No columns means no cells: a view must not see rows it cannot show.
    m_rowCount = open && m_columnCount > 0 ? m_dataSet->displayRowCount() : 0;
    endResetModel();
    --m_changing;
}

void DataSetModel::checkCount()
{
    // A safety net: should the data set ever change its rows without a row
    // announcement, start over rather than show rows that are not there.
    const bool open = m_dataSet && m_dataSet->active();
    const int expected = open && m_columnCount > 0 ? m_dataSet->displayRowCount() : 0;
    if (expected != m_rowCount)
        resetAll();
}

void DataSetModel::rowInsertedAt(int displayRow)
{
    if (m_columnCount == 0)
        return;
    // A row equal to the count is valid here, as it appends; anything beyond cannot be announced
    // to a view and forces a reset.
    if (displayRow < 0 || displayRow > m_rowCount) {
        resetAll();
        return;
    }
    ++m_changing;
    m_pendingRow = displayRow;
    m_pendingDelta = 1;
    beginInsertRows(QModelIndex(), displayRow, displayRow);
    // From here on the new count applies and rows map one to one again, so the translation must
    // end before endInsertRows lets views read.
    m_pendingRow = -1;
    ++m_rowCount;
    endInsertRows();
    --m_changing;
    checkCount();
}

void DataSetModel::rowRemovedAt(int displayRow)
{
    if (m_columnCount == 0)
        return;
    if (displayRow < 0 || displayRow >= m_rowCount) {
        resetAll();
        return;
    }
    ++m_changing;
    m_pendingRow = displayRow;
    m_pendingDelta = -1;
    beginRemoveRows(QModelIndex(), displayRow, displayRow);
    m_pendingRow = -1;
    --m_rowCount;
    endRemoveRows();
    --m_changing;
    // Catches a data set that lost more than the one announced row.
    checkCount();
}

void DataSetModel::rowChangedAt(int displayRow)
{
    checkCount();
    if (displayRow < 0 || displayRow >= m_rowCount || m_columnCount == 0)
        return;
    Q_EMIT dataChanged(index(displayRow, 0), index(displayRow, m_columnCount - 1));
}

// Maps a row as the view still knows it to the data set's present row. With an insertion pending
// at 2, row 1 stays 1 and row 2 reads from 3; with a removal pending at 2, row 3 reads from 2 and
// row 2 itself gives -1, since its data is gone.
int DataSetModel::liveRow(int row) const
{
    if (m_pendingRow < 0)
        return row;
    if (m_pendingDelta > 0)
        return row >= m_pendingRow ? row + 1 : row;
    if (row == m_pendingRow)
        return -1;
    return row > m_pendingRow ? row - 1 : row;
}

int DataSetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columnCount;
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rowCount || index.column() >= m_columnCount)
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    Field* f = field(index.column());
    const int row = liveRow(index.row());
    if (!f || row < 0)
        return {};
    // The field's own index is used, as model columns may be a subset of the fields or in another
    // order.
    const QVariant value = m_dataSet->displayValue(row, f->index());
    if (role == Qt::DisplayRole)
        return value.isNull() ? QString() : value.toString();
    return value;
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_columnCount)
        return {};
    // An empty or missing title falls back to the requested field name, then to the name of the
    // field itself.
    if (section < m_titles.size() && !m_titles.at(section).isEmpty())
        return m_titles.at(section);
    if (section < m_fieldNames.size())
        return m_fieldNames.at(section);
    if (Field* f = field(section))
        return f->name();
    return {};
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    Field* f = field(index.column());
    // Editable is judged per column, not per row; setData still refuses every row but the current
    // one in edit state.
    if (f && !f->readOnly() && f->dataType() != FieldType::AutoInc && m_dataSet->canModify())
        result |= Qt::ItemIsEditable;
    return result;
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !m_dataSet || !m_dataSet->isEditing())
        return false;
    if (index.row() != m_dataSet->currentDisplayRow())
        return false;
    Field* f = field(index.column());
    if (!f)
        return false;
    // No dataChanged is emitted here; the refresh relies on the fieldChanged connection made in
    // setDataSet.
    f->setAsString(value.toString());
    return true;
}

} // namespace lv
