#include "splash.h"

#include "ui/Application.h"
#include "ui/Jpeg.h"

#include <QFile>
#include <QPixmap>

#include <memory>

Tsplashfrm* splashfrm = nullptr;

// At global scope: Q_INIT_RESOURCE declares the resource initialiser where it is used.
static void initSplashResources()
{
    // The resources live in a static library; nothing else would pull them in.
    Q_INIT_RESOURCE(splash);
}

namespace {

void setPixelHeight(QWidget* widget, int pixels)
{
    QFont font = widget->font();
    font.setPixelSize(pixels);
    widget->setFont(font);
}

} // namespace

QImage splashPicture()
{
    initSplashResources();
    QFile file(QStringLiteral(":/splash/splash.jpg"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return lv::decodeJpeg(file.readAll());
}

Tsplashfrm::Tsplashfrm(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setupUi(this);
    setFixedSize(280, 205);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    setPixelHeight(this, 11);

    for (QLabel* label : {Label1, Label2, Label3, Label4})
        setPixelHeight(label, 29);
    for (QLabel* label : {Label9, Label10})
        setPixelHeight(label, 19);
    for (QLabel* label : {Label5, Label6, Label7})
        setPixelHeight(label, 11);

    // Each text is drawn twice for an embossed look: a white copy on the
    // button-face colour, and one pixel away a transparent copy in the
    // window-text colour over it.
    const QColor face = palette().color(QPalette::Button);
    const QColor ink = palette().color(QPalette::WindowText);
    for (QLabel* label : {Label2, Label3, Label9, Label5, Label7}) {
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, Qt::white);
        pal.setColor(QPalette::Window, face);
        label->setPalette(pal);
        label->setAutoFillBackground(true);
    }
    for (QLabel* label : {Label1, Label4, Label10, Label6, Label8}) {
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, ink);
        label->setPalette(pal);
        label->setAutoFillBackground(false);
    }
    for (QLabel* label : findChildren<QLabel*>())
        if (label != Image1)
            label->adjustSize();

    Image1->setGeometry(Panel2->alignRect());
    Image1->setPixmap(QPixmap::fromImage(splashPicture()));

    connect(Panel1, &lv::Panel::clicked, this, [this]() { Panel1Click(Panel1); });
}

Tsplashfrm::~Tsplashfrm()
{
    if (splashfrm == this)
        splashfrm = nullptr;
}

void Tsplashfrm::Panel1Click(QObject*)
{
    close();
}

void Tsplashfrm::showEvent(QShowEvent* event)
{
    lv::centreOnScreen(this);
    QWidget::showEvent(event);
}

void showAboutBox()
{
    auto window = std::make_unique<Tsplashfrm>();
    splashfrm = window.get();
    if (auto* app = lv::Application::instance())
        app->adopt(window.get());
    lv::showModal(window.get());
}
