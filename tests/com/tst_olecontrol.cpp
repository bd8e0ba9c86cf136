/*
 * Drives the component registry and the hosting widget together: a test writes a registry file,
 * makes the one shared registry read it, and creates controls by class id through it. Creation
 * errors come back as EOleSysError texts, which the tests compare. Stored state is handed to a
 * control early but takes effect when its tab page is first shown, so those tests set the state,
 * show the tabs and then change the page. Since the registry is shared by the whole process,
 * cleanup() resets it after each test function.
 */
#include "com/ComponentRegistry.h"
#include "com/OleControl.h"
#include "os/Exception.h"
#include "ui/PageControl.h"

#include <QFile>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

// The registry and the host over the real control modules of the build.
class TestOleControl : public QObject
{
    Q_OBJECT

    const QUuid mark{QStringLiteral("{B107E9A1-5BFD-4D59-9681-6C91E948ABDF}")};
    const QUuid glos{QStringLiteral("{0DFF44F6-DF4D-4B31-ACF2-7D7C07B34D47}")};
    QTemporaryDir m_dir;

    static QString module(const char* name) { return QStringLiteral(MODULE_DIR "/%1.so").arg(QLatin1String(name)); }

    QString writeRegistry(const QByteArray& text)
    {
        const QString path = m_dir.filePath(QStringLiteral("components.ini"));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        f.write(text);
        f.close();
        // Set after the file is closed, so the buffered text is on disk before the registry can
        // read it.
        lv::ComponentRegistry::instance().setFile(path);
        return path;
    }

    // An empty result means that the control was created; an exception of another type passes
    // through and fails the test.
    static QString creationFailure(const QUuid& id)
    {
        try {
            lv::OleControl control(id, nullptr);
        } catch (const lv::EOleSysError& e) {
            return e.message();
        }
        return {};
    }

private Q_SLOTS:
    // Qt's test mode moves the standard writable folders, so what is looked up there stays apart
    // from the user's own data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void cleanup() { lv::ComponentRegistry::instance().setFile(QString()); }

    void theRegistryReadsItsClasses()
    {
        // The same id stands under [Other] with a different path and under [classes] in lower case
        // with blanks around it. Only the second may count, giving modules/PellamarkX.so in the
        // file's folder, and the two malformed lines must be passed over.
        const QByteArray text = "; the build writes this file\n"
                                "[Other]\n{B107E9A1-5BFD-4D59-9681-6C91E948ABDF}=/elsewhere.so\n"
                                "[classes]\n"
                                "  {b107e9a1-5bfd-4d59-9681-6c91e948abdf} = modules/PellamarkX.so  \n"
                                "not an entry\n"
                                "{not-a-uuid}=/x.so\n";
        writeRegistry(text);
        auto& registry = lv::ComponentRegistry::instance();
        QCOMPARE(registry.modulePath(mark), m_dir.filePath(QStringLiteral("modules/PellamarkX.so")));
        QCOMPARE(registry.modulePath(glos), QString());

        // A file that does not exist must also drop the entries of the one before it.
        registry.setFile(m_dir.filePath(QStringLiteral("missing.ini")));
        QCOMPARE(registry.modulePath(mark), QString());
    }

    void theRegistryTextReadsBack()
    {
        writeRegistry(lv::componentRegistryText({{mark, QStringLiteral("/a/PellamarkX.so")}}));
        QCOMPARE(lv::ComponentRegistry::instance().modulePath(mark), QStringLiteral("/a/PellamarkX.so"));
    }

    void theBuildRegistersTheThreeControls()
    {
        auto& registry = lv::ComponentRegistry::instance();
        // This test sets no file, so the registry must be back at the default one, which depends
        // on the cleanup() after earlier tests.
        QCOMPARE(registry.file(), lv::ComponentRegistry::defaultFile());
        QVERIFY(QFile::exists(registry.modulePath(mark)));
        QVERIFY(QFile::exists(registry.modulePath(glos)));
        QVERIFY(QFile::exists(registry.modulePath(QUuid(QStringLiteral("{872649D5-17F7-4622-9153-BAE57D2E545A}")))));
    }

    void creationFailures_data()
    {
        QTest::addColumn<QByteArray>("registry");
        QTest::addColumn<QString>("text");
        const QByteArray id = "{B107E9A1-5BFD-4D59-9681-6C91E948ABDF}=";
        QTest::newRow("not registered") << QByteArray("[Classes]\n") << QStringLiteral("Class not registered");
        QTest::newRow("module missing") << QByteArray("[Classes]\n" + id + "/nowhere/PellamarkX.so\n")
                                        << QStringLiteral("The specified module could not be found");
        // This module exists and loads, but its factory does not make the class asked for, so the
        // failure comes one step later than with a missing file.
        QTest::newRow("another class's module") << QByteArray("[Classes]\n" + id + module("PellaglosX").toUtf8() + '\n')
                                                << QStringLiteral("ClassFactory cannot supply requested class");
    }
    void creationFailures()
    {
        QFETCH(QByteArray, registry);
        QFETCH(QString, text);
        writeRegistry(registry);
        QCOMPARE(creationFailure(mark), text);
    }

