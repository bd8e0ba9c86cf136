#pragma once

// A temporary alias folder "Tolvane" with the knowledge bank's six tables and an
// engine configuration that LORVESSA_DB_CONFIG names, for tests of the real
// main window.

#include "AliasFolder.h"
#include "NotesTable.h"

#include "tools/TableTool.h"

#include "db/ProtectedTable.h"
#include "db/Session.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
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
        : m_folder(lvfixture::AliasFolder::Layout::Subfolder)
    {
        m_folder.createProgramTables();
        writeConfig(QString());
        addNotes(topics);
        exec(QStringLiteral("English.DB"), QStringLiteral("INSERT INTO English VALUES ('book', 'kitap')"));
        m_folder.pointSessionByEnvironment();
    }

    QString folder() const { return m_folder.path(); }
    QString file(const QString& name) const { return m_folder.file(name); }
    QString config() const { return m_folder.config(); }

    // The configuration, with the word-table password when one is given.
    void writeConfig(const QString& password, int mode = 0600) { QVERIFY(m_folder.writeConfig(password, mode)); }

    void protectWordTable(const QString& password)
    {
        lv::protectedtable::protectFile(file(QStringLiteral("English.DB")), password,
                                        lv::protectedtable::minimalCost());
    }

    void remove(const QString& table) { QVERIFY(QFile::remove(file(table))); }

    void addNotes(const QStringList& topics)
    {
        const QString sql = lvfixture::topicNotesSql(topics, QStringLiteral("Genel"), QStringLiteral("{\\rtf1 %1}"));
        if (!sql.isEmpty())
            exec(QStringLiteral("notbook.DB"), sql);
    }

    // One note a body, topics "Konu 1", "Konu 2"...; an invalid body stores NULL.
    void addBodies(const QVariantList& bodies)
    {
        const QString sql = lvfixture::numberedNotesSql(bodies);
        if (!sql.isEmpty())
            exec(QStringLiteral("notbook.DB"), sql);
    }

    void exec(const QString& table, const QString& sql)
    {
        QString error;
        QVERIFY2(m_folder.exec(table, sql, &error), qPrintable(error));
    }

    // The first value of `sql` on the notes table, as text.
    QString text(const QString& sql) { return m_folder.text(QStringLiteral("notbook.DB"), sql); }

private:
    lvfixture::AliasFolder m_folder;
};

} // namespace lvtest
