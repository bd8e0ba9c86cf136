// TForm3: the data components, their bindings, the opening of the active data
// sets when the window is created, the word table's password and the settling
// of the notes before the window closes.

#include "AdresU.h"

#include "db/DataSource.h"
#include "db/Query.h"
#include "db/Session.h"
#include "db/Table.h"
#include "dbui/DBEdit.h"
#include "dbui/DBNavigator.h"
#include "dbui/DBRichEdit.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "dbui/PasswordPrompt.h"

#include <QHeaderView>

namespace {

const QString alias = QStringLiteral("Tolvane");

lv::Query* makeQuery(QObject* owner, const char* name, const QString& statement)
{
    auto* q = new lv::Query(owner);
    q->setObjectName(QString::fromLatin1(name));
    q->setDatabaseName(alias);
    q->sql().add(statement);
    q->setRequestLive(true);
    return q;
}

lv::Table* makeTable(QObject* owner, const char* name, const QString& file)
{
    auto* t = new lv::Table(owner);
    t->setObjectName(QString::fromLatin1(name));
    t->setDatabaseName(alias);
    t->setTableName(file);
    return t;
}

lv::DataSource* makeSource(QObject* owner, const char* name, lv::DataSet* set)
{
    auto* s = new lv::DataSource(owner);
    s->setObjectName(QString::fromLatin1(name));
    s->setDataSet(set);
    return s;
}

} // namespace

void TForm3::createDataComponents()
{
    // In the order the layout lists them; none opens yet.
    Query1 = makeQuery(this, "Query1", QStringLiteral("select * from notbook"));
    DataSource1 = makeSource(this, "DataSource1", Query1);
    // The engine takes the address fields from the table file (address.DB
    // declares the fifteen columns with their sizes); nothing opens this query.
    Qetiket = makeQuery(this, "Qetiket", QStringLiteral("select * from address"));
    dsetiket = makeSource(this, "dsetiket", Qetiket);
    tbIng = makeTable(this, "tbIng", QStringLiteral("English.DB"));
    Table1 = makeTable(this, "Table1", QStringLiteral("URL.DB"));
    DataSource2 = makeSource(this, "DataSource2", Table1);
    DataSource3 = makeSource(this, "DataSource3", nullptr);
    tburltext = makeTable(this, "tburltext", QStringLiteral("Urltext.db"));
    DataSource4 = makeSource(this, "DataSource4", tburltext);
    tbtemp = makeTable(this, "tbtemp", QStringLiteral("Temp.DB"));
}

void TForm3::bindDataControls()
{
    DBEdit2->setDataSource(DataSource1);
    DBEdit6->setDataSource(DataSource1);
    DBNavigator1->setDataSource(DataSource1);
    // The note editor's binding is kept for the editor, which follows it.
    DBRichEdit1->setDataSource(DataSource1);
    DBRichEdit1->setDataField(QStringLiteral("Answer"));

    DBGrid2->setDataSource(DataSource1);
    DBGrid2->setColumns({{QStringLiteral("Question"), QStringLiteral("Konular"), 520}});
    QFont title(QStringLiteral("MS Sans Serif"));
    title.setPixelSize(11);
    DBGrid2->setTitleFont(title);
}

void TForm3::openActiveDataSets()
{
    lv::Session& session = lv::Session::defaultSession();
    if (!session.hasPasswordPrompt())
        lv::installPasswordPrompt(session);
    if (!session.hasNotice())
        session.setNotice([](const QString& text) { lv::showErrorDisplay(text); });
    // The session holds the configured word-table password before the word
    // table first opens, so a protected table asks only when that password is
    // missing or wrong. A setting that cannot be read is reported by the
    // creation handler, which reads it again.
    try {
        const QString password = session.wordTablePassword();
        if (!password.isEmpty())
            session.addPassword(password);
    } catch (const std::exception&) {
    }
    Query1->open();
    tbIng->open();
    Table1->open();
    tburltext->open();
}

void TForm3::reopenWordTable()
{
    lv::Session& session = lv::Session::defaultSession();
    tbIng->close();
    const QString password = session.wordTablePassword();
    if (!password.isEmpty())
        session.addPassword(password);
    tbIng->open();
}

bool TForm3::settleNotes()
{
    if (!Query1 || !Query1->active() || !Query1->isEditing())
        return true;
    try {
        // A move of no rows settles as every move does: the controls write
        // back, a changed note is posted and an untouched one cancelled.
        Query1->moveBy(0);
    } catch (const std::exception& failure) {
        if (auto* app = lv::Application::instance())
            app->handleException(failure);
        else
            lv::showErrorDisplay(failure);
        return false;
    }
    return true;
}
