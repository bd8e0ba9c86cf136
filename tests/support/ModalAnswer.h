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
#include <QPointer>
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
// `ignore` is watched, not compared by address: once it is gone, a new
// dialog that the allocator puts at the same address is answered.
inline void whenModal(std::function<void(QWidget*)> answer, std::shared_ptr<SeenDialog> seen = {},
                      int timeoutMs = 60000, QWidget* ignore = nullptr)
{
    // A child of the application, so one still waiting when the test ends
    // goes with it; otherwise it deletes itself after the answer or the deadline.
    class Poll : public QObject
    {
    public:
        Poll(std::function<void(QWidget*)> onModal, std::shared_ptr<SeenDialog> seenDialog, int waitMs,
             QWidget* notThis)
            : QObject(QCoreApplication::instance()), m_answer(std::move(onModal)), m_seen(std::move(seenDialog)),
              m_deadline(waitMs), m_ignore(notThis)
        {
            m_timer.setSingleShot(true);
            QObject::connect(&m_timer, &QTimer::timeout, this, [this]() { run(); });
            m_timer.start(0);
        }

    private:
        void run()
        {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal != m_ignore.data() && modal->isVisible()) {
                if (m_seen) {
                    m_seen->seen = true;
                    m_seen->objectName = modal->objectName();
                    m_seen->className = QString::fromLatin1(modal->metaObject()->className());
                    m_seen->title = modal->windowTitle();
                    if (auto* box = qobject_cast<QMessageBox*>(modal))
                        m_seen->text = box->text();
                    for (auto* b : modal->findChildren<QAbstractButton*>())
                        if (b->isVisible() && !b->text().isEmpty())
                            m_seen->buttons << b->text();
                }
                m_answer(modal);
                deleteLater();
                return;
            }
            if (m_deadline.hasExpired())
                deleteLater();
            else
                m_timer.start(10);
        }

        std::function<void(QWidget*)> m_answer;
        std::shared_ptr<SeenDialog> m_seen;
        QDeadlineTimer m_deadline;
        QPointer<QWidget> m_ignore;
        QTimer m_timer;
    };
    new Poll(std::move(answer), std::move(seen), timeoutMs, ignore);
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
