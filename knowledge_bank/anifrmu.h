#pragma once

#include "ui_anifrmu.h"

#include <QWidget>

// The please-wait window: "Lütfen Bekleyiniz !" beside a looping animation.
// The start-up creates it hidden and nothing shows it; everything about it
// is its layout.
class Tanifrm : public QWidget, public Ui::Tanifrm
{
    Q_OBJECT
public:
    explicit Tanifrm(QWidget* parent = nullptr);
    ~Tanifrm() override;

protected:
    void showEvent(QShowEvent* event) override;
};

// The please-wait window, set by the application object when it creates it.
extern Tanifrm* anifrm;