    void aFileThatIsNoModuleFailsWithTheSystemsText()
    {
        const QString fake = m_dir.filePath(QStringLiteral("fake.so"));
        QFile f(fake);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a shared object");
        f.close();
        writeRegistry("[Classes]\n{B107E9A1-5BFD-4D59-9681-6C91E948ABDF}=" + fake.toUtf8() + '\n');
        const QString text = creationFailure(mark);
        // The wording comes from the system's loader and can differ between systems, so only the
        // file name in it is checked.
        QVERIFY2(text.contains(QStringLiteral("fake.so")), qPrintable(text));
        QVERIFY(text != QStringLiteral("Class not registered"));
    }

    void sizeOffersAndMoves()
    {
        QWidget page;
        page.resize(700, 500);
        // Declared after the page so that it is destroyed first; the other way round the page
        // would delete a child that lives on the stack.
        lv::OleControl control(mark, &page);
        // The natural size first, then the offers; too small an offer is refused.
        QCOMPARE(control.size(), QSize(547, 354));
        control.setWidth(600);
        control.setHeight(400);
        QCOMPARE(control.size(), QSize(600, 400));
        control.setHeight(5);
        QCOMPARE(control.size(), QSize(600, 400));
        control.setTop(-7);
        control.setLeft(12);
        // QRect takes left, top, width and height: the position may be negative, and moving leaves
        // the size at 600 by 400.
        QCOMPARE(control.geometry(), QRect(12, -7, 600, 400));
        QCOMPARE(control.controlProperty(QStringLiteral("Width")).toInt(), 600);
    }

    void theStoredStateWaitsForTheFirstShow()
    {
        QTabWidget pages;
        auto* first = new QWidget;
        auto* second = new QWidget;
        pages.addTab(first, QStringLiteral("1"));
        pages.addTab(second, QStringLiteral("2"));
        auto* control = new lv::OleControl(glos, second);
        // Hexadecimal digits with blanks and line breaks, as the layout keeps them.
        control->setControlDataText(QStringLiteral("54 5046300B5450656C6C61676C6F73580A50656C6C61676C6F7358\n"
                                                   "0743617074696F6E0604476C6F73 0000"));
        QCOMPARE(control->controlData().left(4), QByteArray("TPF0"));
        pages.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pages));
        // The window is on screen, but the control sits on the page that is not current, so it has
        // not been shown yet.
        QVERIFY(!control->isInPlaceActive());

        lv::setActivePage(&pages, second);
        QVERIFY(control->isInPlaceActive());
        QCOMPARE(control->controlWindow()->parentWidget(), control);
        QCOMPARE(control->controlProperty(QStringLiteral("Caption")).toString(), QStringLiteral("Glos"));
        control->setControlProperty(QStringLiteral("Caption"), QStringLiteral("Sözlük"));
        QCOMPARE(control->controlWindow()->windowTitle(), QStringLiteral("Sözlük"));
    }

    void aStateOfAnotherControlIsRefusedWhenThePageShows_data()
    {
        QTest::addColumn<QString>("hex");
        QTest::addColumn<QString>("text");
        QTest::newRow("another class") << QStringLiteral("5450463006544F74686572014100 00")
                                       << QStringLiteral("The stored state belongs to TOther, not to TPellaglosX");
        QTest::newRow("no form stream") << QStringLiteral("0102030405")
                                        << QStringLiteral("The stored state is not a form stream");
        QTest::newRow("cut short") << QStringLiteral("545046300B5450656C6C61")
                                   << QStringLiteral("The stored state ends early");
    }
    void aStateOfAnotherControlIsRefusedWhenThePageShows()
    {
        QFETCH(QString, hex);
        QFETCH(QString, text);
        QTabWidget pages;
        auto* first = new QWidget;
        auto* second = new QWidget;
        pages.addTab(first, QStringLiteral("1"));
        pages.addTab(second, QStringLiteral("2"));
        auto* control = new lv::OleControl(glos, second);
        control->setControlDataText(hex);
        pages.show();
        QString raised;
        try {
            lv::setActivePage(&pages, second);
        } catch (const lv::EOleSysError& e) {
            raised = e.message();
        }
        // If nothing is thrown, raised stays empty and this comparison fails.
        QCOMPARE(raised, text);
        // The error does not undo the page change.
        QCOMPARE(pages.currentWidget(), second);
        QVERIFY(control->activationFailed());
        QVERIFY(!control->isInPlaceActive());
        // Shown again: nothing more is asked of the control.
        lv::setActivePage(&pages, first);
        // Outside the try block, so a second exception would fail the test.
        lv::setActivePage(&pages, second);
    }
};

QTEST_MAIN(TestOleControl)
#include "tst_olecontrol.moc"
