#include "DBEdit.h"

#include "dbui/DataAware.h"

#include "db/Field.h"

#include <QKeyEvent>

namespace lv {

namespace {

// Keys that change the text of a line edit (beyond typed characters).
bool changesText(QKeyEvent* event)
{
    if (event == QKeySequence::Paste || event == QKeySequence::Cut || event == QKeySequence::Undo ||
        event == QKeySequence::Redo || event == QKeySequence::Delete || event == QKeySequence::DeleteEndOfWord ||
        event == QKeySequence::DeleteStartOfWord || event == QKeySequence::DeleteEndOfLine ||
        event == QKeySequence::DeleteCompleteLine)
        return true;
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)
        return true;
    const QString text = event->text();
    if (text.isEmpty() || (event->modifiers() & Qt::ControlModifier))
        return false;
    const QChar ch = text.at(0);
    return ch.isPrint();
}

} // namespace

void DBEdit::Link::recordChanged(Field* field)
{
    if (!field || field->name().compare(m_edit->m_dataField, Qt::CaseInsensitive) == 0)
        m_edit->reload();
}

DBEdit::DBEdit(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, &DBEdit::userEdited);
    reload();
}

DBEdit::~DBEdit() = default;

void DBEdit::setDataSource(DataSource* source)
{
    m_link.setDataSource(source);
    reload();
}

void DBEdit::setDataField(const QString& name)
{
    m_dataField = name;
    reload();
}

Field* DBEdit::field() const
{
    DataSet* set = m_link.dataSet();
    if (!set || !set->active() || m_dataField.isEmpty())
        return nullptr;
    return set->findField(m_dataField);
}

void DBEdit::reload()
{
    // Our own write into the field comes back as a record change; the text is already right.
    if (m_writing)
        return;
    m_reloading = true;
    Field* f = field();
    setEnabled(f != nullptr);
    const QString text = f ? f->displayText() : QString();
    if (text != this->text())
        setText(text);
    if (f && f->dataType() == FieldType::String && f->size() > 0)
        setMaxLength(f->size());
    else
        setMaxLength(32767);
    m_changed = false;
    setModified(false);
    m_reloading = false;
}

void DBEdit::editingChanged()
{
    // Back in browse state the row holds what was posted or cancelled.
    if (!m_link.editing())
        reload();
}

bool DBEdit::canModify() const
{
    Field* f = field();
    return f && !f->readOnly() && f->dataType() != FieldType::AutoInc && f->dataSet()->canModify();
}

bool DBEdit::beginChange()
{
    if (!canModify())
        return false;
    if (m_link.editing())
        return true;
    // Starting edit state may reread the row and with it our text; keep what the user has.
    const QString before = text();
    const int cursor = cursorPosition();
    bool ok = false;
    try {
        ok = m_link.edit();
    } catch (const std::exception& failure) {
        reload();
        reportControlFailure(failure);
        return false;
    }
    if (text() != before) {
        m_reloading = true;
        setText(before);
        setCursorPosition(cursor);
        m_reloading = false;
    }
    return ok;
}

void DBEdit::userEdited()
{
    if (m_reloading)
        return;
    // Changes that bypass the keys (the context menu's paste, drops) land here first.
    if (!m_link.editing() && !beginChange()) {
        reload();
        return;
    }
    m_changed = true;
}

void DBEdit::writeField()
{
    if (!m_changed)
        return;
    Field* f = field();
    if (!f)
        return;
    m_writing = true;
    try {
        f->setAsString(text());
    } catch (...) {
        m_writing = false;
        throw;
    }
    m_writing = false;
    m_changed = false;
}

void DBEdit::updateRecord()
{
    if (m_link.editing())
        writeField();
}

void DBEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && field()) {
        m_changed = false;
        reload();
        selectAll();
        event->accept();
        return;
    }
    if (changesText(event) && !isReadOnly()) {
        if (!beginChange()) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void DBEdit::inputMethodEvent(QInputMethodEvent* event)
{
    if (!event->commitString().isEmpty() && !beginChange()) {
        event->accept();
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

void DBEdit::dropEvent(QDropEvent* event)
{
    if (!beginChange()) {
        event->ignore();
        return;
    }
    QLineEdit::dropEvent(event);
}

void DBEdit::focusOutEvent(QFocusEvent* event)
{
    // Leaving the edit hands the text to the row, as a post would.
    try {
        updateRecord();
    } catch (const std::exception& failure) {
        QLineEdit::focusOutEvent(event);
        reportControlFailure(failure);
        return;
    }
    QLineEdit::focusOutEvent(event);
}

} // namespace lv
