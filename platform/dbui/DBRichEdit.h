#pragma once

#include "DataBinding.h"

#include <QTextEdit>

namespace lv {

// Rich-text edit of one field of the current record.
class DBRichEdit : public QTextEdit, public DataBinding
{
    Q_OBJECT
    Q_PROPERTY(QString dataField READ dataField WRITE setDataField)
    Q_PROPERTY(bool hideSelection READ hideSelection WRITE setHideSelection)

public:
    explicit DBRichEdit(QWidget* parent = nullptr);

    // With hideSelection on, the selection is not drawn while the control
    // does not have the focus.
    bool hideSelection() const { return m_hideSelection; }
    void setHideSelection(bool hide);

private:
    bool m_hideSelection = true;
};

} // namespace lv
