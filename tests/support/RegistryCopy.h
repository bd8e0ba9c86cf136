#pragma once

// The build's component registry names its modules relative to its own
// folder; a test that writes a changed copy of it elsewhere names them in full.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace lvtest {

// The text of the registry `file` with every module path made absolute, or an
// empty text when the file cannot be read.
inline QByteArray registryWithAbsolutePaths(const QString& file)
{
    QFile registry(file);
    if (!registry.open(QIODevice::ReadOnly))
        return QByteArray();
    const QDir folder = QFileInfo(file).absoluteDir();
    QByteArray text;
    for (const QByteArray& line : registry.readAll().split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (line.startsWith('{') && eq > 0)
            text += line.left(eq + 1) +
                    QDir::cleanPath(folder.absoluteFilePath(QString::fromUtf8(line.mid(eq + 1)))).toUtf8() + '\n';
        else if (!line.isEmpty())
            text += line + '\n';
    }
    return text;
}

} // namespace lvtest
