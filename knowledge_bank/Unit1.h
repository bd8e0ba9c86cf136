#pragma once

#include "ui_Unit1.h"

#include "dbui/DBGrid.h"

#include <QWidget>

class QPainter;

// The find window: an edit box above a striped grid of the web-address table.
// Its grid shows the main window's DataSource2, so the main window is created
// first. Nothing of the program shows it: it lives hidden until the exit.
class TBulfrm : public QWidget, public Ui::TBulfrm
{
    Q_OBJECT

public:
    // Binds the grid to Form3's DataSource2 when the main window exists; the
    // grid stays empty otherwise.
    explicit TBulfrm(QWidget* parent = nullptr);
    ~TBulfrm() override;

    void DBGrid1DrawColumnCell(QPainter* painter, const QRect& rect, int dataCol, lv::Field* column,
                               lv::GridDrawStates state);
};

// The find window, set as soon as the start-up has created it; null again once it is freed.
extern TBulfrm* Bulfrm;
