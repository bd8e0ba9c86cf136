#pragma once

// Inside of the database engine: one SQLite connection per alias folder, shared by
// the data sets that are open on it, with the table files attached as schemas.

#include "db/StatementTokens.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

struct sqlite3;

namespace lv {

class Connection
{
public:
    // The shared connection of the alias folder.
    static std::shared_ptr<Connection> forFolder(const QString& folder);
    ~Connection();

    sqlite3* handle() const { return m_db; }
    const QString& folder() const { return m_folder; }

    struct Schema
    {
        QString name; // the schema (and table) name: the file's base name
        QString path;
        bool readOnly = false;
        bool isProtected = false;
        QByteArray key; // protected: the key the image was opened with
        QByteArray salt;
        QByteArray headerBytes;
        bool dirty = false;
        int users = 0; // open results that read this file
    };

    // Files attached while a data set opens are pinned until it has opened, so that
    // making room for one of them never lets go of another.
    const QStringList& pinned() const { return m_pinned; }
    void clearPins() { m_pinned.clear(); }
    void acquire(const QStringList& schemas);
    void release(const QStringList& schemas);

    // The table file for a name ("English.DB", "english", "Urltext.db"), found without
    // regard to case, bare names taking .DB; empty when there is none.
    QString findTableFile(const QString& name) const;
    // Attaches the file of a table (once) and returns its schema; raises when the file
    // is missing, not a table file, corrupted, or protected and no password fits.
    Schema& attachTable(const QString& name, bool readOnly = false);
    // Attaches every table file whose name the statement mentions.
    void attachNamedIn(const std::vector<SqlToken>& tokens);
    // A statement that creates a table gets its own file: the name is qualified with
    // the new file's schema. Returns the statement to run; `created` names the new file.
    QString prepareCreate(const QString& sql, const std::vector<SqlToken>& tokens, QString* created);
    Schema* schemaNamed(const QString& name);
    // Marks protected schemas that a writing statement may have changed.
    void markWritten(const std::vector<SqlToken>& tokens);
    void markWritten(const QString& schema);
    // Writes changed protected images back to their containers.
    void flushProtected();
    void detach(const QString& schema);

    // "<engine text>. File: <path>" for the schema's file when one is known.
    [[noreturn]] void raise(const QString& context = QString()) const;

private:
    explicit Connection(QString folder);
    void attachPlain(Schema& schema);
    void attachProtected(Schema& schema);
    void checkTableFile(const Schema& schema);
    void makeRoom();

    QString m_folder;
    sqlite3* m_db = nullptr;
    std::vector<std::unique_ptr<Schema>> m_schemas;
    QStringList m_pinned;
};

} // namespace lv
