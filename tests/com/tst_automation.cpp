/*
 * Checks the automation layer from the caller's side: variants, the registry of servers, and the
 * Word and Excel servers that stand in front of an office suite. Calls go through an OleObject
 * made from a program id, either to a Recorder that logs them or to an office server that starts a
 * script posing as the suite. The tests then compare the Recorder's log or the script's list of
 * starts. PATH and the registry are shared by the whole process, so cleanup() puts both back after
 * each test.
 */
#include "ScriptProgram.h"

#include "com/Automation.h"
#include "com/OfficeServers.h"
#include "os/Exception.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// An in-process server that notes every call.
class Recorder : public lv::DispatchTable
{
public:
    // The log is borrowed and must outlive the server, whose destructor still writes to it. The
    // tests therefore declare the log before the object.
    explicit Recorder(QStringList* log) : m_log(log)
    {
        // Writes the kind of call, the number of arguments and whether a result is wanted: "Ping 1
        // 0 0" is a plain call without arguments whose result is not asked for. It returns 7 in
        // each case.
        addMember(QStringLiteral("Ping"), [this](lv::DispatchKinds kind, const QList<lv::OleVariant>& args, bool want) {
            *m_log << QStringLiteral("Ping %1 %2 %3").arg(int(kind)).arg(args.size()).arg(want);
            return lv::OleVariant(7);
        });
        addMember(QStringLiteral("Fail"), [](lv::DispatchKinds, const QList<lv::OleVariant>&, bool) -> lv::OleVariant {
            throw lv::EOleError(QStringLiteral("server says no"));
        });
    }
    // Shows in the log when the last reference to the server has gone.
    ~Recorder() override { *m_log << QStringLiteral("released"); }

private:
    QStringList* m_log;
};

} // namespace

class TestAutomation : public QObject
{
    Q_OBJECT

    QByteArray m_path;

private Q_SLOTS:
    void initTestCase() { m_path = qgetenv("PATH"); }
    void cleanup()
    {
        qputenv("PATH", m_path);
        // Drops the test's own factories, which refer to a log that no longer exists once the test
        // has returned.
        lv::AutomationRegistry::instance().reset();
    }

    void booleanIsTheAutomationBoolean()
    {
        // Automation stores true as -1, with all bits set, not as 1.
        QCOMPARE(lv::OleVariant::fromBool(true).boolValue(), qint16(-1));
        QCOMPARE(lv::OleVariant::fromBool(false).boolValue(), qint16(0));
        QCOMPARE(lv::OleVariant::fromBool(true).type(), lv::OleVariant::Type::Boolean);
        QVERIFY(lv::OleVariant(QStringLiteral("True")).toBool());
        QVERIFY(!lv::OleVariant(0).toBool());
        // A text that is no known boolean raises an error instead of counting as false.
        QVERIFY_THROWS_EXCEPTION(lv::EOleError, lv::OleVariant(QStringLiteral("evet")).toBool());
    }

    void progIdsAndNamesIgnoreCase()
    {
        QStringList log;
        lv::AutomationRegistry::instance().registerServer(QStringLiteral("Test.Server"),
                                                          [&log]() { return std::make_shared<Recorder>(&log); });
        {
            lv::OleObject object = lv::createOleObject(QStringLiteral("TEST.server"));
            QCOMPARE(object.call(QStringLiteral("pInG")).value().toInt(), 7);
            QCOMPARE(object.get(QStringLiteral("PING")).value().toInt(), 7);
            object.set(QStringLiteral("ping"), lv::OleVariant::fromBool(true));
        }
        // The kinds are bit flags: 1 for a method, 2 for reading and 4 for setting a property. A
        // read is sent as 3, which is why get() reaches Ping although it is a method. The block
        // above has ended, so the release is already logged.
        QCOMPARE(log, (QStringList{QStringLiteral("Ping 1 0 0"), QStringLiteral("Ping 3 0 1"),
                                   QStringLiteral("Ping 4 1 0"), QStringLiteral("released")}));
    }

    void failures()
    {
        QStringList log;
        QVERIFY_THROWS_EXCEPTION(lv::EOleSysError, lv::createOleObject(QStringLiteral("No.Such.Server")));
        // The macro above checks only the type of the exception; this second attempt looks at its
        // message.
        try {
            lv::createOleObject(QStringLiteral("No.Such.Server"));
        } catch (const lv::Exception& e) {
            QCOMPARE(e.message(), QStringLiteral("Invalid class string"));
        }
        lv::AutomationRegistry::instance().registerServer(QStringLiteral("Test.Server"),
                                                          [&log]() { return std::make_shared<Recorder>(&log); });
        lv::OleObject object = lv::createOleObject(QStringLiteral("Test.Server"));
        QVERIFY_THROWS_EXCEPTION(lv::EOleError, object.call(QStringLiteral("Unknown")));
        QVERIFY_THROWS_EXCEPTION(lv::EOleError, object.call(QStringLiteral("Fail")));
        // A result that is not an object cannot be used as one.
        QVERIFY_THROWS_EXCEPTION(lv::EOleError, object.getObject(QStringLiteral("Ping")));
        // Gives up the only reference, so the server is destroyed here and not at the end of the
        // test. A later call on the empty object has to raise an error.
        object.release();
        QCOMPARE(log.last(), QStringLiteral("released"));
        QVERIFY_THROWS_EXCEPTION(lv::EOleError, object.call(QStringLiteral("Ping")));
    }

