#pragma once

// A temporary alias folder "Tolvane" with the knowledge bank's six tables and an
// engine configuration that LORVESSA_DB_CONFIG names, for tests of the real
// main window.

#include "tools/TableTool.h"

#include "db/ProtectedTable.h"
#include "db/Session.h"

#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include <sqlite3.h>
#include <sys/stat.h>

namespace lvtest {

// Runs the event loop until `action` has ended it; false when it did not
// within `timeoutMs`.
inline bool endsTheLoop(const std::function<void()>& action, int timeoutMs)
{
    bool timedOut = false;
    QTimer::singleShot(0, action);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, qApp, [&]() {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    guard.start(timeoutMs);
    const int rc = QCoreApplication::exec();
    return rc == 0 && !timedOut;
}

class Bank
{
public:
    explicit Bank(const QStringList& topics = {QStringLiteral("Alpha"), QStringLiteral("Beta"),
                                               QStringLiteral("Gamma")})
    {
        m_folder = m_dir.filePath(QStringLiteral("Tolvane"));
        m_config = m_dir.filePath(QStringLiteral("dbengine.ini"));
        tabletool::createTables(m_folder);
        writeConfig(QString());
        addNotes(topics);
        exec(QStringLiteral("English.DB"), QStringLiteral("INSERT INTO English VALUES ('book', 'kitap')"));
        qputenv("LORVESSA_DB_CONFIG", QFile::encodeName(m_config));
        lv::Session::defaultSession().reset();
        lv::Session::defaultSession().setConfigFile(QString());
    }
    ~Bank() { lv::Session::defaultSession().reset(); }

    QString folder() const { return m_folder; }
    QString file(const QString& name) const { return QDir(m_folder).filePath(name); }
    QString config() const { return m_config; }

    // The configuration, with the word-table password when one is given.
    void writeConfig(const QString& password, int mode = 0600)
    {
        QFile f(m_config);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QByteArray text = "[Aliases]\nTolvane=" + m_folder.toUtf8() + "\n";
        if (!password.isEmpty())
            text += "\n[Lorvessa]\nWordTablePassword=" + password.toUtf8() + "\n";
        f.write(text);
        f.close();
        ::chmod(QFile::encodeName(m_config).constData(), mode_t(mode));
    }

    void protectWordTable(const QString& password)
    {
        lv::protectedtable::protectFile(file(QStringLiteral("English.DB")), password,
                                        lv::protectedtable::minimalCost());
    }

    void remove(const QString& table) { QVERIFY(QFile::remove(file(table))); }

    void addNotes(const QStringList& topics)
    {
        QString sql;
        for (const QString& t : topics) {
            QString q = t;
            q.replace(QLatin1Char('\''), QStringLiteral("''"));
            sql += QStringLiteral("INSERT INTO notbook VALUES ('Genel', '%1', '{\\rtf1 %1}');").arg(q);
        }
        if (!sql.isEmpty())
            exec(QStringLiteral("notbook.DB"), sql);
    }

    void exec(const QString& table, const QString& sql)
    {
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(file(table)).constData(), &db), SQLITE_OK);
        char* err = nullptr;
        const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err);
        const QString text = err ? QString::fromUtf8(err) : QString();
        sqlite3_free(err);
        sqlite3_close(db);
        QVERIFY2(rc == SQLITE_OK, qPrintable(text));
    }

    QString text(const QString& sql)
    {
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(file(QStringLiteral("notbook.DB"))).constData(), &db, SQLITE_OPEN_READONLY,
                        nullptr);
        sqlite3_stmt* st = nullptr;
        QString out;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL)
            out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        sqlite3_close(db);
        return out;
    }

private:
    QTemporaryDir m_dir;
    QString m_folder;
    QString m_config;
};

} // namespace lvtest
