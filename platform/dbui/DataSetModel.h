#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>

#include <vector>

namespace lv {

class DataSet;
class Field;

// An item model over a data set's display rows (the row being inserted
// included), one model column per named field. It reads the data set live and
// turns the data set's announcements into row notifications; it keeps its own
// row count so that a view never sees rows the notifications did not announce.
class DataSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DataSetModel(QObject* parent = nullptr);
    ~DataSetModel() override;

    DataSet* dataSet() const { return m_dataSet; }
    void setDataSet(DataSet* dataSet);

    // The fields shown, by name; empty shows every field of the data set.
    QStringList fieldNames() const { return m_fieldNames; }
    void setFieldNames(const QStringList& names);
    void setTitles(const QStringList& titles);

    // True while the model tells its views of a change: a current index that a
    // view moves meanwhile follows the rows, not the user.
    bool isChanging() const { return m_changing > 0; }

    // The field of a model column, or nullptr (closed data set, unknown field).
    Field* field(int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Writes a cell of the row in edit or insert state; other rows are not written.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

Q_SIGNALS:
    // The data set's current row or state changed (the row indicator follows it).
    void currentChanged(int displayRow);

private:
    void resetAll();
    void rowInsertedAt(int displayRow);
    void rowRemovedAt(int displayRow);
    void rowChangedAt(int displayRow);
    void checkCount();
    // The data set announces a row after it changed; until the view has been told,
    // rows read as they were before (the row at m_pendingRow inserted or removed).
    int liveRow(int row) const;

    QPointer<DataSet> m_dataSet;
    QStringList m_fieldNames;
    QStringList m_titles;
    std::vector<int> m_fieldIndex; // data set field index per model column, -1 when missing
    int m_rowCount = 0;
    int m_columnCount = 0;
    int m_changing = 0;
    int m_pendingRow = -1;
    int m_pendingDelta = 0;
};

} // namespace lv