    void withoutOfficeSuiteCreationFails()
    {
        QTemporaryDir empty;
        // With an empty folder as the whole PATH no suite can be found. The program ids stay
        // registered all the same; it is the creation that fails.
        qputenv("PATH", empty.path().toUtf8());
        QCOMPARE(lv::officeSuiteProgram(), QString());
        for (const QString& progId : {QStringLiteral("Word.Basic"), QStringLiteral("Excel.Application")}) {
            QVERIFY(lv::AutomationRegistry::instance().isRegistered(progId));
            QVERIFY_THROWS_EXCEPTION(lv::EOleSysError, lv::createOleObject(progId));
        }
    }

    void wordOpensANewTextDocument()
    {
        QTemporaryDir bin;
        lvtest::ScriptProgram suite(bin.path(), QStringLiteral("soffice"));
        qputenv("PATH", bin.path().toUtf8());
        {
            // Shown and given a new document: one start of the suite, with that document.
            lv::OleObject word = lv::createOleObject(QStringLiteral("Word.Basic"));
            word.call(QStringLiteral("AppShow"));
            word.call(QStringLiteral("FileNew"));
            // The suite is a separate process, so its start is waited for. AppShow and the first
            // FileNew together make one start, and the second FileNew makes another.
            QTRY_COMPARE(suite.starts(), QStringList{QStringLiteral("5|--nologo --writer")});
            word.call(QStringLiteral("FileNew"));
            QTRY_COMPARE(suite.starts().size(), 2);
            QCOMPARE(suite.starts().last(), QStringLiteral("5|--nologo --writer"));
        }
        // Leaves time for an unwanted third start to show up: releasing Word after it has opened
        // documents must not start the suite again.
        QTest::qWait(100);
        QCOMPARE(suite.starts().size(), 2);
        {
            // Shown and released without a document: the suite still comes up, once.
            lv::OleObject word = lv::createOleObject(QStringLiteral("Word.Basic"));
            word.call(QStringLiteral("AppShow"));
        }
        QTRY_COMPARE(suite.starts().size(), 3);
        QCOMPARE(suite.starts().last(), QStringLiteral("5|--nologo"));
    }

    void spreadsheetShowsItsWorkbookOnlyWhenVisible()
    {
        QTemporaryDir bin;
        // The suite goes by another name here than in the Word test, so both names have to be
        // found.
        lvtest::ScriptProgram suite(bin.path(), QStringLiteral("libreoffice"));
        qputenv("PATH", bin.path().toUtf8());
        lv::OleObject excel = lv::createOleObject(QStringLiteral("Excel.Application"));
        lv::OleObject workbooks = excel.getObject(QStringLiteral("WorkBooks"));
        workbooks.call(QStringLiteral("Add"));
        QCOMPARE(workbooks.get(QStringLiteral("Count")).value().toInt(), 1);
        QVERIFY(!excel.get(QStringLiteral("Visible")).toBool());
        // The workbook is counted at once but must not open while Excel is hidden. Setting Visible
        // below opens it, and from then on Add starts the suite directly.
        QTest::qWait(100);
        QCOMPARE(suite.starts(), QStringList());
        excel.set(QStringLiteral("visible"), lv::OleVariant::fromBool(true));
        QTRY_COMPARE(suite.starts(), QStringList{QStringLiteral("5|--nologo --calc")});
        QCOMPARE(excel.get(QStringLiteral("Visible")).boolValue(), qint16(-1));
        workbooks.call(QStringLiteral("Add"));
        QTRY_COMPARE(suite.starts().size(), 2);
        QCOMPARE(suite.starts().last(), QStringLiteral("5|--nologo --calc"));
    }

    // The suite is present, so the object is created and the errors come from the calls: an
    // argument to a method that takes none, a method set like a property, and a name the server
    // does not offer.
    void officeServerRefusesWrongCalls()
    {
        QTemporaryDir bin;
        lvtest::ScriptProgram suite(bin.path(), QStringLiteral("soffice"));
        qputenv("PATH", bin.path().toUtf8());
        lv::OleObject word = lv::createOleObject(QStringLiteral("Word.Basic"));
        QVERIFY_THROWS_EXCEPTION(lv::EOleError, word.call(QStringLiteral("FileNew"), {lv::OleVariant(1)}));
        QVERIFY_THROWS_EXCEPTION(lv::EOleError, word.set(QStringLiteral("AppShow"), lv::OleVariant(1)));
        QVERIFY_THROWS_EXCEPTION(lv::EOleError, word.call(QStringLiteral("AppClose")));
    }
};

QTEST_GUILESS_MAIN(TestAutomation)
#include "tst_automation.moc"
