#pragma once

// Small real programs for tests that need an outside program: a shell script
// that writes one line per start into a log file, with its arguments and the
// show command it was given.

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

namespace lvtest {

class ScriptProgram
{
public:
    // Writes an executable script `name` into `folder`; each start appends
    // "<show command>|<arguments joined by blanks>" to `<folder>/<name>.log`.
    ScriptProgram(const QString& folder, const QString& name)
        : m_path(QDir(folder).filePath(name)), m_log(m_path + QStringLiteral(".log"))
    {
        QDir().mkpath(folder);
        QFile file(m_path);
        if (file.open(QIODevice::WriteOnly)) {
            const QString script =
                QStringLiteral("#!/bin/sh\nprintf '%s|%s\\n' \"$LORVESSA_SHOW_COMMAND\" \"$*\" >> '") + m_log +
                QStringLiteral("'\n");
            file.write(script.toUtf8());
        }
        file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QString path() const { return m_path; }

    // The starts so far, oldest first.
    QStringList starts() const
    {
        QFile file(m_log);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QString m_path;
    QString m_log;
};

} // namespace lvtest
