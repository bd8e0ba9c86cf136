#pragma once

#include "db/DataSet.h"

#include <QObject>

#include <vector>

namespace lv {

class DataSource;

// What a data-aware control implements to follow a data set through its data
// source. Every hook is called after the change, on the window thread.
class DataLink
{
public:
    DataLink() = default;
    virtual ~DataLink();
    DataLink(const DataLink&) = delete;
    DataLink& operator=(const DataLink&) = delete;

    DataSource* dataSource() const { return m_dataSource; }
    void setDataSource(DataSource* source);
    DataSet* dataSet() const;
    bool active() const;  // the data set is open
    bool editing() const; // the data set is in edit or insert state
    // Starts edit state through the source (only when its automatic edit is on);
    // returns whether the data set is in edit or insert state afterwards.
    bool edit();

protected:
    friend class DataSource;
    friend class DataSet;
    virtual void activeChanged() {}
    virtual void dataSetChanged() {}                  // new rows, refresh, post, cancel, insert, delete
    virtual void dataSetScrolled(int /*distance*/) {} // the current row moved
    virtual void recordChanged(Field* /*field*/) {}   // a field of the current row was set
    virtual void editingChanged() {}                  // state changed between browse, edit and insert
    virtual void updateData() {}                      // write your edits into the fields now (before a post)

private:
    DataSource* m_dataSource = nullptr;
};

// Connects one data set to the controls that show it.
class DataSource : public QObject
{
    Q_OBJECT
public:
    explicit DataSource(QObject* parent = nullptr);
    ~DataSource() override;

    DataSet* dataSet() const { return m_dataSet; }
    void setDataSet(DataSet* dataSet);

    // A control whose content the user starts to change puts the data set into edit state.
    bool autoEdit() const { return m_autoEdit; }
    void setAutoEdit(bool on) { m_autoEdit = on; }

    DataSetState state() const;
    // Starts edit state when automatic edit is on and the data set is in browse state.
    void edit();

    const std::vector<DataLink*>& links() const { return m_links; }

Q_SIGNALS:
    void stateChanged();
    void dataChanged(lv::Field* field); // nullptr: the whole row or result

private:
    friend class DataLink;
    friend class DataSet;
    void addLink(DataLink* link);
    void removeLink(DataLink* link);

    DataSet* m_dataSet = nullptr;
    bool m_autoEdit = true;
    std::vector<DataLink*> m_links;
};

} // namespace lv
