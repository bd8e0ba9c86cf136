#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace lv {

class Session;

// The engine's standard password prompt: caption "Enter password", a masked
// entry, "&OK", "Cancel", and buttons that add the typed password to the
// session's list, remove it, and remove all.
class PasswordDialog : public QDialog
{
    Q_OBJECT
public:
    PasswordDialog(Session& session, const QString& tableName, QWidget* parent = nullptr);

    QString password() const;

private:
    void addClicked();
    void removeClicked();
    void removeAllClicked();

    Session& m_session;
    QLineEdit* m_edit = nullptr;
};

// Shows the dialog modally; "&OK" adds the typed password to the session and returns true.
bool promptForPassword(Session& session, const QString& tableName);

// Makes the dialog the session's password prompt (the start-up does this once).
void installPasswordPrompt(Session& session);

} // namespace lv
