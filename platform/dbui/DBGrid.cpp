/*
 * Shows a data set as a table and keeps two positions in step: the view's current index and the
 * data set's current display row. Key handlers move the data set through guarded, after which
 * syncCurrent pulls the view along; when the view moves first, as on a click, currentChanged
 * passes the move to the data set. m_syncing marks the grid's own changes, so that they are not
 * taken for the user's. Typed text stays in the in-place editor, known as m_editor, until
 * writeEditor puts it into the field. Painting reads the fields from the painted row, not the
 * current one.
 */
#include "DBGrid.h"

#include "dbui/DataAware.h"
#include "dbui/DataSetModel.h"

#include "db/Field.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <cmath>

namespace lv {

namespace {
constexpr int indicatorWidth = 12;
}

// Paints every cell through the grid and edits a cell in a plain line edit that
// writes into the field only what the user typed.
class DBGrid::Delegate : public QStyledItemDelegate
{
public:
    explicit Delegate(DBGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        m_grid->paintCell(painter, option, index);
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* editor = new QLineEdit(parent);
        editor->setObjectName(QStringLiteral("InplaceEditor"));
        editor->setFrame(false);
        // The length is limited for strings with a declared size; an editor for another type keeps
        // the default of QLineEdit.
        if (Field* f = m_grid->columnField(index.column()))
            if (f->dataType() == FieldType::String && f->size() > 0)
                editor->setMaxLength(f->size());
        // The grid finds the open editor through this pointer; writeEditor, editorModified and
        // syncCurrent depend on it.
        m_grid->m_editor = editor;
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* line = static_cast<QLineEdit*>(editor);
        // The field of the row being edited, not a cached display value.
        Field* f = m_grid->columnField(index.column());
        line->setText(f ? f->displayText() : QString());
        // The flag marks typed text, and writeEditor skips an editor without it, so opening and
        // closing a cell changes nothing in the field.
        line->setModified(false);
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const override
    {
        Q_UNUSED(editor);
        // The text goes to the field through the grid and not through the model, so a cell that
        // was only opened is not written back in its display form.
        m_grid->writeEditor();
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        editor->setGeometry(option.rect.adjusted(1, 1, -1, -1));
    }

private:
    DBGrid* m_grid;
};

// The row indicator column: an arrow at the current row, an edit mark while the
// row is edited, a star for the row being inserted.
class DBGrid::Indicator : public QHeaderView
{
public:
    explicit Indicator(DBGrid* grid) : QHeaderView(Qt::Vertical, grid), m_grid(grid)
    {
        setSectionResizeMode(QHeaderView::Fixed);
        setSectionsClickable(false);
        setHighlightSections(false);
    }

    QSize sizeHint() const override { return QSize(indicatorWidth, defaultSectionSize()); }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        opt.rect = rect;
        opt.section = logicalIndex;
        opt.orientation = Qt::Vertical;
        style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);
        DataSet* set = m_grid->dataSet();
        // The mark follows the data set's row, not the view's current index, so it stays right
        // while the two are being brought together.
        if (!set || !set->active() || logicalIndex != set->currentDisplayRow())
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(palette().color(QPalette::WindowText));
        painter->setBrush(palette().color(QPalette::WindowText));
        const QPointF c = QRectF(rect).center();
        switch (set->state()) {
        case DataSetState::Insert: {
            // a star of three strokes
            const qreal r = 3.5;
            // The strokes lie at 0, 60 and 120 degrees, each running 3.5 pixels to both sides of
            // the centre.
            for (int i = 0; i < 3; ++i) {
                const qreal a = i * 3.14159265 / 3.0;
                painter->drawLine(QPointF(c.x() - r * std::cos(a), c.y() - r * std::sin(a)),
                                  QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a)));
            }
            break;
        }
        case DataSetState::Edit:
            // an I-beam
            painter->drawLine(QPointF(c.x(), c.y() - 4), QPointF(c.x(), c.y() + 4));
            painter->drawLine(QPointF(c.x() - 2, c.y() - 4), QPointF(c.x() + 2, c.y() - 4));
            painter->drawLine(QPointF(c.x() - 2, c.y() + 4), QPointF(c.x() + 2, c.y() + 4));
            break;
        // Every state other than insert and edit gets the arrow, whose tip points to the right, at
        // the cells.
        default: {
            QPainterPath arrow;
            arrow.moveTo(c.x() - 2, c.y() - 4);
            arrow.lineTo(c.x() + 2, c.y());
            arrow.lineTo(c.x() - 2, c.y() + 4);
            arrow.closeSubpath();
            painter->drawPath(arrow);
            break;
        }
        }
        painter->restore();
    }

