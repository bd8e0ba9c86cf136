#pragma once

// A temporary alias folder with its own engine configuration, and small helpers
// that write table files with SQLite's C API (not through the layer under test).

#include "AliasFolder.h"
#include "NotesTable.h"

#include "db/Query.h"
#include "db/Session.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sqlite3.h>
#include <sys/stat.h>

namespace lvtest {

// The notes query as the main window declares it: live, on the alias "Tolvane".
using lvfixture::notesQuery;

// The shared alias folder; what it fails to write fails the test.
class DbFolder
{
public:
    DbFolder()
    {
        writeConfig(QString());
        m_folder.pointSession();
    }

    QString path() const { return m_folder.path(); }
    QString file(const QString& name) const { return m_folder.file(name); }
    QString config() const { return m_folder.config(); }

    void writeConfig(const QString& extra) { QVERIFY(m_folder.writeConfig(QString(), 0600, extra.toUtf8())); }

    // Runs statements on a table file of the folder, creating it when needed.
    void exec(const QString& fileName, const QString& sql)
    {
        QString error;
        QVERIFY2(m_folder.exec(fileName, sql, &error), qPrintable(error));
    }

    QVariant scalar(const QString& fileName, const QString& sql) { return m_folder.scalar(fileName, sql); }

    // notbook with the given topics, one note per topic.
    void makeNotes(const QStringList& topics, const QString& category = QStringLiteral("Genel"))
    {
        exec(QStringLiteral("notbook.DB"),
             lvfixture::notesTableSql() + QLatin1Char(';') +
                 lvfixture::topicNotesSql(topics, category, QStringLiteral("body of %1")));
    }

    QByteArray bytes(const QString& fileName) const
    {
        QFile f(file(fileName));
        if (!f.open(QIODevice::ReadOnly))
            return QByteArray();
        return f.readAll();
    }

private:
    lvfixture::AliasFolder m_folder;
};

} // namespace lvtest
