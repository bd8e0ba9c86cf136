#pragma once

// What another program makes of a file we write: LibreOffice, where it is
// installed, converts the file to UTF-8 text, which tests compare with the
// text they wrote. Without `soffice` on the PATH there is no reading, and
// the tests that need it skip.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

namespace lvtest {

inline QString officeProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

// The text of `bytes` (a file named `fileName`) as LibreOffice reads it,
// paragraphs ending in LF, without the byte-order mark and the trailing line
// ends; a null string when the conversion did not run or wrote nothing.
inline QString officeText(const QByteArray& bytes, const QString& fileName = QStringLiteral("note.rtf"))
{
    const QString program = officeProgram();
    QTemporaryDir dir;
    if (program.isEmpty() || !dir.isValid())
        return {};
    const QString input = dir.filePath(fileName);
    QFile file(input);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    file.close();
    QProcess office;
    // A profile of its own, so that no running instance or user setting takes part.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir.path());
    office.setProcessEnvironment(env);
    office.setProcessChannelMode(QProcess::MergedChannels);
    const QString out = dir.filePath(QStringLiteral("out"));
    office.start(program, {QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                           QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("--outdir"), out, input});
    if (!office.waitForFinished(180000))
        return {};
    QFile text(QDir(out).filePath(QFileInfo(fileName).completeBaseName() + QStringLiteral(".txt")));
    if (!text.open(QIODevice::ReadOnly))
        return {};
    QString result = QString::fromUtf8(text.readAll());
    if (result.startsWith(QChar(0xFEFF)))
        result.remove(0, 1);
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    while (result.endsWith(QLatin1Char('\n')))
        result.chop(1);
    return result;
}

} // namespace lvtest
