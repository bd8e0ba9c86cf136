#pragma once

// The main window over a temporary alias folder that holds a notes table and
// a word table written with SQLite itself.

#include "../db/DbFixture.h"
#include "MainWindow.h"
#include "SqliteFile.h"

#include "knowledge_bank/AdresU.h"

#include "db/DataSource.h"
#include "db/Query.h"
#include "db/Table.h"

#include <QTest>

#include <memory>

namespace lvtest {

struct NoteRow
{
    QString category;
    QString question;
    QString answer;
};

struct WordPair
{
    QString ing;
    QString tur;
};

using lvfixture::sqlText;

class MainWindowFixture
{
public:
    // `notesTable` replaces the notes table's definition (a CHECK, say).
    MainWindowFixture(const QList<NoteRow>& notes, const QList<WordPair>& words,
                      const QString& notesTable = QStringLiteral("CREATE TABLE notbook (Category VARCHAR(30), "
                                                                 "Question VARCHAR(100), Answer TEXT)"),
                      const QString& wordTable = QStringLiteral("CREATE TABLE English (Ing VARCHAR(40), "
                                                                "Tur VARCHAR(80))"))
    {
        QString sql = notesTable + QLatin1Char(';');
        for (const NoteRow& n : notes)
            sql += QStringLiteral("INSERT INTO notbook (Category, Question, Answer) VALUES (%1, %2, %3);")
                       .arg(sqlText(n.category), sqlText(n.question), sqlText(n.answer));
        folder.exec(QStringLiteral("notbook.DB"), sql);
        sql = wordTable + QLatin1Char(';');
        for (const WordPair& w : words)
            sql += QStringLiteral("INSERT INTO English VALUES (%1, %2);").arg(sqlText(w.ing), sqlText(w.tur));
        folder.exec(QStringLiteral("English.DB"), sql);
        // The other tables that the window opens with its layout.
        folder.exec(QStringLiteral("URL.DB"), QStringLiteral("CREATE TABLE URL (URL VARCHAR(255))"));
        folder.exec(QStringLiteral("Urltext.db"), QStringLiteral("CREATE TABLE Urltext (URL VARCHAR(255))"));

        form.open(lvfixture::MainWindow::Wait::Exposed);
        form->PageControl2->setCurrentWidget(form->TabSheet7);
    }

    TForm3* f() const { return form.get(); }

    // The topics of the notes query's result, in its order, without moving.
    QStringList topics() const
    {
        QStringList out;
        lv::Query* q = form->Query1;
        if (!q->active())
            return out;
        const int column = q->fieldByName(QStringLiteral("Question"))->index();
        for (int row = 0; row < q->displayRowCount(); ++row)
            out << q->displayValue(row, column).toString();
        return out;
    }

    QString currentTopic() const { return form->Query1->fieldByName(QStringLiteral("Question"))->asString(); }

    QString statement() const { return form->Query1->sql().text(); }

    QColor windowColor() const { return QApplication::palette(form->DBRichEdit1).color(QPalette::Base); }

    DbFolder folder;
    lvfixture::MainWindow form;
};

} // namespace lvtest
