/*
 * Takes Windows-style file names apart as plain text, without looking at the disk. winampPath
 * chains the two extract functions and adds a fixed tail; mapToFileSystem then decides whether
 * such a path can be used here.
 */
#include "os/PlayerPath.h"

namespace lv {

namespace {

bool isDelimiter(QChar c)
{
    return c == u'\\' || c == u'/' || c == u':';
}

bool isSlash(QChar c)
{
    return c == u'\\' || c == u'/';
}

} // namespace

QString extractFilePath(const QString& fileName)
{
    for (qsizetype i = fileName.size() - 1; i >= 0; --i) {
        if (isDelimiter(fileName.at(i)))
            return fileName.left(i + 1);
    }
    return QString();
}

QString extractFileDrive(const QString& fileName)
{
    if (fileName.size() >= 2 && fileName.at(1) == u':')
        return fileName.left(2);
    if (fileName.size() >= 2 && isSlash(fileName.at(0)) && isSlash(fileName.at(1))) {
        // Two slashes, the server, one slash, the share.
        qsizetype at = 2;
        while (at < fileName.size() && !isSlash(fileName.at(at)))
            ++at;
        if (at >= fileName.size())
            return fileName; // a server name alone
        // Steps over the slash before the share: "\\srv\share\app" stops at 5, goes on from 6 and
        // ends at 11, giving "\\srv\share".
        ++at;
        while (at < fileName.size() && !isSlash(fileName.at(at)))
            ++at;
        return fileName.left(at);
    }
    return QString();
}

QString winampPath(const QString& programFile)
{
    // With no drive part the result starts at "\Program Files".
    return extractFileDrive(extractFilePath(programFile)) + QStringLiteral("\\Program Files\\winamp\\winamp.exe");
}

QString mapToFileSystem(const QString& windowsPath)
{
    if (windowsPath.size() >= 2 && windowsPath.at(1) == u':')
        return QString();
    QString path = windowsPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

} // namespace lv
