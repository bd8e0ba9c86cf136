#pragma once

#include "db/Field.h"

#include <QFlags>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

namespace lv {

class DataSource;
class Connection;
struct ResultSet;

enum class DataSetState { Inactive, Browse, Edit, Insert };

enum class LocateOption { CaseInsensitive = 1, PartialKey = 2 };
Q_DECLARE_FLAGS(LocateOptions, LocateOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(LocateOptions)

// A data set over the engine: a result of rows with one current row, and the
// states inactive, browse, edit and insert. The component name (objectName)
// opens every error text of the data set: "Query1: Cannot modify a read-only dataset".
//
// Rows are counted in two ways:
//  - record numbers, 1-based in the order of the result; -1 for a row being inserted;
//  - display rows, 0-based, which include the row being inserted at the place where
//    it will appear. A grid shows displayRowCount() rows and marks currentDisplayRow().
//
// Every move (first, prior, next, last, moveBy, setRecNo, locate) first settles a
// pending change: the links write their edits back, then a changed row is posted and
// an untouched one cancelled. Closing drops a pending change without asking.
class DataSet : public QObject
{
    Q_OBJECT
public:
    explicit DataSet(QObject* parent = nullptr);
    ~DataSet() override;

    // The database alias ("Tolvane") under which the table files are found.
    QString databaseName() const { return m_databaseName; }
    void setDatabaseName(const QString& alias);

    // The name used in error texts: objectName(), or the class name when it has none.
    QString componentName() const;

    bool active() const { return m_state != DataSetState::Inactive; }
    void setActive(bool active);
    void open();
    void close();
    DataSetState state() const { return m_state; }
    bool isEditing() const { return m_state == DataSetState::Edit || m_state == DataSetState::Insert; }

    void first();
    void prior();
    void next();
    void last();
    // Moves by `distance` rows (clamped); returns how far it moved.
    int moveBy(int distance);
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    bool isEmpty() const;

    // 1-based; -1 while inserting or when there is no row.
    int recNo() const;
    void setRecNo(int recNo);
    // The exact number of rows of the open result (posted inserts included).
    int recordCount() const;
    // The bytes that the open result's rows take in memory; 0 while closed.
    qsizetype storeBytes() const;

    // Searches from the first row for the first row whose field equals the value
    // (its beginning, with PartialKey). Case-insensitive comparison folds letters by
    // the engine's one rule (lv::foldCase): Turkish ı, I, i and İ count as one letter.
    bool locate(const QString& fieldName, const QVariant& value, LocateOptions options = {});

    // Edit on an empty result starts an insert; nothing happens in edit or insert state.
    void edit();
    void insert(); // a new row before the current one
    void append(); // a new row after the last one
    void post();   // writes the row, back to browse; nothing happens in browse state
    void cancel();
    void deleteRecord();
    // Reads the result again from the tables, keeping the current row where it still exists.
    void refresh();

    bool canModify() const;
    // Whether a field of the row in edit or insert state was set.
    bool modified() const { return m_modified; }

    int fieldCount() const { return int(m_fields.size()); }
    Field* field(int index) const;
    Field* findField(const QString& name) const;   // case-insensitive; nullptr when absent
    Field* fieldByName(const QString& name) const; // raises "<name>: Field 'X' not found"
    QStringList fieldNames() const;

    // --- Row access for grids and item models (no move, no settling, no signals) ---
    int displayRowCount() const;
    int currentDisplayRow() const; // -1 when there is no row
    // Record number of a display row: its 1-based number, or -1 for the row being inserted.
    int recNoOfDisplayRow(int displayRow) const;
    QVariant displayValue(int displayRow, int fieldIndex) const;
    // While a scope lives, recNo() and the fields read the given display row instead of
    // the current one, as they do while a grid paints that row. Nothing moves.
    class DisplayRowScope
    {
    public:
        DisplayRowScope(DataSet* dataSet, int displayRow);
        ~DisplayRowScope();
        DisplayRowScope(const DisplayRowScope&) = delete;
        DisplayRowScope& operator=(const DisplayRowScope&) = delete;

    private:
        DataSet* m_dataSet;
        int m_previous;
    };

    // Links of the data sources that show this data set.
    const std::vector<DataSource*>& dataSources() const { return m_dataSources; }

Q_SIGNALS:
    // All signals are sent after the change. Display-row signals let an item model
    // that keeps its own row count stay consistent:
    void activeChanged(bool active);
    void stateChanged(lv::DataSetState state);
    void dataSetChanged();                  // the rows changed as a whole (open, close, refresh): reset
    void currentRowChanged(int displayRow); // the current row moved
    void rowInserted(int displayRow);       // a new row appeared (insert, append)
    void rowRemoved(int displayRow);        // a row went away (delete, cancelled insert)
    void rowChanged(int displayRow);        // values of one row changed (post, cancel, refresh of the row)
    void fieldChanged(lv::Field* field);    // a field of the current row was set

protected:
    // Subclasses give the statement that the open runs, and whether it may be live.
    struct OpenRequest
    {
        QString sql;                      // parameters already turned into ?N
        std::vector<QVariant> parameters; // bound in order
        bool wantLive = false;
        bool readOnly = false;
        QString tableName; // Table: the one table file; Query: empty
    };
    virtual OpenRequest openRequest() = 0;
    // Called after a statement ran (rows changed by it, -1 when unknown).
    virtual void statementRan(int /*rowsChanged*/) {}
    // Raised with "<component>: <message>".
    [[noreturn]] void databaseError(const QString& message) const;
    void checkActive() const;

private:
    friend class Field;
    friend class DataSource;
    friend class DisplayRowScope;

    void attachSource(DataSource* source);
    void detachSource(DataSource* source);

    void doOpen();
    void clearResult();
    void settle();          // the pending change before a move
    void updateLinksData(); // asks every link to write its edits back
    void moveToRow(int row);
    void setState(DataSetState state);
    // Tells every link of every data source, then the source itself. The lists are
    // copied first: a link may leave its source, or a source its data set, while told.
    template <typename TellLink, typename TellSource>
    static void tellLinks(const std::vector<DataSource*>& sources, TellLink tellLink, TellSource tellSource);
    void notifyActive();
    void notifyDataSetChanged();
    void notifyScrolled(int distance);
    void notifyRecordChanged(Field* field);
    void notifyState();
    void beginInsert(int displayRow); // an empty row in insert state at that display row
    void writeRow();
    void buildFields();
    void rereadRow(int row);
    QVariant rowValue(int row, int fieldIndex) const;
    void checkCanModify() const;
    int rowOfDisplayRow(int displayRow) const; // result row, or -1 for the inserted row
    QVariant fieldValue(int fieldIndex) const;
    void setFieldValue(int fieldIndex, const QVariant& value);

    QString m_databaseName;
    DataSetState m_state = DataSetState::Inactive;
    bool m_bof = true;
    bool m_eof = true;
    bool m_modified = false;
    int m_current = -1;             // result row (0-based), -1 when empty
    int m_insertAt = -1;            // display row of the row being inserted
    int m_displayOverride = -2;     // display row of a DisplayRowScope, -2 when none
    std::vector<QVariant> m_buffer; // values of the row in edit or insert state
    std::vector<bool> m_bufferSet;
    std::vector<std::unique_ptr<Field>> m_fields;
    std::vector<std::unique_ptr<Field>> m_retiredFields; // kept so that old pointers stay valid
    std::vector<DataSource*> m_dataSources;
    std::shared_ptr<Connection> m_connection;
    std::unique_ptr<ResultSet> m_result;
};

} // namespace lv

Q_DECLARE_METATYPE(lv::DataSetState)
