#include "BlockingFiles.h"

#include "com/ComponentRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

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
        f.write("; modules\r\n[Classes]\r\n" + m_id.toString().toUtf8() + "=controls/PellaglosX.so\r\n[Other]\n" +
                QUuid::createUuid().toString().toUtf8() + "=x.so\n");
        f.close();
        lv::ComponentRegistry& registry = lv::ComponentRegistry::instance();
        registry.setFile(path);
        QCOMPARE(registry.modulePath(m_id), dir.filePath(QStringLiteral("controls/PellaglosX.so")));
    }

    // A registry that is a FIFO or a link to /dev/zero registers nothing, at
    // once: the start-up neither waits for a writer nor reads without end.
    void aRegistryThatIsNoRegularFileRegistersNothing_data()
    {
        QTest::addColumn<bool>("fifo");
        QTest::newRow("FIFO") << true;
        QTest::newRow("link to /dev/zero") << false;
    }
    void aRegistryThatIsNoRegularFileRegistersNothing()
    {
        QFETCH(bool, fifo);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("components.ini"));
        std::unique_ptr<lvtest::WatchedFifo> watched;
        if (fifo) {
            watched = std::make_unique<lvtest::WatchedFifo>(path);
            QVERIFY(watched->made());
        } else {
            QVERIFY(lvtest::linkToDevZero(path));
        }
        lv::ComponentRegistry& registry = lv::ComponentRegistry::instance();
        registry.setFile(path);
        QCOMPARE(registry.modulePath(m_id), QString());
        if (watched)
            QVERIFY(!watched->readerWaited());
    }
};

QTEST_GUILESS_MAIN(TestComponentRegistry)
#include "tst_componentregistry.moc"
