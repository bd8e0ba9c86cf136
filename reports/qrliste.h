#pragma once

#include "ui_qrliste.h"

#include <QWidget>

// The address-list report: a framed list of the address table with a title,
// column headings and a page number on every page. Bound by name to the main
// window's address query; created hidden at start-up and never shown.
class TQRListForm : public QWidget, public Ui::TQRListForm
{
    Q_OBJECT

public:
    // Loads the layout and binds the report to "Form3.Qetiket", which must exist.
    explicit TQRListForm(QWidget* parent = nullptr);
    ~TQRListForm() override;

protected:
    void showEvent(QShowEvent* event) override;
};

// The address-list report window, set as soon as the start-up has created it.
extern TQRListForm* QRListForm;
