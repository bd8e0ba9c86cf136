#pragma once

// A temporary alias folder with its own engine configuration, and small helpers
// that write table files with SQLite's C API (not through the layer under test).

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
inline std::unique_ptr<lv::Query> notesQuery(const QString& sql = QStringLiteral("select * from notbook"))
{
    auto q = std::make_unique<lv::Query>();
    q->setObjectName(QStringLiteral("Query1"));
    q->setDatabaseName(QStringLiteral("Tolvane"));
    q->setRequestLive(true);
    q->sql().add(sql);
    return q;
}

class DbFolder
{
public:
    DbFolder()
    {
        m_config = m_dir.filePath(QStringLiteral("dbengine.ini"));
        writeConfig(QString());
        lv::Session::defaultSession().reset();
        lv::Session::defaultSession().setConfigFile(m_config);
    }
    ~DbFolder() { lv::Session::defaultSession().reset(); }

    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }
    QString config() const { return m_config; }

    void writeConfig(const QString& extra)
    {
        QFile f(m_config);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[Aliases]\nTolvane=" + m_dir.path().toUtf8() + "\n" + extra.toUtf8());
        f.close();
        ::chmod(QFile::encodeName(m_config).constData(), 0600);
    }

    // Runs statements on a table file of the folder, creating it when needed.
    void exec(const QString& fileName, const QString& sql)
    {
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(file(fileName)).constData(), &db), SQLITE_OK);
        char* err = nullptr;
        const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err);
        const QString text = err ? QString::fromUtf8(err) : QString();
        sqlite3_free(err);
        sqlite3_close(db);
        QVERIFY2(rc == SQLITE_OK, qPrintable(text));
    }

    QVariant scalar(const QString& fileName, const QString& sql)
    {
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(file(fileName)).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        QVariant out;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            if (sqlite3_column_type(st, 0) == SQLITE_INTEGER)
                out = QVariant(qint64(sqlite3_column_int64(st, 0)));
            else if (sqlite3_column_type(st, 0) != SQLITE_NULL)
                out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        return out;
    }

    // notbook with the given topics, one note per topic.
    void makeNotes(const QStringList& topics, const QString& category = QStringLiteral("Genel"))
    {
        QString sql = QStringLiteral("CREATE TABLE notbook (Category VARCHAR(30), Question VARCHAR(100), Answer "
                                     "TEXT);");
        for (const QString& t : topics) {
            QString q = t;
            q.replace(QLatin1Char('\''), QStringLiteral("''"));
            sql += QStringLiteral("INSERT INTO notbook VALUES ('%1', '%2', 'body of %2');").arg(category, q);
        }
        exec(QStringLiteral("notbook.DB"), sql);
    }

    QByteArray bytes(const QString& fileName) const
    {
        QFile f(file(fileName));
        if (!f.open(QIODevice::ReadOnly))
            return QByteArray();
        return f.readAll();
    }

private:
    QTemporaryDir m_dir;
    QString m_config;
};

} // namespace lvtest
