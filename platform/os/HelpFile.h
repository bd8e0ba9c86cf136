#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace lv {

// Our help file format (UTF-8 text):
//
//   LORVESSA HELP 1
//   Title: <the file's title>
//   Contents: <context number of the contents topic>
//
//   @topic 333 <topic title>
//   <topic body: HTML; <a href="topic:334"> leads to another topic>
//   @topic 334 ...
//
// Header lines come before the first topic; a line that starts with "#" there
// is a comment. Context numbers are whole numbers; a number given twice keeps
// its first topic.
struct HelpTopic
{
    int context = 0;
    QString title;
    QString body;
};

class HelpFile
{
public:
    // Reads a help file. Returns false, with the reason in `error`, when the
    // file cannot be read, is too large or is not one of ours.
    bool load(const QString& fileName, QString* error = nullptr);
    bool parse(const QByteArray& bytes, QString* error = nullptr);

    QString fileName() const { return m_fileName; }
    QString title() const { return m_title; }
    int contentsContext() const { return m_contents; }
    const HelpTopic* topic(int context) const;
    QList<int> contexts() const { return m_topics.keys(); }

    // Where a bare file name is looked for: the folders of
    // $LORVESSA_HELP_PATH (colon-separated), the program's folder, then
    // ../share/lorvessa beside it. A name with a folder is taken as it is.
    static QStringList searchFolders();
    // The file that a help request for `name` reads, or an empty text.
    static QString locate(const QString& name);

    static constexpr qint64 maxFileSize = 16 * 1024 * 1024;

private:
    QString m_fileName;
    QString m_title;
    int m_contents = 0;
    QMap<int, HelpTopic> m_topics;
};

} // namespace lv