private:
    DBGrid* m_grid;
};

DBGrid::DBGrid(QWidget* parent) : QTableView(parent)
{
    m_model = new DataSetModel(this);
    m_delegate = new Delegate(this);
    m_indicator = new Indicator(this);
    setVerticalHeader(m_indicator);
    setModel(m_model);
    setItemDelegate(m_delegate);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // F2 and typing edit the cell; a click only moves, so that choosing a note
    // in the list never puts it into edit state.
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    // Rows scroll whole; a column wider than the grid scrolls sideways by pixels
    // (by whole columns a single wide column could not be scrolled at all).
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // With this on, the base class would turn focusNextPrevChild into a cell move of its own, and
    // leaveGrid, which relies on that base call, could not get out of the grid.
    setTabKeyNavigation(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    verticalHeader()->setMinimumSectionSize(fontMetrics().height() + 4);

    // Connected after setModel, so the view has dealt with the reset before the widths and the
    // current cell are put back.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        applyColumns();
        syncCurrent();
    });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &DBGrid::syncCurrent);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &DBGrid::syncCurrent);
    connect(m_model, &DataSetModel::currentChanged, this, &DBGrid::syncCurrent);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        // A width dragged by the user is kept for the next reset. Widths that applyColumns sets
        // come through here too and are skipped, since they were read from this list.
        if (!m_syncing && section < m_columns.size())
            m_columns[section].width = size;
    });
    connect(qApp, &QApplication::focusChanged, this, &DBGrid::focusMoved);
}

DBGrid::~DBGrid()
{
    // The focus can still move while the base classes take the child widgets down, and focusMoved
    // must not run on a grid whose own members are gone.
    disconnect(qApp, &QApplication::focusChanged, this, &DBGrid::focusMoved);
}

void DBGrid::setDataSource(DataSource* source)
{
    m_link.setDataSource(source);
    bind();
}

void DBGrid::setColumns(const QList<Column>& columns)
{
    m_columns = columns;
    QStringList names, titles;
    for (const Column& c : columns) {
        names << c.fieldName;
        titles << c.title;
    }
    // Names, titles and widths belong together by position, so the three lists must keep the same
    // order. The widths go last because they need the sections that the field names stand for.
    m_model->setFieldNames(names);
    m_model->setTitles(titles);
    applyColumns();
}

void DBGrid::addColumn(const QString& fieldName, const QString& title, int width)
{
    // The whole list goes through setColumns again, which keeps m_columns and the model in
    // agreement.
    QList<Column> all = m_columns;
    all.append(Column{fieldName, title, width});
    setColumns(all);
}

void DBGrid::clearColumns()
{
    setColumns({});
}

Field* DBGrid::columnField(int column) const
{
    return m_model->field(column);
}

QFont DBGrid::titleFont() const
{
    return horizontalHeader()->font();
}

void DBGrid::setTitleFont(const QFont& font)
{
    horizontalHeader()->setFont(font);
}

QLineEdit* DBGrid::cellEditor() const
{
    // The pointer alone does not prove an open edit, because the widget can outlive it for a
    // while; the view's state decides as well.
    return state() == EditingState ? m_editor.data() : nullptr;
}

void DBGrid::bind()
{
    // The data source may have been given another data set.
    if (m_model->dataSet() != dataSet())
        m_model->setDataSet(dataSet());
}

void DBGrid::applyColumns()
{
    // The earlier value is put back instead of false, so that a call nested in another
    // synchronized change does not end the protection of the outer one.
    const bool was = m_syncing;
    m_syncing = true;
    // The list and the model can differ in length for a moment; the shorter one sets the limit.
    for (int i = 0; i < m_columns.size() && i < m_model->columnCount(); ++i)
        horizontalHeader()->resizeSection(i, m_columns.at(i).width);
    m_syncing = was;
}

