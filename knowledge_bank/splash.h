#pragma once

#include "ui_splash.h"

#include <QImage>
#include <QWidget>

// The splash window, shown modeless during start-up and modal as the about box.
class Tsplashfrm : public QWidget, public Ui::Tsplashfrm
{
    Q_OBJECT
public:
    explicit Tsplashfrm(QWidget* parent = nullptr);
    ~Tsplashfrm() override;

    void Panel1Click(QObject* sender);

protected:
    void showEvent(QShowEvent* event) override;
};

// The program-wide reference to the splash window last created (start-up or about box).
extern Tsplashfrm* splashfrm;

// The about box: a fresh splash window, owned by the application object,
// shown modally in the centre of the screen, then freed.
void showAboutBox();

// The splash picture, decoded from the JPEG kept with the layout.
QImage splashPicture();
