/*
 * Asks the user for a table's password and maintains the session's password list from the same
 * dialog. The list buttons act on the session at once and leave the dialog open, whereas OK only
 * closes it and lets promptForPassword add what is still typed. The prompt's result tells the
 * caller whether the user accepted or gave up.
 */
#include "dbui/PasswordPrompt.h"

#include "db/Session.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lv {

// The session is held by reference and must outlive the dialog.
PasswordDialog::PasswordDialog(Session& session, const QString& tableName, QWidget* parent)
    : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("PasswordDialog"));
    setWindowTitle(QStringLiteral("Enter password"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    auto* info = new QLabel(QStringLiteral("Table %1 is protected. Type its password:").arg(tableName), this);
    info->setObjectName(QStringLiteral("PasswordLabel"));
    layout->addWidget(info);

    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("PasswordEdit"));
    m_edit->setEchoMode(QLineEdit::Password);
    // An input method could show the text being composed outside the masked entry.
    m_edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    layout->addWidget(m_edit);

    auto* listButtons = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("&Add"), this);
    add->setObjectName(QStringLiteral("AddButton"));
    // Push buttons in a dialog are auto-default unless told otherwise; with that off on the three
    // list buttons, Enter goes to OK even when one of them has the focus.
    add->setAutoDefault(false);
    auto* remove = new QPushButton(QStringLiteral("&Remove"), this);
    remove->setObjectName(QStringLiteral("RemoveButton"));
    remove->setAutoDefault(false);
    auto* removeAll = new QPushButton(QStringLiteral("Remove a&ll"), this);
    removeAll->setObjectName(QStringLiteral("RemoveAllButton"));
    removeAll->setAutoDefault(false);
    listButtons->addWidget(add);
    listButtons->addWidget(remove);
    listButtons->addWidget(removeAll);
    layout->addLayout(listButtons);

    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    auto* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(add, &QPushButton::clicked, this, &PasswordDialog::addClicked);
    connect(remove, &QPushButton::clicked, this, &PasswordDialog::removeClicked);
    connect(removeAll, &QPushButton::clicked, this, &PasswordDialog::removeAllClicked);
    m_edit->setFocus();
}

QString PasswordDialog::password() const
{
    // This is the real text, not the mask characters, and it is empty after any list button was
    // used, as each clears the entry.
    return m_edit->text();
}

void PasswordDialog::addClicked()
{
    // An empty entry adds nothing. What is added stays in the session even if the dialog is
    // cancelled afterwards.
    if (!m_edit->text().isEmpty())
        m_session.addPassword(m_edit->text());
    m_edit->clear();
}

void PasswordDialog::removeClicked()
{
    m_session.removePassword(m_edit->text());
    m_edit->clear();
}

void PasswordDialog::removeAllClicked()
{
    m_session.removeAllPasswords();
    m_edit->clear();
}

bool promptForPassword(Session& session, const QString& tableName)
{
    PasswordDialog dialog(session, tableName);
    // Cancel discards the typed text, but changes already made with the list buttons remain.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The typed password joins the list; an empty entry after "Add" still retries with the list.
    const QString typed = dialog.password();
    if (!typed.isEmpty())
        session.addPassword(typed);
    return true;
}

void installPasswordPrompt(Session& session)
{
    // The lambda captures nothing and works on the session it is called with, so it holds no
    // reference that could dangle.
    session.setPasswordPrompt([](Session& s, const QString& tableName) { return promptForPassword(s, tableName); });
}

} // namespace lv