// Makes the view follow the data set and never the other way round. A closed or missing set counts
// as row -1, which clears the current cell. Calling it again with nothing changed merely scrolls
// and repaints.
void DBGrid::syncCurrent()
{
    DataSet* set = dataSet();
    const int row = set && set->active() ? set->currentDisplayRow() : -1;
    if (m_editor && state() == EditingState) {
        // A move or a post from elsewhere ends the cell edit; the move already took its text.
        if (!set || !set->isEditing() || currentIndex().row() != row) {
            // The pointer is cleared before the close, so that calls arriving during it find no
            // editor. The base version is called by name because the grid's own closeEditor might
            // cancel the row or move on.
            QWidget* editor = m_editor;
            m_editor = nullptr;
            QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
    const bool was = m_syncing;
    // Without the flag, currentChanged would take the new index for a move by the user and send it
    // back to the data set.
    m_syncing = true;
    if (row >= 0 && row < m_model->rowCount()) {
        // The column stays where it was, within the present columns; without a current cell it is
        // -1 and becomes 0.
        const int column = qBound(0, currentIndex().column(), qMax(0, m_model->columnCount() - 1));
        const QModelIndex target = m_model->index(row, column);
        if (target != currentIndex())
            selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
        scrollTo(target, EnsureVisible);
    } else if (currentIndex().isValid()) {
        selectionModel()->clearCurrentIndex();
    }
    m_syncing = was;
    // The state can change while the row stays, for instance from browse to edit, and the
    // indicator has to show that too.
    verticalHeader()->viewport()->update();
    viewport()->update();
}

void DBGrid::scrollToCurrentRow(ScrollHint hint)
{
    DataSet* set = dataSet();
    if (!set || !set->active())
        return;
    // A missing current cell has column -1, which would make the index invalid, so column 0 is
    // used.
    const QModelIndex target = m_model->index(set->currentDisplayRow(), qMax(0, currentIndex().column()));
    if (!target.isValid())
        return;
    // The hint places the row; a column wider than the grid stays scrolled
    // where the user left it (centring it would hide the start of every text).
    const int across = horizontalScrollBar()->value();
    scrollTo(target, hint);
    horizontalScrollBar()->setValue(across);
}

void DBGrid::paintCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    DataSet* set = dataSet();
    if (!set || !set->active())
        return;
    Field* f = columnField(index.column());
    GridDrawStates state;
    const bool current = index == currentIndex();
    if (current)
        state |= GridDrawState::Selected;
    if (current && hasFocus())
        state |= GridDrawState::Focused;
    const QRect rect = option.rect;
    painter->save();
    // Handlers of drawColumnCell get the same painter, so the clip keeps their drawing inside the
    // cell, and the save and restore around them take back whatever they set.
    painter->setClipRect(rect);
    painter->setFont(font());
    // While the handler paints, the data set reads the painted row.
    DataSet::DisplayRowScope scope(set, index.row());
    // With default drawing off, the background is left to the handler as well. With it on, the
    // handler comes second and paints over the default.
    if (m_defaultDrawing) {
        painter->fillRect(rect, palette().color(QPalette::Base));
        painter->setPen(palette().color(QPalette::Text));
        defaultDrawColumnCell(painter, rect, index.column(), f, state);
    }
    Q_EMIT drawColumnCell(painter, rect, index.column(), f, state);
    painter->restore();
    // Drawn after the restore, so nothing the handler set on the painter affects the frame. An
    // open editor shows the focus itself and gets no frame.
    if (current && hasFocus() && !cellEditor()) {
        painter->save();
        QPen pen(palette().color(QPalette::Text));
        pen.setStyle(Qt::DotLine);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so it is
        // shrunk to stay within the cell.
        painter->drawRect(rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
}

// The state is not used: in default drawing a selected cell looks like any other, apart from the
// focus frame that paintCell adds.
void DBGrid::defaultDrawColumnCell(QPainter* painter, const QRect& rect, int column, Field* field,
                                   GridDrawStates state) const
{
    Q_UNUSED(column);
    Q_UNUSED(state);
    if (!field)
        return;
    const QString text = field->displayText();
    if (text.isEmpty())
        return;
    const bool number = field->dataType() == FieldType::Integer || field->dataType() == FieldType::Float ||
                        field->dataType() == FieldType::AutoInc;
    const QRect inner = rect.adjusted(2, 2, -2, 0);
    painter->save();
    // Intersecting keeps a narrower clip that the caller may have set; replacing it could let the
    // text run outside.
    painter->setClipRect(rect, Qt::IntersectClip);
    painter->drawText(inner, Qt::AlignTop | Qt::TextSingleLine | (number ? Qt::AlignRight : Qt::AlignLeft), text);
    painter->restore();
}

bool DBGrid::canModify() const
{
    DataSet* set = dataSet();
    return set && set->active() && set->canModify();
}

bool DBGrid::editorModified() const
{
    return m_editor && state() == EditingState && m_editor->isModified();
}

// Text that was typed but has not reached the field counts as a touch, so the editor is asked as
// well as the data set.
bool DBGrid::untouchedInsert() const
{
    DataSet* set = dataSet();
    return set && set->state() == DataSetState::Insert && !set->modified() && !editorModified();
}

void DBGrid::writeEditor()
{
    if (!m_editor || !m_editor->isModified())
        return;
    DataSet* set = dataSet();
    if (!set || !set->isEditing())
        return;
    Field* f = columnField(currentIndex().column());
    if (!f)
        return;
    // The text is copied and the flag cleared before the write, because the write can notify the
    // grid and end the edit. A call that comes back here in the meantime finds nothing left to
    // write.
    const QString text = m_editor->text();
    m_editor->setModified(false);
    f->setAsString(text);
}

// Runs an action on the data set from an event handler, through which an exception must not
// escape. The view is synchronized in both outcomes: after a failure it returns to the row where
// the data set stayed, and this happens before the report is shown.
template <class Action> void DBGrid::guarded(Action&& action)
{
    try {
        action();
    } catch (const std::exception& failure) {
        syncCurrent();
        reportControlFailure(failure);
        return;
    }
    syncCurrent();
}

void DBGrid::moveToDisplayRow(int displayRow)
{
    DataSet* set = dataSet();
    if (!set || !set->active())
        return;
    const int count = set->displayRowCount();
    if (count == 0)
        return;
    // Callers may pass rows out of range: Page Up from row 2 with ten visible rows asks for -8 and
    // gets 0.
    int target = qBound(0, displayRow, count - 1);
    const int from = set->currentDisplayRow();
    if (target == from)
        return;
    if (set->state() == DataSetState::Insert) {
        // The typed text has to reach the row before modified is asked, or a new row with text
        // only in its editor would be thrown away as untouched.
        writeEditor();
        if (!set->modified()) {
            // The untouched new row goes away, and the rows below it move up by one.
            set->cancel();
            // With five rows, an untouched new one at 2 and a target of 4, the cancel leaves four
            // rows and the wanted one is now at 3.
            if (target > from)
                --target;
            target = qBound(0, target, qMax(0, set->displayRowCount() - 1));
            // The cancel may already have put the data set on the wanted row, or have left no row
            // to go to.
            if (set->displayRowCount() == 0 || target == set->currentDisplayRow())
                return;
        } else {
            set->post();
        }
    }
    // The distance is taken from where the data set stands now, since a cancel or post above may
    // have moved it since from was read.
    set->moveBy(target - set->currentDisplayRow());
}

void DBGrid::moveDown()
{
    DataSet* set = dataSet();
    if (!set || !set->active())
        return;
    const int row = set->currentDisplayRow();
    // An empty set counts as being on its last row, so Down there goes on to append the first one.
    const bool last = row >= set->displayRowCount() - 1;
    if (!last) {
        moveToDisplayRow(row + 1);
        return;
    }
    // Down on the last row starts a new row, unless it already is an untouched new one.
    if (untouchedInsert() || !canModify())
        return;
    // The typed text belongs to the row being left, so it is written before another row becomes
    // current.
    writeEditor();
    set->append();
}

void DBGrid::deleteCurrent()
{
    DataSet* set = dataSet();
    // canModify also covers a missing or closed set, so it has to come before the use of set.
    if (!canModify() || set->isEmpty())
        return;
    if (m_confirmDelete && !confirmDeleteRecord(this))
        return;
    set->deleteRecord();
}

int DBGrid::visibleRowCount() const
{
    const int height = verticalHeader()->defaultSectionSize();
    // A row cut off at the bottom does not count: 205 pixels at 20 each give 10. The result is at
    // least 1, so the page keys still move in a very low grid.
    return qMax(1, viewport()->height() / qMax(1, height));
}

void DBGrid::keyPressEvent(QKeyEvent* event)
{
    DataSet* set = dataSet();
    const bool open = set && set->active();
    // Keys of the numeric pad carry an extra modifier; without this they would not count as plain.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool ctrl = mods == Qt::ControlModifier;
    const bool plain = mods == Qt::NoModifier;
    if (!open) {
        QTableView::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Ctrl+Tab is the way out of a grid that takes Tab for its cells.
        if (mods & Qt::ControlModifier) {
            // Going backward can arrive as Backtab or as Tab with Shift, and both must give false.
            leaveGrid(event->key() == Qt::Key_Tab && !(mods & Qt::ShiftModifier));
            event->accept();
            return;
        }
        break;
    case Qt::Key_Up:
        // With other modifiers the key goes on to the base class, whose move of the current cell
        // then reaches the data set through currentChanged.
        if (plain || ctrl) {
            guarded([&] { moveToDisplayRow(set->currentDisplayRow() - 1); });
            return;
        }
        break;
    case Qt::Key_Down:
        if (plain || ctrl) {
            guarded([&] { moveDown(); });
            return;
        }
        break;
    case Qt::Key_PageUp:
        if (plain) {
            guarded([&] { moveToDisplayRow(set->currentDisplayRow() - visibleRowCount()); });
            return;
        }
        break;
    case Qt::Key_PageDown:
        if (plain) {
            guarded([&] { moveToDisplayRow(set->currentDisplayRow() + visibleRowCount()); });
            return;
        }
        break;
    case Qt::Key_Home:
        if (ctrl) {
            guarded([&] { moveToDisplayRow(0); });
            return;
        }
        break;
    case Qt::Key_End:
        if (ctrl) {
            // In an empty set this asks for row -1, and moveToDisplayRow returns before using it.
            guarded([&] { moveToDisplayRow(set->displayRowCount() - 1); });
            return;
        }
        break;
    case Qt::Key_Insert:
        if (plain) {
            // When the set cannot be modified the key is still used up, and nothing happens.
            if (canModify())
                guarded([&] {
                    writeEditor();
                    set->insert();
                });
            return;
        }
        break;
    case Qt::Key_Delete:
        // Deleting a row takes Ctrl; a plain Delete falls through to the handling below.
        if (ctrl) {
            guarded([&] { deleteCurrent(); });
            return;
        }
        break;
    case Qt::Key_Escape:
        if (plain) {
            // A cancel drops the whole row's changes. With no edit going on, the key is accepted
            // all the same and does not travel on to the window.
            if (set->isEditing())
                guarded([&] { set->cancel(); });
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    // Typing or F2 in an empty result starts its first row.
    if (m_model->rowCount() == 0 && canModify() &&
        ((event->key() == Qt::Key_F2 && plain) ||
         (!event->text().isEmpty() && event->text().at(0).isPrint() && !(mods & Qt::ControlModifier)))) {
        bool started = false;
        // guarded synchronizes the view after the edit starts, which gives the new row a current
        // cell. The same key then goes to the base class and opens the editor there, so the first
        // typed character is not lost.
        guarded([&] { started = m_link.edit(); });
        if (!started || !currentIndex().isValid())
            return;
    }
    QTableView::keyPressEvent(event);
}

void DBGrid::keyboardSearch(const QString&)
{
    // Letters edit the cell; they never jump to a matching row.
}

void DBGrid::moveToNextCell(bool forward)
{
    DataSet* set = dataSet();
    if (!set || !set->active())
        return;
    const int columns = m_model->columnCount();
    // After the move just the row and column numbers of this index are read, because the move can
    // rebuild the model.
    const QModelIndex current = currentIndex();
    const int column = current.isValid() ? current.column() : 0;
    const int target = column + (forward ? 1 : -1);
    if (target >= 0 && target < columns) {
        setCurrentIndex(m_model->index(current.row(), target));
        return;
    }
    // Past the row's edge the move is one of rows, with the same rules as Up and Down; going
    // forward from the last row can therefore append one.
    guarded([&] {
        if (forward)
            moveDown();
        else
            moveToDisplayRow(set->currentDisplayRow() - 1);
    });
    // On the new row the move lands on its first (or last) cell.
    const QModelIndex row = currentIndex();
    // The column jumps when the row number has changed; at the first row going backward it stays.
    // With three columns, Tab from column 2 lands on column 0 of the next row, and the way back
    // lands on column 2.
    if (row.isValid() && columns > 1 && row.row() != current.row())
        setCurrentIndex(m_model->index(row.row(), forward ? 0 : columns - 1));
}

bool DBGrid::focusNextPrevChild(bool next)
{
    // Tab moves between the cells, past the row's last (first) cell on to the
    // next (previous) row; the focus stays in the grid.
    DataSet* set = dataSet();
    if (!set || !set->active())
        return QTableView::focusNextPrevChild(next);
    moveToNextCell(next);
    // Reporting the key as handled keeps Qt from moving the focus, even where no further cell was
    // reached.
    return true;
}

void DBGrid::leaveGrid(bool forward)
{
    // The window's own tab order, as Tab would go without the grid.
    QTableView::focusNextPrevChild(forward);
}

bool DBGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // Requests that would not open an editor go straight to the base class, so that a click or a
    // read-only cell does not put the data set into edit state.
    const bool wouldOpen = trigger == AllEditTriggers || (editTriggers() & trigger);
    if (!wouldOpen || state() == EditingState || !index.isValid() || !(m_model->flags(index) & Qt::ItemIsEditable))
        return QTableView::edit(index, trigger, event);
    DataSet* set = dataSet();
    // Edit state applies to the data set's current row; starting it for a cell of another row
    // would change the wrong record.
    if (!set || !set->active() || index.row() != set->currentDisplayRow())
        return false;
    bool started = false;
    // Caught here and not through guarded, because the caller has to be told that no editor
    // opened.
    try {
        started = m_link.edit();
    } catch (const std::exception& failure) {
        syncCurrent();
        reportControlFailure(failure);
        return false;
    }
    if (!started)
        return false;
    // Starting edit state may have rebuilt the rows; edit the current row where it now is.
    syncCurrent();
    const QModelIndex target = m_model->index(set->currentDisplayRow(), index.column());
    return QTableView::edit(target, trigger, event);
}

void DBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // A change made by syncCurrent, or by the model while it rebuilds its rows, is not a move by
    // the user; passing it on would move the data set again.
    if (m_syncing || m_model->isChanging() || !current.isValid())
        return;
    DataSet* set = dataSet();
    // A step sideways within the row changes nothing for the data set.
    if (!set || !set->active() || current.row() == set->currentDisplayRow())
        return;
    // Kept as a number, since the move can rebuild the model while it runs.
    const int row = current.row();
    guarded([&] { moveToDisplayRow(row); });
}

void DBGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Tab in the cell editor is the grid's Tab: the edit ends and the move
    // settles the row, as a move from the grid itself does.
    if (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem) {
        // Cleared before the move, or the syncCurrent that follows the move could close the same
        // editor a second time.
        if (editor == m_editor)
            m_editor = nullptr;
        // The hint is withheld from the base class, which would otherwise step to a neighbouring
        // cell in addition to moveToNextCell.
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        setFocus(Qt::TabFocusReason);
        moveToNextCell(hint == QAbstractItemDelegate::EditNextItem);
        return;
    }
    auto* line = qobject_cast<QLineEdit*>(editor);
    // Read before the close, which gives the editor up. On Enter the text has been written by now
    // and the flag is clear; on Esc nothing was written, so the flag still tells whether anything
    // was typed.
    const bool typed = line && line->isModified();
    if (editor == m_editor)
        m_editor = nullptr;
    QTableView::closeEditor(editor, hint);
    // Esc first takes back what was typed in the cell; with nothing typed it cancels the row.
    if (hint == QAbstractItemDelegate::RevertModelCache && !typed) {
        DataSet* set = dataSet();
        if (set && set->isEditing())
            guarded([&] { set->cancel(); });
    }
}

void DBGrid::changeEvent(QEvent* event)
{
    // Row heights come from the font, so they are measured again here with the same margin of 4
    // pixels as in the constructor.
    if (event->type() == QEvent::FontChange) {
        verticalHeader()->setMinimumSectionSize(fontMetrics().height() + 4);
        verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    }
    QTableView::changeEvent(event);
}

void DBGrid::focusMoved(QWidget* old, QWidget* now)
{
    // An untouched new row goes away when the focus moves to another control of
    // the window (not when another window, a dialog for instance, takes it).
    if (!old || !now || now->window() != window())
        return;
    // The cell editor is a descendant of the grid, so a change of focus between the two does not
    // count as leaving.
    const bool wasInside = old == this || isAncestorOf(old);
    const bool isInside = now == this || isAncestorOf(now);
    if (!wasInside || isInside)
        return;
    if (untouchedInsert())
        guarded([&] { dataSet()->cancel(); });
}

} // namespace lv
