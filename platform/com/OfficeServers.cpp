/*
 * Serves the word-processor and spreadsheet automation objects by starting the desktop's office
 * suite as a separate program. The member tables check how they are invoked and pass the work to a
 * SuiteApplication, which decides when a process is really started. Requests made while hidden are
 * only counted, and showing turns them into one start each. The spreadsheet object and its
 * workbook collections share one such state, so visibility and the document count agree between
 * them.
 */
#include "com/OfficeServers.h"

#include "com/Automation.h"
#include "os/Exception.h"
#include "os/ProcessStart.h"

#include <QStandardPaths>

namespace lv {

QString officeSuiteProgram()
{
    // The order is the preference: "soffice" is tried only when "libreoffice" is not found.
    for (const QString& name : {QStringLiteral("libreoffice"), QStringLiteral("soffice")}) {
        const QString found = QStandardPaths::findExecutable(name);
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

namespace {

// One application of the suite, as one automation object sees it: hidden
// until shown, with the new documents asked for meanwhile waiting for that.
class SuiteApplication
{
public:
    SuiteApplication(QString program, QString documentSwitch)
        : m_program(std::move(program)), m_documentSwitch(std::move(documentSwitch))
    {
    }

    // Shown without a document, the suite is started only when it is known
    // whether one follows: a new document asked for next starts it with that
    // document, and letting the object go starts it bare. Started bare first
    // and then with the document, it would come up twice.
    ~SuiteApplication()
    {
        // Calls startProgram directly and ignores its result, because start() throws on failure
        // and an exception must not leave a destructor.
        if (m_bareStartOwed)
            startProgram(m_program, {QStringLiteral("--nologo")}, SW_SHOW);
    }

    void show()
    {
        if (m_shown)
            return;
        // With nothing waiting, no process starts here; the start is owed until newDocument() or
        // the destructor settles it.
        if (m_waiting == 0) {
            m_shown = true;
            m_bareStartOwed = true;
            return;
        }
        start({QStringLiteral("--nologo"), m_documentSwitch});
        // Set only after the first start has succeeded: if that one throws, the object stays
        // hidden with its count intact, and show() can be tried again. With three documents
        // waiting, the line above opens the first and the loop runs for i = 1 and 2.
        m_shown = true;
        // The suite opens one document per start; the others follow.
        for (int i = 1; i < m_waiting; ++i)
            start({QStringLiteral("--nologo"), m_documentSwitch});
        m_waiting = 0;
    }

    void newDocument()
    {
        // Counts requests, whether hidden or shown, so Count includes documents that are still
        // waiting.
        ++m_documents;
        if (m_shown) {
            // This document's own start replaces the bare one, so the debt is cleared first;
            // otherwise the destructor would start the suite once more.
            m_bareStartOwed = false;
            start({QStringLiteral("--nologo"), m_documentSwitch});
        } else {
            ++m_waiting;
        }
    }

    // Changes only this object's state: running suite processes are left alone, an owed bare start
    // is dropped, and later documents wait for the next show().
    void hide()
    {
        m_shown = false;
        m_bareStartOwed = false;
    }
    bool shown() const { return m_shown; }
    int documents() const { return m_documents; }

private:
    void start(const QStringList& arguments)
    {
        if (!startProgram(m_program, arguments, SW_SHOW))
            throw EOleError(QStringLiteral("Server execution failed"));
    }

    QString m_program;
    QString m_documentSwitch;
    bool m_shown = false;
    bool m_bareStartOwed = false;
    // Documents requested while hidden and not yet started; show() resets it to 0.
    int m_waiting = 0;
    int m_documents = 0;
};

OleVariant noResult()
{
    return OleVariant();
}

void requireNoArguments(const QList<OleVariant>& arguments)
{
    if (!arguments.isEmpty())
        throw EOleError(QStringLiteral("Invalid number of parameters"));
}

// Tests for the flag rather than for equality, since a call without arguments whose result is used
// carries Method and PropertyGet together. A property write carries neither and is refused.
void requireMethod(DispatchKinds kind)
{
    if (!(kind & DispatchKind::Method))
        throw EOleError(QStringLiteral("Member not found"));
}

class WordBasic : public DispatchTable
{
public:
    explicit WordBasic(const QString& program) : m_app(program, QStringLiteral("--writer"))
    {
        // The stored functions capture this, so the object must stay at its address; startServer()
        // creates it in place and hands it on by pointer only.
        addMember(QStringLiteral("AppShow"), [this](DispatchKinds kind, const QList<OleVariant>& args, bool) {
            requireMethod(kind);
            requireNoArguments(args);
            m_app.show();
            return noResult();
        });
        addMember(QStringLiteral("FileNew"), [this](DispatchKinds kind, const QList<OleVariant>& args, bool) {
            requireMethod(kind);
            requireNoArguments(args);
            m_app.newDocument();
            return noResult();
        });
    }

private:
    SuiteApplication m_app;
};

class Workbooks : public DispatchTable
{
public:
    explicit Workbooks(std::shared_ptr<SuiteApplication> app) : m_app(std::move(app))
    {
        addMember(QStringLiteral("Add"), [this](DispatchKinds kind, const QList<OleVariant>& args, bool) {
            requireMethod(kind);
            requireNoArguments(args);
            m_app->newDocument();
            return noResult();
        });
        addMember(QStringLiteral("Count"), [this](DispatchKinds kind, const QList<OleVariant>& args, bool) {
            // Needs the read flag, so calling Count as a statement, with its result unused, is
            // refused.
            if (!(kind & DispatchKind::PropertyGet))
                throw EOleError(QStringLiteral("Member not found"));
            requireNoArguments(args);
            return OleVariant(m_app->documents());
        });
    }

private:
    // Shared ownership keeps the state alive after the spreadsheet object has gone; an owed bare
    // start therefore happens only when the last holder lets go.
    std::shared_ptr<SuiteApplication> m_app;
};

class ExcelApplication : public DispatchTable
{
public:
    explicit ExcelApplication(const QString& program)
        : m_app(std::make_shared<SuiteApplication>(program, QStringLiteral("--calc")))
    {
        addMember(QStringLiteral("Workbooks"), [this](DispatchKinds kind, const QList<OleVariant>& args, bool) {
            if (kind & DispatchKind::PropertyPut)
                throw EOleError(QStringLiteral("Member not found"));
            requireNoArguments(args);
            // Each read makes a new collection object, but all of them work on the same m_app, so
            // their counts match.
            return OleVariant(std::shared_ptr<AutomationObject>(std::make_shared<Workbooks>(m_app)));
        });
        addMember(QStringLiteral("Visible"), [this](DispatchKinds kind, const QList<OleVariant>& args, bool) {
            if (kind & DispatchKind::PropertyPut) {
                if (args.size() != 1)
                    throw EOleError(QStringLiteral("Invalid number of parameters"));
                // toBool() accepts numbers and text too: 1, -1 and "True" all show the
                // application, and text that is neither a boolean nor a number throws.
                if (args.first().toBool())
                    m_app->show();
                else
                    m_app->hide();
                return noResult();
            }
            requireNoArguments(args);
            return OleVariant::fromBool(m_app->shown());
        });
    }

private:
    std::shared_ptr<SuiteApplication> m_app;
};

// The suite is searched for at each creation, not at registration, so registering succeeds without
// one installed.
template <class Server> std::shared_ptr<AutomationObject> startServer()
{
    const QString program = officeSuiteProgram();
    if (program.isEmpty())
        throw EOleSysError(QStringLiteral("Server execution failed"));
    return std::make_shared<Server>(program);
}

} // namespace

void registerOfficeServers(AutomationRegistry& registry)
{
    registry.registerServer(QStringLiteral("Word.Basic"), []() { return startServer<WordBasic>(); });
    registry.registerServer(QStringLiteral("Excel.Application"), []() { return startServer<ExcelApplication>(); });
}

} // namespace lv
