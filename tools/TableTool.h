#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>
#include <vector>

namespace tabletool {

// A failure that the tool reports on stderr before it exits with status 1.
struct Failure : std::runtime_error
{
    explicit Failure(const QString& text) : std::runtime_error(text.toStdString()) {}
};

// The six tables of the knowledge bank: file name and the statement that creates its table.
struct TableDef
{
    const char* file;
    const char* create;
};
const std::vector<TableDef>& tableDefs();

// Creates the six empty tables in `folder` (made when missing); refuses to touch an
// existing table file. Returns the files it created.
QStringList createTables(const QString& folder);

// Writes the engine configuration (mode 0600, atomically); refuses an existing file
// unless `replace`.
void writeConfig(const QString& configPath, const QString& alias, const QString& folder,
                 const QString& wordTablePassword, bool replace);

struct Note
{
    QString category;
    QString question;
    QString markup; // paragraphs by line; **bold**, //italic//, __underlined__, "# " heading
};
const std::vector<Note>& sampleNotes();
// Simple RTF source in code page 1254, Verdana, for a note's markup.
QByteArray rtfBody(const QString& markup);

struct WordPair
{
    QString english;
    QString turkish;
};
// Headword (lower case) and its first sense, from a dictd index and its .dict.dz.
std::vector<WordPair> readDictionary(const QString& indexPath, const QString& dictPath);

// The whole sample bank; returns the word-table password it chose.
QString createSample(const QString& folder, const QString& configPath, const QString& dictPrefix);

} // namespace tabletool
