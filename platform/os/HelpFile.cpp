/*
 * Reads help files into a map from context number to topic, and finds such files on disk. load
 * fetches the bytes within the size limit and hands them to parse, which goes through the lines
 * once: header lines until the first topic line, then topic bodies. topic answers from the map
 * that the last parse filled. locate works apart from this state and turns a bare name into a path
 * that load can take.
 */
#include "os/HelpFile.h"

#include "os/RegularFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace lv {

namespace {

const QByteArray magic = QByteArrayLiteral("LORVESSA HELP 1");

} // namespace

bool HelpFile::load(const QString& fileName, QString* error)
{
    const RegularFileRead file = readRegularFile(fileName, maxFileSize);
    // Checked ahead of the general failure so that a file over the limit gets its own message.
    if (file.status == RegularFileRead::TooLarge) {
        if (error)
            *error = QStringLiteral("Yardım dosyası çok büyük: %1").arg(QFileInfo(fileName).fileName());
        return false;
    }
    if (!file.ok()) {
        if (error)
            *error = QStringLiteral("Yardım dosyası açılamadı: %1").arg(QFileInfo(fileName).fileName());
        return false;
    }
    if (!parse(file.bytes, error))
        return false;
    // Set only after a successful parse, so a failed load leaves the earlier name in place.
    m_fileName = fileName;
    return true;
}

bool HelpFile::parse(const QByteArray& bytes, QString* error)
{
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // The earlier contents go before the first check, so they are lost even when the new bytes are
    // refused.
    m_title.clear();
    m_contents = 0;
    m_topics.clear();

    if (bytes.size() > maxFileSize)
        return fail(QStringLiteral("Yardım dosyası çok büyük."));
    QByteArray text = bytes;
    // A UTF-8 byte order mark would otherwise keep the first line from matching the magic text.
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    const QList<QByteArray> lines = text.split('\n');
    if (lines.isEmpty() || lines.first().trimmed() != magic)
        return fail(QStringLiteral("Bu bir yardım dosyası değil."));

    // Points into m_topics. A QMap does not move its entries when others are inserted, so the
    // pointer holds while the body lines gather.
    HelpTopic* current = nullptr;
    HelpTopic skipped; // the body of a repeated context number goes nowhere
    QStringList body;
    // A body is stored only when the next topic line or the end of the text is reached, so this
    // has to run before `current` changes.
    const auto finish = [&]() {
        if (current)
            current->body = body.join(QLatin1Char('\n')).trimmed();
        body.clear();
    };
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QByteArray raw = lines.at(i);
        if (raw.endsWith('\r'))
            raw.chop(1);
        const QString line = QString::fromUtf8(raw);
        if (line.startsWith(QLatin1String("@topic"))) {
            finish();
            const QString rest = line.mid(6).trimmed();
            // The number ends at the first blank: "333 Printing a list" gives context 333 and the
            // title "Printing a list".
            const qsizetype blank = rest.indexOf(QLatin1Char(' '));
            bool ok = false;
            const int context = (blank < 0 ? rest : rest.left(blank)).toInt(&ok);
            if (!ok)
                return fail(QStringLiteral("Yardım dosyasının %1. satırında konu numarası yok.").arg(i + 1));
            if (m_topics.contains(context)) {
                current = &skipped;
                continue;
            }
            HelpTopic& topic = m_topics[context];
            topic.context = context;
            topic.title = blank < 0 ? QString() : rest.mid(blank + 1).trimmed();
            current = &topic;
            continue;
        }
        if (current) {
            body << line;
            continue;
        }
        // Header.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0)
            return fail(QStringLiteral("Yardım dosyasının %1. satırı okunamadı.").arg(i + 1));
        const QString key = line.left(colon).trimmed();
        const QString value = line.mid(colon + 1).trimmed();
        if (key.compare(QLatin1String("Title"), Qt::CaseInsensitive) == 0)
            m_title = value;
        else if (key.compare(QLatin1String("Contents"), Qt::CaseInsensitive) == 0)
            m_contents = value.toInt();
    }
    finish();
    return true;
}

const HelpTopic* HelpFile::topic(int context) const
{
    // The pointer belongs to the map and holds only until the next parse clears it.
    const auto it = m_topics.constFind(context);
    return it == m_topics.constEnd() ? nullptr : &it.value();
}

QStringList HelpFile::searchFolders()
{
    QStringList folders = qEnvironmentVariable("LORVESSA_HELP_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    const QString programFolder = QCoreApplication::applicationDirPath();
    if (!programFolder.isEmpty()) {
        folders << programFolder;
        folders << QDir::cleanPath(programFolder + QStringLiteral("/../share/lorvessa"));
    }
    return folders;
}

QString HelpFile::locate(const QString& name)
{
    if (name.isEmpty())
        return QString();
    if (name.contains(QLatin1Char('/'))) {
        return QFileInfo(name).isFile() ? name : QString();
    }
    // Folder order comes first: a name differing only in case in an earlier folder wins over an
    // exact match in a later one.
    for (const QString& folder : searchFolders()) {
        const QDir dir(folder);
        if (dir.exists(name))
            return dir.filePath(name);
        // Windows habits: the name is found whatever its case.
        const QStringList entries = dir.entryList(QDir::Files);
        for (const QString& entry : entries) {
            if (entry.compare(name, Qt::CaseInsensitive) == 0)
                return dir.filePath(entry);
        }
    }
    return QString();
}

} // namespace lv
