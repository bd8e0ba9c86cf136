#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace lv {

// The one default database session: the alias configuration, the list of table
// passwords that every open of a protected table tries, and the keys derived from
// them (so a table opened again is not derived again).
class Session : public QObject
{
    Q_OBJECT
public:
    static Session& defaultSession();

    void addPassword(const QString& password);
    void removePassword(const QString& password);
    void removeAllPasswords();
    bool hasPassword(const QString& password) const;
    int passwordCount() const { return int(m_passwords.size()); }

    // Called when a protected table opens and no password of the list fits.
    // It returns true after it added a password (the open is tried again) and false
    // to give up (the open raises the engine's error). Without a prompt the open fails.
    using PasswordPrompt = std::function<bool(Session& session, const QString& tableName)>;
    void setPasswordPrompt(PasswordPrompt prompt) { m_prompt = std::move(prompt); }
    bool hasPasswordPrompt() const { return bool(m_prompt); }

    // Tells the user what the engine could not do where no caller hears a failure
    // (a table closed at exit). Without a notice the text goes to the log.
    using Notice = std::function<void(const QString& text)>;
    void setNotice(Notice notice) { m_notice = std::move(notice); }
    bool hasNotice() const { return bool(m_notice); }
    void notify(const QString& text);

    // The engine configuration file: $LORVESSA_DB_CONFIG, else
    // $XDG_CONFIG_HOME/lorvessa/dbengine.ini. setConfigFile overrides it (tests, tools).
    QString configFile() const;
    void setConfigFile(const QString& path);
    // The folder of an alias; raises EDBEngineError naming the alias or the file.
    QString aliasPath(const QString& alias) const;
    // The word table's password ([Lorvessa] WordTablePassword); raises when the
    // file can be read by group or others, or the value is not four digits.
    // Empty when the file has no such setting.
    QString wordTablePassword() const;

    // Forgets passwords and derived keys (tests).
    void reset();

    // --- engine internals ---
    bool askPassword(const QString& tableName);
    const std::vector<QByteArray>& passwordBytes() const { return m_passwords; }
    // A key derived before for this salt and password, or empty.
    QByteArray cachedKey(const QByteArray& salt, const QByteArray& password) const;
    void cacheKey(const QByteArray& salt, const QByteArray& password, const QByteArray& key);

private:
    Session();
    ~Session() override;

    struct CachedKey
    {
        QByteArray salt;
        QByteArray password;
        QByteArray key;
    };
    std::vector<QByteArray> m_passwords; // UTF-8
    std::vector<CachedKey> m_keys;
    PasswordPrompt m_prompt;
    Notice m_notice;
    QString m_configOverride;
};

} // namespace lv
