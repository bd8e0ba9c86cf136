/*
 * Starts a probe program in a process of its own for each case and judges the start-up by the
 * lines it prints and its exit code. A temporary alias folder is prepared first, sometimes with a
 * table taken away or with the probe copied beside an edited registry; then run() points the child
 * at that folder, waits for it and hands back its output. A good start prints the opened data
 * sets, the windows and the icon and ends with 0. A failed one prints an error box and ends with
 * 1, with no data set reported as open.
 */
#include "BankFixture.h"
#include "RegistryCopy.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The real start-up over an alias folder: the main window's data sets open as
// it is created, and a table that cannot be opened ends the program.
class TestStartupData : public QObject
{
    Q_OBJECT

    QStringList run(lvtest::Bank& bank, int& exitCode, const QString& program = QStringLiteral(MAINWINDOW_PROBE))
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LORVESSA_DB_CONFIG"), bank.config());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Each run its own single-instance guard.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), bank.folder());
        process.setProcessEnvironment(env);
        process.start(program, {});
        // After 30 seconds the child is killed, and the second wait lets it end before its exit
        // code and output are read.
        if (!process.waitForFinished(30000)) {
            process.kill();
            process.waitForFinished();
        }
        exitCode = process.exitCode();
        // Empty parts are dropped, so a closing line break leaves no empty entry and out.last() is
        // the last line printed.
        return QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private Q_SLOTS:
    void allTablesPresent()
    {
        lvtest::Bank bank;
        int code = -1;
        const QStringList out = run(bank, code);
        QCOMPARE(code, 0);
        // contains() on a list compares whole lines, so a data set missing, added or in another
        // order fails the check.
        QVERIFY2(out.contains(QStringLiteral("open=Query1,tbIng,Table1,tburltext")), qPrintable(out.join(u'|')));
        // The windows carry their layouts' names, and references find them by those.
        QVERIFY2(out.contains(QStringLiteral("windows=splashfrm,Form3,QRetiket,QRListForm,Bulfrm,anifrm")),
                 qPrintable(out.join(u'|')));
        // The program carries the main window's icon, the one of our own.
        QVERIFY2(out.contains(QStringLiteral("icon=256x256 main window's")), qPrintable(out.join(u'|')));
    }

    void aMissingTableShowsTheApplicationErrorAndEnds_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::newRow("notes table") << QStringLiteral("notbook.DB");
        QTest::newRow("Urltext.db") << QStringLiteral("Urltext.db");
    }
    void aMissingTableShowsTheApplicationErrorAndEnds()
    {
        QFETCH(QString, missing);
        lvtest::Bank bank;
        bank.remove(missing);
        int code = -1;
        const QStringList out = run(bank, code);
        QCOMPARE(code, 1);
        QVERIFY2(out.contains(QStringLiteral("box.title=Application Error")), qPrintable(out.join(u'|')));
        // The box must name the table, whatever its case: for notbook.DB a text with "NOTBOOK" in
        // it is enough.
        bool named = false;
        for (const QString& line : out)
            named = named || (line.startsWith(QStringLiteral("box.text=")) &&
                              line.contains(QFileInfo(missing).completeBaseName(), Qt::CaseInsensitive));
        QVERIFY2(named, qPrintable(out.join(u'|')));
        // last() needs a non-empty list, which the check of named has already ensured.
        QVERIFY(out.last() == QStringLiteral("exit 1"));
        for (const QString& line : out)
            QVERIFY(!line.startsWith(QStringLiteral("open=")));
    }

    void anUnregisteredHostedControlShowsTheApplicationErrorAndEnds()
    {
        // The probe in a folder of its own, whose registry lacks the dictionary.
        lvtest::Bank bank;
        QTemporaryDir dir;
        const QString probe = dir.filePath(QStringLiteral("mainwindow_probe"));
        QVERIFY(QFile::copy(QStringLiteral(MAINWINDOW_PROBE), probe));
        const QByteArray own = lvtest::registryWithAbsolutePaths(
            QFileInfo(QStringLiteral(MAINWINDOW_PROBE)).absoluteDir().filePath(QStringLiteral("components.ini")));
        // An empty result would make a registry without entries, and the failure below would no
        // longer come from the one missing class.
        QVERIFY(!own.isEmpty());
        QByteArray registry;
        for (const QByteArray& line : own.split('\n')) {
            if (!line.startsWith("{0DFF44F6-DF4D-4B31-ACF2-7D7C07B34D47}"))
                registry += line + '\n';
        }
        QFile copy(dir.filePath(QStringLiteral("components.ini")));
        QVERIFY(copy.open(QIODevice::WriteOnly));
        copy.write(registry);
        // Closed before the probe starts, so that the buffered text is in the file when the child
        // reads it.
        copy.close();

        int code = -1;
        const QStringList out = run(bank, code, probe);
        QCOMPARE(code, 1);
        QVERIFY2(out.contains(QStringLiteral("box.title=Application Error")), qPrintable(out.join(u'|')));
        bool named = false;
        for (const QString& line : out)
            named = named || (line.startsWith(QStringLiteral("box.text=Exception EOleSysError in module ")) &&
                              line.endsWith(QStringLiteral("Class not registered.")));
        QVERIFY2(named, qPrintable(out.join(u'|')));
        QVERIFY(out.last() == QStringLiteral("exit 1"));
        for (const QString& line : out)
            QVERIFY(!line.startsWith(QStringLiteral("open=")));
    }
};

QTEST_MAIN(TestStartupData)
#include "tst_startup_data.moc"
