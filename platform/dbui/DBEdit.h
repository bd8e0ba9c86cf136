#pragma once

#include "DataBinding.h"

#include <QLineEdit>

namespace lv {

// One-line edit of one field of the current record.
class DBEdit : public QLineEdit, public DataBinding
{
    Q_OBJECT
    Q_PROPERTY(QString dataField READ dataField WRITE setDataField)

public:
    explicit DBEdit(QWidget* parent = nullptr) : QLineEdit(parent) {}
};

} // namespace lv
