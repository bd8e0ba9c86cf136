/*
 * Checks a program file and starts it detached, with its standard streams on the null device.
 */
#include "os/ProcessStart.h"

#include <QFileInfo>
#include <QProcess>

namespace lv {

bool startProgram(const QString& programFile, const QStringList& arguments, int showCommand)
{
    const QFileInfo info(programFile);
    if (programFile.isEmpty() || !info.isFile() || !info.isExecutable())
        return false;
    QProcess process;
    // The absolute path keeps QProcess from looking up a bare name on the PATH.
    process.setProgram(info.absoluteFilePath());
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    // The program keeps its own output; a detached child writes to our terminal.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // Starts from our own environment because the one set here replaces the inherited one
    // entirely.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LORVESSA_SHOW_COMMAND"), QString::number(showCommand));
    process.setProcessEnvironment(environment);
    return process.startDetached();
}

} // namespace lv
