#include "os/ShellExecute.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace lv {

namespace {

// The name under which the program asks the shell for the web browser.
bool namesTheBrowserRequest(const QString& name)
{
    return name.compare(QLatin1String("iexplore"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("iexplore.exe"), Qt::CaseInsensitive) == 0;
}

// A program file as it stands or on the PATH; the browser request is no program file.
QString findProgramFile(const QString& name)
{
    if (name.contains(QLatin1Char('/'))) {
        const QFileInfo info(name);
        return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(name);
}

} // namespace

QString webBrowser()
{
    QStringList candidates = qEnvironmentVariable("BROWSER").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    candidates << QStringLiteral("x-www-browser") << QStringLiteral("sensible-browser");
    for (const QString& candidate : candidates) {
        // An entry may carry arguments for a page to open ("firefox %s"); with
        // no page to open only its program counts.
        const QStringList words = QProcess::splitCommand(candidate.trimmed());
        // A setting that names the browser request itself would send the
        // request round in a circle: it names no browser.
        if (words.isEmpty() || namesTheBrowserRequest(words.first()))
            continue;
        const QString found = findProgramFile(words.first());
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

QString resolveShellProgram(const QString& file)
{
    const QString name = file.trimmed();
    if (name.isEmpty())
        return QString();
    if (namesTheBrowserRequest(name))
        return webBrowser();
    return findProgramFile(name);
}

int shellExecute(QObject* owner, const QString& verb, const QString& file, const QString& parameters,
                 const QString& directory, int showCommand)
{
    Q_UNUSED(owner);
    if (!verb.isEmpty() && verb.compare(QLatin1String("open"), Qt::CaseInsensitive) != 0)
        return SE_ERR_NOASSOC;
    const QString program = resolveShellProgram(file);
    if (program.isEmpty())
        return SE_ERR_FNF;
    if (!directory.isEmpty() && !QFileInfo(directory).isDir())
        return SE_ERR_FNF;

    QProcess process;
    process.setProgram(program);
    process.setArguments(parameters.trimmed().isEmpty() ? QStringList() : QProcess::splitCommand(parameters));
    if (!directory.isEmpty())
        process.setWorkingDirectory(directory);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LORVESSA_SHOW_COMMAND"), QString::number(showCommand));
    process.setProcessEnvironment(environment);
    return process.startDetached() ? SE_OK : SE_ERR_ACCESSDENIED;
}

} // namespace lv
