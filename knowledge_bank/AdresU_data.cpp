// TForm3: the data components that the query page and the word lookup use,
// bound to the notes page's data-aware controls and opened with the layout.

#include "AdresU.h"

#include "db/DataSource.h"
#include "db/Query.h"
#include "db/Session.h"
#include "db/Table.h"

void TForm3::createDataComponents()
{
    const QString alias = QStringLiteral("Tolvane");

    Query1 = new lv::Query(this);
    Query1->setObjectName(QStringLiteral("Query1"));
    Query1->setDatabaseName(alias);
    Query1->setRequestLive(true);
    Query1->sql().add(QStringLiteral("select * from notbook"));

    DataSource1 = new lv::DataSource(this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSource1->setDataSet(Query1);

    tbIng = new lv::Table(this);
    tbIng->setObjectName(QStringLiteral("tbIng"));
    tbIng->setDatabaseName(alias);
    tbIng->setTableName(QStringLiteral("English.DB"));

    DBRichEdit1->setDataSource(DataSource1);
    DBRichEdit1->setDataField(QStringLiteral("Answer"));
    DBEdit2->setDataSource(DataSource1);
    DBEdit2->setDataField(QStringLiteral("Category"));
    DBEdit6->setDataSource(DataSource1);
    DBEdit6->setDataField(QStringLiteral("Question"));
    DBGrid2->setDataSource(DataSource1);
    DBNavigator1->setDataSource(DataSource1);

    // The data sets that the layout marks active open once it has loaded; a
    // failure here ends the window's creation.
    Query1->open();
    const QString password = lv::Session::defaultSession().wordTablePassword();
    if (!password.isEmpty())
        lv::Session::defaultSession().addPassword(password);
    tbIng->open();
}
