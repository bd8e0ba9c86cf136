#pragma once

#include "richtext/RichEdit.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace lv {

class DataSource;
class DataSet;
class Field;

// A rich-text edit bound to a memo field of a data source. The field holds
// the note as rich-text source; a value that is not rich text shows as plain
// text.
//
// The binding:
// - The stored value is loaded whenever the data set opens, moves, is
//   refreshed, posts or cancels, or enters edit or insert state from outside
//   the editor. Edit state begun by the editor itself keeps what it shows,
//   unless the stored value changed meanwhile or is empty.
// - While the data set is neither in edit nor in insert state the editor
//   refuses typing. A key that changes text, and a cut or paste request, first
//   asks the data source to start edit state; when the data set cannot be
//   changed they do nothing.
// - The modified mark (modifiedMark) is set by every change of content once a
//   note is loaded, format changes included; every load, every change into or
//   out of edit state and every write-back clears it, and the control's own
//   modified flag (RichEdit::isModified) with it. The flag can also be cleared
//   alone (setModified(false)): a note filled from a file keeps its mark, so
//   that the next post stores it.
// - The whole content is written into the field as rich-text source before
//   every post and when the editor loses the focus, if and only if the mark is
//   set and the data set is in edit or insert state. A mark set while the data
//   set browses never reaches the record; the next load drops it.
// - A value that cannot be loaded at all shows "(Failed to Load Stream)"; the
//   editor then counts as holding no note and refuses typing.
class DBRichEdit : public RichEdit
{
    Q_OBJECT
    Q_PROPERTY(QString dataField READ dataField WRITE setDataField)
    Q_PROPERTY(bool hideSelection READ hideSelection WRITE setHideSelection)
public:
    explicit DBRichEdit(QWidget* parent = nullptr);
    ~DBRichEdit() override;

    DataSource* dataSource() const;
    void setDataSource(DataSource* source);
    QString dataField() const { return m_dataField; }
    void setDataField(const QString& name);
    // The bound field while the data set is open; nullptr otherwise.
    Field* field() const;

    // Whether the last load succeeded (false while the data set is closed).
    bool noteLoaded() const { return m_noteLoaded; }
    // Whether the content has changed since the last load, change of state or write-back.
    bool modifiedMark() const { return m_modifiedMark; }

    // Replaces the content with the stored value, dropping what was not
    // written back. Nothing else changes the data set.
    void loadMemo();
    // Puts the data set into edit state through the data source, as a key
    // that changes text does. Returns whether the editor may change the text.
    bool beginEdit();
    // Writes the content into the field when the mark is set and the data
    // set is in edit or insert state (what a post and a focus loss do).
    void updateRecord();

    // Cut and paste requests begin edit state first; they are refused (and
    // change nothing) when the data set cannot be changed.
    void cutToClipboard() override;
    void pasteFromClipboard() override;
    void pastePlainFromClipboard() override;

    // The stored form of a document's rich-text source, and back.
    static QVariant storedValue(const QByteArray& rtf);
    static QByteArray bytesOfStoredValue(const QVariant& value);

Q_SIGNALS:
    // A double-click while a note is loaded (after the word under it is selected).
    void doubleClicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    class Link;
    friend class Link;

    DataSet* dataSet() const;
    bool editing() const;
    void followState();
    void loadIfNeeded();
    void showLoadFailure();
    void updateReadOnly();
    bool changesText(QKeyEvent* event) const;
    void clearModifiedMark();

    std::unique_ptr<Link> m_link;
    QString m_dataField;
    QVariant m_loadedValue; // the stored value of the last load
    bool m_noteLoaded = false;
    bool m_loadingValue = false;
    bool m_writing = false;
    bool m_beginningEdit = false;
    bool m_wasEditing = false;
    bool m_modifiedMark = false;
};

} // namespace lv
