#include "dbui/DBRichEdit.h"

#include "db/DataSet.h"
#include "db/DataSource.h"
#include "db/Field.h"
#include "os/CodePage1254.h"
#include "os/Exception.h"
#include "rtf/RtfReader.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

#include <new>

namespace lv {
namespace {

// Sets a flag for the lifetime of a scope, so that an exception cannot leave it set.
class FlagScope
{
public:
    explicit FlagScope(bool& flag) : m_flag(flag), m_before(flag) { m_flag = true; }
    ~FlagScope() { m_flag = m_before; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& m_flag;
    bool m_before;
};

bool isEmptyValue(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return true;
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray().isEmpty();
    return value.toString().isEmpty();
}

} // namespace

class DBRichEdit::Link final : public DataLink
{
public:
    explicit Link(DBRichEdit* owner) : m_owner(owner) {}
    void detach() { m_owner = nullptr; }

protected:
    void activeChanged() override
    {
        if (!m_owner)
            return;
        m_owner->m_wasEditing = editing();
        m_owner->loadMemo();
    }
    void dataSetChanged() override
    {
        if (m_owner)
            m_owner->loadIfNeeded();
    }
    void dataSetScrolled(int) override
    {
        if (m_owner)
            m_owner->loadMemo();
    }
    void recordChanged(Field* field) override
    {
        // Our own write-back must not reload what was just written; a change of
        // the field from anywhere else shows.
        if (!m_owner || m_owner->m_writing)
            return;
        if (field == nullptr || field == m_owner->field())
            m_owner->loadIfNeeded();
    }
    void editingChanged() override
    {
        if (m_owner)
            m_owner->followState();
    }
    void updateData() override
    {
        if (m_owner)
            m_owner->updateRecord();
    }

private:
    DBRichEdit* m_owner;
};

DBRichEdit::DBRichEdit(QWidget* parent) : RichEdit(parent), m_link(std::make_unique<Link>(this))
{
    QFont font(QStringLiteral("Verdana"));
    font.setPointSize(8);
    setDefaultFont(font, rtf::TurkishCharset);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setBackgroundColor(QColor()); // the system window colour
    // Tab moves on to the next control, as on the rest of the notes page.
    setTabChangesFocus(true);
    connect(this, &RichEdit::contentChanged, this, [this]() {
        // Nothing counts as a change of the note while none is loaded or while one loads.
        if (!m_noteLoaded || m_loadingValue)
            clearModifiedMark();
        else
            m_modifiedMark = true;
    });
    updateReadOnly();
}

DBRichEdit::~DBRichEdit()
{
    m_link->detach();
}

DataSource* DBRichEdit::dataSource() const
{
    return m_link->dataSource();
}

void DBRichEdit::setDataSource(DataSource* source)
{
    m_link->setDataSource(source);
}

void DBRichEdit::setDataField(const QString& name)
{
    if (m_dataField == name)
        return;
    m_dataField = name;
    loadMemo();
}

DataSet* DBRichEdit::dataSet() const
{
    return m_link->dataSet();
}

Field* DBRichEdit::field() const
{
    DataSet* ds = dataSet();
    if (!ds || !ds->active() || m_dataField.isEmpty())
        return nullptr;
    return ds->findField(m_dataField);
}

bool DBRichEdit::editing() const
{
    return m_link->editing();
}

QVariant DBRichEdit::storedValue(const QByteArray& rtf)
{
    // The writer's source is 7-bit; should a byte above that ever appear it is
    // kept as its code-page character, which bytesOfStoredValue turns back.
    return QVariant(decode1254(rtf));
}

QByteArray DBRichEdit::bytesOfStoredValue(const QVariant& value)
{
    if (isEmptyValue(value))
        return {};
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray();
    const QString text = value.toString();
    // Rich-text source keeps its 8-bit bytes; a plain text goes over as UTF-8,
    // which the control recognises, so no character of it is lost.
    QByteArray bytes = encode1254(text);
    if (isRtf(bytes))
        return bytes;
    return text.toUtf8();
}

void DBRichEdit::loadMemo()
{
    {
        FlagScope loading(m_loadingValue);
        m_noteLoaded = false;
        m_loadedValue = QVariant();
        Field* f = field();
        if (!f) {
            loadFromBytes(QByteArray());
        } else {
            try {
                const QVariant value = f->value();
                loadFromBytes(bytesOfStoredValue(value));
                m_loadedValue = value;
                m_noteLoaded = true;
            } catch (const Exception&) {
                showLoadFailure();
            } catch (const std::bad_alloc&) {
                showLoadFailure();
            }
        }
        // Undo must not bring back the note shown before.
        document()->clearUndoRedoStacks();
    }
    clearModifiedMark();
    updateReadOnly();
}

void DBRichEdit::showLoadFailure()
{
    // Neither rich nor plain text: the failure's own text stands in for the note.
    loadFromBytes(QByteArray("(") + loadFailedText().toLatin1() + QByteArray(")"));
}

void DBRichEdit::loadIfNeeded()
{
    if (m_beginningEdit && m_noteLoaded) {
        // Edit state begun here keeps the content, unless the stored value
        // changed meanwhile or is empty.
        Field* f = field();
        const QVariant now = f ? f->value() : QVariant();
        if (!isEmptyValue(now) && now == m_loadedValue) {
            updateReadOnly();
            return;
        }
    }
    loadMemo();
}

void DBRichEdit::followState()
{
    const bool now = editing();
    if (now != m_wasEditing) {
        m_wasEditing = now;
        clearModifiedMark();
        // Leaving edit state (post, cancel) is followed by the data set's own
        // change notice, which loads; entering it loads here.
        if (now)
            loadIfNeeded();
    }
    updateReadOnly();
}

void DBRichEdit::updateReadOnly()
{
    const bool refuse = !(m_noteLoaded && editing());
    if (refuse == isReadOnly())
        return;
    setReadOnly(refuse);
    // Refusing typing is not being read-only: the caret still moves and selects.
    if (refuse)
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    viewport()->setCursor(Qt::IBeamCursor);
}

bool DBRichEdit::beginEdit()
{
    if (!m_noteLoaded)
        return false;
    if (editing())
        return true;
    DataSet* ds = dataSet();
    Field* f = field();
    // A result that cannot be changed refuses quietly, as a read-only control does.
    if (!ds || !f || f->readOnly() || !ds->canModify())
        return false;
    {
        FlagScope scope(m_beginningEdit);
        m_link->edit();
    }
    updateReadOnly();
    return m_noteLoaded && editing();
}

void DBRichEdit::updateRecord()
{
    if (!m_modifiedMark || !m_noteLoaded || !editing())
        return;
    Field* f = field();
    if (!f)
        return;
    {
        FlagScope writing(m_writing);
        f->setValue(storedValue(saveToBytes()));
    }
    clearModifiedMark();
}

void DBRichEdit::clearModifiedMark()
{
    m_modifiedMark = false;
    setModified(false);
}

void DBRichEdit::cutToClipboard()
{
    if (beginEdit())
        RichEdit::cutToClipboard();
}

void DBRichEdit::pasteFromClipboard()
{
    if (beginEdit())
        RichEdit::pasteFromClipboard();
}

void DBRichEdit::pastePlainFromClipboard()
{
    if (beginEdit())
        RichEdit::pastePlainFromClipboard();
}

bool DBRichEdit::changesText(QKeyEvent* event) const
{
    static const QKeySequence::StandardKey changing[] = {
        QKeySequence::Paste,
        QKeySequence::Cut,
        QKeySequence::Undo,
        QKeySequence::Redo,
        QKeySequence::Delete,
        QKeySequence::Backspace,
        QKeySequence::DeleteStartOfWord,
        QKeySequence::DeleteEndOfWord,
        QKeySequence::DeleteEndOfLine,
        QKeySequence::DeleteCompleteLine,
        QKeySequence::InsertParagraphSeparator,
        QKeySequence::InsertLineSeparator,
    };
    for (QKeySequence::StandardKey key : changing)
        if (event->matches(key))
            return true;
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return !tabChangesFocus();
    default:
        break;
    }
    // Control with a letter is a command, not a character (AltGr gives both Control and Alt).
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    if ((mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier)) &&
        text != QLatin1String("\n") && text != QLatin1String("\r"))
        return false;
    const QChar c = text.front();
    return c.isPrint() || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

void DBRichEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        loadMemo();
        event->accept();
        return;
    }
    if (changesText(event) && !beginEdit()) {
        event->accept();
        return;
    }
    const bool lineFeed = event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter &&
                          (event->text() == QLatin1String("\n") || event->text() == QLatin1String("\r"));
    if (lineFeed) {
        // A line feed typed as a character (Ctrl+J) breaks the paragraph as Enter does.
        QTextCursor c = textCursor();
        c.insertBlock();
        setTextCursor(c);
        ensureCursorVisible();
        event->accept();
        return;
    }
    RichEdit::keyPressEvent(event);
}

void DBRichEdit::inputMethodEvent(QInputMethodEvent* event)
{
    const bool changes = !event->commitString().isEmpty() || !event->preeditString().isEmpty();
    if (changes && !beginEdit()) {
        event->accept();
        return;
    }
    RichEdit::inputMethodEvent(event);
}

void DBRichEdit::insertFromMimeData(const QMimeData* source)
{
    if (!beginEdit())
        return;
    RichEdit::insertFromMimeData(source);
}

void DBRichEdit::focusOutEvent(QFocusEvent* event)
{
    // A pop-up menu gives the focus back; everything else takes it away.
    RichEdit::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason)
        updateRecord();
}

void DBRichEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!m_noteLoaded) {
        loadMemo();
        event->accept();
        return;
    }
    RichEdit::mouseDoubleClickEvent(event);
    Q_EMIT doubleClicked();
}

} // namespace lv
