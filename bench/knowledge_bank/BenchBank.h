#pragma once

// A temporary alias folder for the main window: generated notes, an empty word
// table, and the engine configuration that names the folder.

#include "../db/NoteGenerator.h"

#include "db/Session.h"

#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

namespace lvbench {

class BenchBank
{
public:
    explicit BenchBank(int notes)
    {
        generateNotes(m_dir.path(), notes);
        // The other tables that the window opens with its layout, empty.
        createTable(QStringLiteral("English.DB"), "CREATE TABLE English (Ing VARCHAR(40), Tur VARCHAR(80))");
        createTable(QStringLiteral("URL.DB"), "CREATE TABLE URL (URL VARCHAR(255))");
        createTable(QStringLiteral("Urltext.db"), "CREATE TABLE Urltext (URL VARCHAR(255))");
        QFile config(m_dir.filePath(QStringLiteral("dbengine.ini")));
        config.open(QIODevice::WriteOnly);
        config.write("[Aliases]\nTolvane=" + m_dir.path().toUtf8() + "\n");
        config.close();
        lv::Session::defaultSession().setConfigFile(config.fileName());
    }

    QString path() const { return m_dir.path(); }

private:
    void createTable(const QString& file, const char* sql)
    {
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(m_dir.filePath(file)).constData(), &db);
        sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }

    QTemporaryDir m_dir;
};

} // namespace lvbench
