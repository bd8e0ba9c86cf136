/*
 * Points the process-wide component registry at files made in a temporary folder and checks which
 * module path it gives for one class id. A sound file must give a path, while a file that is not a
 * regular one must give an empty string without holding up the caller.
 */
#include "BlockingFiles.h"

#include "com/ComponentRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestComponentRegistry : public QObject
{
    Q_OBJECT

    const QUuid m_id{QStringLiteral("{0DFF44F6-DF4D-4B31-ACF2-7D7C07B34D47}")};

private Q_SLOTS:
    void cleanup() { lv::ComponentRegistry::instance().setFile(QString()); }

    void readsTheClassesOfTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("components.ini"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Mixed line ends, a comment line and a second section stand around the one wanted entry,
        // and none of these may disturb the lookup.
        f.write("; modules\r\n[Classes]\r\n" + m_id.toString().toUtf8() + "=controls/PellaglosX.so\r\n[Other]\n" +
                QUuid::createUuid().toString().toUtf8() + "=x.so\n");
        f.close();
        lv::ComponentRegistry& registry = lv::ComponentRegistry::instance();
        registry.setFile(path);
        // The entry's relative path is resolved against the folder of the registry file, not the
        // working directory.
        QCOMPARE(registry.modulePath(m_id), dir.filePath(QStringLiteral("controls/PellaglosX.so")));
    }

    // A registry that is a FIFO or a link to /dev/zero registers nothing, at
    // once: the start-up neither waits for a writer nor reads without end.
    void aRegistryThatIsNoRegularFileRegistersNothing_data() { lvtest::BlockingFile::addRows(); }
    void aRegistryThatIsNoRegularFileRegistersNothing()
    {
        QFETCH(int, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("components.ini"));
        const lvtest::BlockingFile file(path, lvtest::BlockingFile::Kind(kind));
        QVERIFY(file.made());
        lv::ComponentRegistry& registry = lv::ComponentRegistry::instance();
        registry.setFile(path);
        QCOMPARE(registry.modulePath(m_id), QString());
        QVERIFY(!file.readerWaited());
    }
};

QTEST_GUILESS_MAIN(TestComponentRegistry)
#include "tst_componentregistry.moc"
