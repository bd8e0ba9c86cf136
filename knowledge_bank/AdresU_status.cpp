// TForm3: the status bar's clock, the hint switch and Enter as Tab.

#include "AdresU.h"

#include "os/DateTimeFormat.h"
#include "ui/HandlerCall.h"
#include "ui/HintTracker.h"
#include "ui/KeyPreview.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QTimer>

void TForm3::connectStatusHandlers()
{
    lv::connectHandler(Timer1, &QTimer::timeout, this, &TForm3::Timer1Timer);
    lv::connectHandler(ToolButton2, &QToolButton::clicked, this, &TForm3::pucu1Click);
    connect(pucu1, &QAction::triggered, this, [this]() {
        // A menu entry's check mark is the handler's to set: the toggle that
        // a checkable action makes by itself is taken back first.
        {
            const QSignalBlocker quiet(pucu1);
            pucu1->setChecked(!pucu1->isChecked());
        }
        lv::callHandler([this]() { pucu1Click(); });
    });
    new lv::KeyPreview(this, [this](QChar& key) { FormKeyPress(key); });
}

void TForm3::pucu1Click()
{
    pucu1->setChecked(!pucu1->isChecked());
    lv::setShowHint(this, !lv::showHint(this));
}

void TForm3::Timer1Timer()
{
    // QLocale::system() follows the regional settings as the system announces them.
    StatusBar2->setPanelText(1, clockText(QDateTime::currentDateTime()));
}

QString TForm3::clockText(const QDateTime& when)
{
    return lv::formatDateTime(QStringLiteral("dd mmmm yyyy, dddd   hh:nn:ss"), when, QLocale::system());
}

void TForm3::FormKeyPress(QChar& key)
{
    if (key != QChar(13))
        return;
    key = QChar();
    // Shift with Enter makes the Tab a backward one.
    const bool back = QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
    QWidget* active = focusWidget();
    if (auto* grid = qobject_cast<lv::DBGrid*>(active)) {
        QPointer<lv::DBGrid> target(grid);
        QMetaObject::invokeMethod(
            grid,
            [target, back]() {
                if (target)
                    target->moveToNextCell(!back);
            },
            Qt::QueuedConnection);
        return;
    }
    // At the window the Tab is the dialog Tab: on to the next control of the tab order.
    QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, back ? Qt::Key_Backtab : Qt::Key_Tab,
                                                    back ? Qt::ShiftModifier : Qt::NoModifier));
}
