/*
 * Looks up settings in an INI file and holds the table passwords, the keys derived from them and
 * the callbacks that reach the user. Alias folders and the word table's password are read from the
 * file on each call, so an edit of it counts from the next call on. Passwords are kept and
 * compared as UTF-8 bytes, and a derived key is found by its salt and password together.
 */
#include "db/Session.h"

#include "os/Exception.h"
#include "os/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sodium.h>
#include <sys/stat.h>

namespace lv {

namespace {

struct IniValue
{
    // Tells a key with an empty value from a missing key; wordTablePassword treats the two
    // differently.
    bool found = false;
    QString value;
};

// A configuration of aliases and one setting; anything near this size is no configuration of ours.
constexpr qint64 maxConfigBytes = 1024 * 1024;

// Reads one key of one section; section and key names match without regard to case.
IniValue readIni(const QString& path, const QString& section, const QString& key)
{
    if (!QFileInfo::exists(path))
        throw EDBEngineError(QStringLiteral("The database engine's configuration file does not exist: %1").arg(path));
    const RegularFileRead file = readRegularFile(path, maxConfigBytes);
    if (file.status == RegularFileRead::TooLarge)
        throw EDBEngineError(QStringLiteral("The database engine's configuration file %1 is larger than %2 bytes")
                                 .arg(path)
                                 .arg(maxConfigBytes));
    if (!file.ok())
        throw EDBEngineError(
            QStringLiteral("Cannot read the database engine's configuration file %1: %2").arg(path, file.reason));
    const QStringList lines = QString::fromUtf8(file.bytes).split(QLatin1Char('\n'));
    QString current;
    IniValue result;
    // Goes through all lines even after the key is found, so a malformed line further down still
    // raises.
    for (int n = 0; n < lines.size(); ++n) {
        // Trimming also takes the "\r" off lines that end in "\r\n".
        const QString line = lines[n].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            if (!line.endsWith(QLatin1Char(']')))
                throw EDBEngineError(QStringLiteral("The database engine's configuration file %1 cannot be read: "
                                                    "line %2 is not a section or a setting")
                                         .arg(path)
                                         .arg(n + 1));
            current = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        // The first equals sign splits the line: "a=b=c" gives the key "a" and the value "b=c". A
        // line that starts with the sign has no key and raises.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            throw EDBEngineError(QStringLiteral("The database engine's configuration file %1 cannot be read: "
                                                "line %2 is not a section or a setting")
                                     .arg(path)
                                     .arg(n + 1));
        // The first match wins; later settings of the same key are ignored.
        if (!result.found && current.compare(section, Qt::CaseInsensitive) == 0 &&
            line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0) {
            result.found = true;
            result.value = line.mid(eq + 1).trimmed();
        }
    }
    return result;
}

} // namespace

Session& Session::defaultSession()
{
    // Built on the first call and destroyed at program exit, where the destructor runs reset().
    static Session session;
    return session;
}

Session::Session() = default;

Session::~Session()
{
    reset();
}

void Session::addPassword(const QString& password)
{
    // Keeps the list free of duplicates, which lets removePassword stop at its first match.
    if (!hasPassword(password))
        m_passwords.push_back(password.toUtf8());
}

void Session::removePassword(const QString& password)
{
    const QByteArray bytes = password.toUtf8();
    for (auto it = m_passwords.begin(); it != m_passwords.end(); ++it) {
        if (*it == bytes) {
            sodium_memzero(it->data(), size_t(it->size()));
            m_passwords.erase(it);
            // The erase has made the iterator invalid, so the loop must not go on.
            return;
        }
    }
}

void Session::removeAllPasswords()
{
    for (QByteArray& p : m_passwords)
        sodium_memzero(p.data(), size_t(p.size()));
    m_passwords.clear();
}

bool Session::hasPassword(const QString& password) const
{
    const QByteArray bytes = password.toUtf8();
    for (const QByteArray& p : m_passwords)
        if (p == bytes)
            return true;
    return false;
}

// An empty variable counts as unset. With neither an override nor a variable, a home of /home/u
// gives /home/u/.config/lorvessa/dbengine.ini. Whether the file exists is checked when it is read.
QString Session::configFile() const
{
    if (!m_configOverride.isEmpty())
        return m_configOverride;
    const QByteArray env = qgetenv("LORVESSA_DB_CONFIG");
    if (!env.isEmpty())
        return QFile::decodeName(env);
    QString base = QFile::decodeName(qgetenv("XDG_CONFIG_HOME"));
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/lorvessa/dbengine.ini");
}

