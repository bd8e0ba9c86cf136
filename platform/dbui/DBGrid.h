#pragma once

#include "DataBinding.h"

#include <QTableView>

namespace lv {

// Grid over the rows of a data source.
class DBGrid : public QTableView, public DataBinding
{
    Q_OBJECT

public:
    explicit DBGrid(QWidget* parent = nullptr) : QTableView(parent) {}
};

} // namespace lv
