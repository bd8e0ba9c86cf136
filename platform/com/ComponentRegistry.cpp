#include "ComponentRegistry.h"

#include "os/RegularFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace lv {

ComponentRegistry& ComponentRegistry::instance()
{
    static ComponentRegistry registry;
    return registry;
}

QString ComponentRegistry::defaultFile()
{
    // A program in its build folder has its registry beside it; an installed
    // one finds it with its modules, in lib/lorvessa beside its bin folder.
    const QDir programFolder(QCoreApplication::applicationDirPath());
    const QString beside = programFolder.filePath(QStringLiteral("components.ini"));
    const QString installed =
        QDir::cleanPath(programFolder.filePath(QStringLiteral("../lib/lorvessa/components.ini")));
    if (!QFileInfo::exists(beside) && QFileInfo::exists(installed))
        return installed;
    return beside;
}

void ComponentRegistry::setFile(const QString& file)
{
    m_file = file;
    m_loaded = false;
    m_modules.clear();
}

QString ComponentRegistry::file() const
{
    return m_file.isEmpty() ? defaultFile() : m_file;
}

QString ComponentRegistry::modulePath(const QUuid& classId)
{
    if (!m_loaded)
        load();
    return m_modules.value(classId);
}

void ComponentRegistry::load()
{
    m_loaded = true;
    m_modules.clear();
    const QString path = file();
    // The file is small: a few lines per module. One that cannot be read, that
    // is no regular file or that is far larger registers nothing.
    const RegularFileRead file = readRegularFile(path, 1024 * 1024);
    if (!file.ok())
        return;
    const QDir base = QFileInfo(path).absoluteDir();
    bool inClasses = false;
    for (const QByteArray& bytes : file.bytes.split('\n')) {
        const QString line = QString::fromUtf8(bytes).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            inClasses =
                line.mid(1, line.size() - 2).trimmed().compare(QLatin1String("Classes"), Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inClasses)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QUuid id = QUuid::fromString(QStringView(line).left(eq).trimmed());
        const QString module = line.mid(eq + 1).trimmed();
        if (id.isNull() || module.isEmpty())
            continue;
        m_modules.insert(id, QDir::cleanPath(base.absoluteFilePath(module)));
    }
}

QByteArray componentRegistryText(const QHash<QUuid, QString>& modules)
{
    QByteArray text = "[Classes]\n";
    for (auto it = modules.cbegin(); it != modules.cend(); ++it)
        text += it.key().toString(QUuid::WithBraces).toUpper().toUtf8() + '=' + it.value().toUtf8() + '\n';
    return text;
}

} // namespace lv