void Session::setConfigFile(const QString& path)
{
    m_configOverride = path;
}

QString Session::aliasPath(const QString& alias) const
{
    const QString file = configFile();
    const IniValue v = readIni(file, QStringLiteral("Aliases"), alias);
    if (!v.found || v.value.isEmpty())
        throw EDBEngineError(QStringLiteral("Unknown database: %1. The alias is not defined in %2").arg(alias, file));
    QString folder = v.value;
    // "~/tables" loses its first character and becomes the home folder plus "/tables". Other
    // forms, such as a bare "~", are not expanded and count as relative paths.
    if (folder.startsWith(QStringLiteral("~/")))
        folder = QDir::homePath() + folder.mid(1);
    // A relative folder starts at the configuration file's own folder, not at the working
    // directory: "tables" set in /srv/db/dbengine.ini means /srv/db/tables.
    if (QFileInfo(folder).isRelative())
        folder = QFileInfo(file).absoluteDir().absoluteFilePath(folder);
    if (!QFileInfo(folder).isDir())
        throw EDBEngineError(
            QStringLiteral("The folder of the alias %1 does not exist: %2 (set in %3)").arg(alias, folder, file));
    return QDir(folder).absolutePath();
}

QString Session::wordTablePassword() const
{
    const QString file = configFile();
    const IniValue v = readIni(file, QStringLiteral("Lorvessa"), QStringLiteral("WordTablePassword"));
    // Returns before the permission check, so a file without this setting may be readable by
    // others.
    if (!v.found)
        return QString();
    // The rule of ~/.pgpass: a file that holds a password must be private to its owner.
    struct stat st;
    // Mode 0600 passes and 0640 raises. A failed stat raises the same error, since the mode is
    // then unknown.
    if (::stat(QFile::encodeName(file).constData(), &st) != 0 || (st.st_mode & (S_IRGRP | S_IROTH | S_IWGRP | S_IWOTH)))
        throw EDBEngineError(QStringLiteral("The database engine's configuration file %1 holds a password but other "
                                            "users can read it; the password is not used. Make the file private "
                                            "(chmod 600 %1)")
                                 .arg(file));
    // The value stays text, so "0042" keeps its zeros. A setting that is present but empty fails
    // here.
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    if (!fourDigits.match(v.value).hasMatch())
        throw EDBEngineError(
            QStringLiteral("The setting WordTablePassword in %1 must be four decimal digits").arg(file));
    return v.value;
}

// Drops the callbacks as well as the passwords and keys; the path given to setConfigFile stays.
void Session::reset()
{
    removeAllPasswords();
    for (CachedKey& k : m_keys) {
        sodium_memzero(k.key.data(), size_t(k.key.size()));
        sodium_memzero(k.password.data(), size_t(k.password.size()));
    }
    m_keys.clear();
    m_prompt = nullptr;
    m_notice = nullptr;
}

void Session::notify(const QString& text)
{
    if (m_notice)
        m_notice(text);
    else
        qWarning("%s", qPrintable(text));
}

// Without a prompt the answer is the same as when the user gives up. The prompt gets the session
// so that it can add the password itself.
bool Session::askPassword(const QString& tableName)
{
    if (!m_prompt)
        return false;
    return m_prompt(*this, tableName);
}

// The salt is part of the match because one password gives another key for another salt. An empty
// array means that nothing was found.
QByteArray Session::cachedKey(const QByteArray& salt, const QByteArray& password) const
{
    // Sizes are compared first because sodium_memcmp reads the same number of bytes from both
    // sides.
    for (const CachedKey& k : m_keys)
        if (k.salt == salt && k.password.size() == password.size() &&
            sodium_memcmp(k.password.constData(), password.constData(), size_t(password.size())) == 0)
            return k.key;
    return QByteArray();
}

void Session::cacheKey(const QByteArray& salt, const QByteArray& password, const QByteArray& key)
{
    // Appends without a search. A second entry for the same salt and password would not be
    // reached, as cachedKey returns the first match.
    m_keys.push_back({salt, password, key});
}

} // namespace lv
