#pragma once

#include "ui_qretk.h"

#include <QWidget>

// The label-sheet report of the address table: three labels across an A4
// sheet, one label per address. Bound by name to the main window's address
// query; created hidden at start-up and never shown.
class TQRetiket : public QWidget, public Ui::TQRetiket
{
    Q_OBJECT

public:
    // Loads the layout and binds the report to "Form3.Qetiket", which must exist.
    explicit TQRetiket(QWidget* parent = nullptr);
    ~TQRetiket() override;

protected:
    void showEvent(QShowEvent* event) override;
};

// The label-sheet report window, set as soon as the start-up has created it.
extern TQRetiket* QRetiket;
