#pragma once

// Answers the modal dialogs that the code under test opens: a queued call
// waits for the active modal widget and hands it to a function, which
// typically presses one of its buttons.

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace lvtest {

// What the dialog showed, for the test to check afterwards.
struct SeenDialog
{
    bool seen = false;
    QString objectName;
    QString className;
    QString title;
    QString text; // a message box's text
    QStringList buttons;
};

inline QString plainButtonText(QString text)
{
    return text.remove(QLatin1Char('&'));
}

inline QAbstractButton* findButton(QWidget* dialog, const QString& label)
{
    const QString wanted = plainButtonText(label);
    for (auto* button : dialog->findChildren<QAbstractButton*>()) {
        if (plainButtonText(button->text()) == wanted && button->isVisible())
            return button;
    }
    return nullptr;
}

// Calls `answer` with the next modal widget that becomes active (other than
// `ignore`), within `timeoutMs`. Fills `seen` before the answer runs.
inline void whenModal(std::function<void(QWidget*)> answer, std::shared_ptr<SeenDialog> seen = {},
                      int timeoutMs = 60000, QWidget* ignore = nullptr)
{
    auto deadline = std::make_shared<QDeadlineTimer>(timeoutMs);
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [=]() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != ignore && modal->isVisible()) {
            if (seen) {
                seen->seen = true;
                seen->objectName = modal->objectName();
                seen->className = QString::fromLatin1(modal->metaObject()->className());
                seen->title = modal->windowTitle();
                if (auto* box = qobject_cast<QMessageBox*>(modal))
                    seen->text = box->text();
                for (auto* b : modal->findChildren<QAbstractButton*>())
                    if (b->isVisible() && !b->text().isEmpty())
                        seen->buttons << b->text();
            }
            answer(modal);
            return;
        }
        if (!deadline->hasExpired())
            QTimer::singleShot(10, *poll);
    };
    QTimer::singleShot(0, *poll);
}

// Presses the button labelled `label` (ampersands ignored) on the next modal dialog.
inline std::shared_ptr<SeenDialog> pressOnModal(const QString& label, int timeoutMs = 60000)
{
    auto seen = std::make_shared<SeenDialog>();
    whenModal(
        [label](QWidget* dialog) {
            if (auto* button = findButton(dialog, label))
                button->click();
            else if (auto* d = qobject_cast<QDialog*>(dialog))
                d->reject();
            else
                dialog->close();
        },
        seen, timeoutMs);
    return seen;
}

} // namespace lvtest
