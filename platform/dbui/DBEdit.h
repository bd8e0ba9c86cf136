#pragma once

#include "db/DataSource.h"

#include <QLineEdit>

namespace lv {

class Field;

// A one-line edit bound to one field of a data source. It shows the field of the
// current row and follows every move, content and state change; while the data
// set is closed it is empty and disabled. Typing starts edit state through the
// data source (refused when the data set or the field cannot be modified); Esc
// puts the field's value back; the text goes into the field before a post and
// when the edit loses the focus.
class DBEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(QString dataField READ dataField WRITE setDataField)
public:
    explicit DBEdit(QWidget* parent = nullptr);
    ~DBEdit() override;

    DataSource* dataSource() const { return m_link.dataSource(); }
    void setDataSource(DataSource* source);
    QString dataField() const { return m_dataField; }
    void setDataField(const QString& name);

    // The bound field of the open data set, or nullptr.
    Field* field() const;
    // Whether the user changed the text since it was last read from the field.
    bool textChanged() const { return m_changed; }

    // Writes the text into the field when the user changed it.
    void updateRecord();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    class Link : public DataLink
    {
    public:
        explicit Link(DBEdit* edit) : m_edit(edit) {}

    protected:
        void activeChanged() override { m_edit->reload(); }
        void dataSetChanged() override { m_edit->reload(); }
        void dataSetScrolled(int) override { m_edit->reload(); }
        void recordChanged(Field* field) override;
        void editingChanged() override { m_edit->editingChanged(); }
        void updateData() override { m_edit->writeField(); }

    private:
        DBEdit* m_edit;
    };

    void reload();
    void editingChanged();
    void writeField();
    bool canModify() const;
    // Puts the data set into edit state before a change of the text; false refuses the change.
    bool beginChange();
    void userEdited();

    Link m_link{this};
    QString m_dataField;
    bool m_changed = false;
    bool m_reloading = false;
    bool m_writing = false;
};

} // namespace lv
