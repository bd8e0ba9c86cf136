#include "anifrmu.h"

#include "ui/Application.h"

Tanifrm* anifrm = nullptr;

Tanifrm::Tanifrm(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setupUi(this);
    setFixedSize(182, 61);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    QFont font = this->font();
    font.setPixelSize(11);
    setFont(font);
    Label1->adjustSize();
}

Tanifrm::~Tanifrm()
{
    if (anifrm == this)
        anifrm = nullptr;
}

void Tanifrm::showEvent(QShowEvent* event)
{
    // The designed position is not used: it shows in the middle of the screen.
    lv::centreOnScreen(this);
    QWidget::showEvent(event);
}
