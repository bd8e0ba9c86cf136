#pragma once

#include "db/DataSource.h"

#include <QFlags>
#include <QList>
#include <QPainter>
#include <QPointer>
#include <QTableView>

class QLineEdit;

namespace lv {

class DataSetModel;
class Field;

enum class GridDrawState { Selected = 1, Focused = 2 };
Q_DECLARE_FLAGS(GridDrawStates, GridDrawState)
Q_DECLARE_OPERATORS_FOR_FLAGS(GridDrawStates)

// The data-aware grid: one line per display row of the data set behind its data
// source, a title row, a row indicator at the left (an arrow at the current row,
// an edit mark in edit state, a star for the row being inserted) and editable
// cells. The current row of the grid is the data set's current row: the keys and
// clicks move the data set, and every move of the data set moves the grid.
//
// Every data cell is painted with the data set's display row set to the painted
// row (DataSet::DisplayRowScope), so that a drawColumnCell handler reads the
// painted row's record number and fields. The default drawing writes the field's
// text 2 pixels in from the cell's left and top edges; the current cell gets a
// dotted focus rectangle, after the handler, while the grid has the focus.
class DBGrid : public QTableView
{
    Q_OBJECT
public:
    struct Column
    {
        QString fieldName;
        QString title; // empty: the field's name
        int width = 64;
    };

    explicit DBGrid(QWidget* parent = nullptr);
    ~DBGrid() override;

    DataSource* dataSource() const { return m_link.dataSource(); }
    void setDataSource(DataSource* source);
    DataSet* dataSet() const { return m_link.dataSet(); }

    // Without columns the grid shows every field of the data set.
    const QList<Column>& columns() const { return m_columns; }
    void setColumns(const QList<Column>& columns);
    void addColumn(const QString& fieldName, const QString& title, int width);
    void clearColumns();
    // The field shown in a column (0-based, the indicator not counted); nullptr when closed.
    Field* columnField(int column) const;

    QFont titleFont() const;
    void setTitleFont(const QFont& font);

    // With default drawing on, the grid paints each cell before the handler runs.
    bool defaultDrawing() const { return m_defaultDrawing; }
    void setDefaultDrawing(bool on) { m_defaultDrawing = on; }
    // Ask "Delete record?" before Ctrl+Delete deletes the current row.
    bool confirmDelete() const { return m_confirmDelete; }
    void setConfirmDelete(bool on) { m_confirmDelete = on; }

    // The grid's own way of drawing a cell's text: the field's display text of the
    // painted row, 2 pixels in from the left and top, in the painter's pen and font.
    void defaultDrawColumnCell(QPainter* painter, const QRect& rect, int column, Field* field,
                               GridDrawStates state) const;

    // Brings the current row into view (e.g. PositionAtCenter after a search).
    void scrollToCurrentRow(ScrollHint hint = EnsureVisible);
    // The model behind the grid (tests run an item model tester over it).
    DataSetModel* dataSetModel() const { return m_model; }
    // The open cell editor, or nullptr.
    QLineEdit* cellEditor() const;
    // The grid's own Tab move: to the next (previous) cell of the row, past the
    // row's last (first) cell on to the next (previous) row, as Down (Up) moves;
    // the focus stays in the grid.
    void moveToNextCell(bool forward);
    // Moves the focus on to the window's next (previous) control, as Ctrl+Tab does.
    void leaveGrid(bool forward);

Q_SIGNALS:
    // Called for every data cell while it is painted; the data set reads the painted row.
    void drawColumnCell(QPainter* painter, const QRect& rect, int column, lv::Field* field, lv::GridDrawStates state);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyboardSearch(const QString& search) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void changeEvent(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    class Link : public DataLink
    {
    public:
        explicit Link(DBGrid* grid) : m_grid(grid) {}

    protected:
        void activeChanged() override { m_grid->bind(); }
        void dataSetChanged() override { m_grid->bind(); }
        void updateData() override { m_grid->writeEditor(); }

    private:
        DBGrid* m_grid;
    };
    class Delegate;
    class Indicator;
    friend class Delegate;
    friend class Indicator;

    void bind();
    void applyColumns();
    void syncCurrent();
    void paintCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index);
    void writeEditor();
    bool editorModified() const;
    bool canModify() const;
    bool untouchedInsert() const;
    // Moves the data set so that the given display row becomes current, settling first.
    void moveToDisplayRow(int displayRow);
    void moveDown();
    void deleteCurrent();
    void focusMoved(QWidget* old, QWidget* now);
    int visibleRowCount() const;
    template <class Action> void guarded(Action&& action);

    Link m_link{this};
    DataSetModel* m_model = nullptr;
    Delegate* m_delegate = nullptr;
    Indicator* m_indicator = nullptr;
    QList<Column> m_columns;
    QPointer<QLineEdit> m_editor;
    bool m_syncing = false;
    bool m_defaultDrawing = true;
    bool m_confirmDelete = true;
};

} // namespace lv

Q_DECLARE_METATYPE(lv::GridDrawStates)
