#pragma once

// A notes table in a temporary alias folder, the live notes query over it, its
// data source and a shown window holding the note editor and one more control
// to take the focus.

#include "../db/DbFixture.h"
#include "SqliteFile.h"

#include "db/DataSource.h"
#include "db/Query.h"
#include "dbui/DBRichEdit.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace lvtest {

class NotesFixture
{
public:
    // Creates notbook with one note per answer (null for an invalid variant) and
    // opens the query unless told not to.
    explicit NotesFixture(const QVariantList& answers, bool live = true, bool open = true)
    {
        folder.exec(QStringLiteral("notbook.DB"), lvfixture::notesTableSql());
        int n = 0;
        for (const QVariant& a : answers)
            setStored(++n, a, true);
        query = notesQuery(QStringLiteral("select * from notbook"), live);
        source.setDataSet(query.get());

        auto* layout = new QVBoxLayout(&window);
        editor = new lv::DBRichEdit(&window);
        editor->setObjectName(QStringLiteral("DBRichEdit1"));
        editor->setDataSource(&source);
        editor->setDataField(QStringLiteral("Answer"));
        other = new QLineEdit(&window);
        layout->addWidget(editor);
        layout->addWidget(other);
        window.resize(400, 300);
        window.show();
        if (QTest::qWaitForWindowExposed(&window)) {
            window.activateWindow();
            QApplication::setActiveWindow(&window);
        }
        if (open)
            query->open();
    }

    // Writes the stored Answer of note n (1-based) with SQLite itself, as another program would.
    void setStored(int n, const QVariant& answer, bool insert = false)
    {
        const QString value = lvfixture::sqlValue(answer);
        if (insert)
            folder.exec(QStringLiteral("notbook.DB"), lvfixture::numberedNotesSql({answer}, n));
        else
            folder.exec(QStringLiteral("notbook.DB"),
                        QStringLiteral("UPDATE notbook SET Answer = %2 WHERE rowid = %1").arg(n).arg(value));
    }

    // The stored Answer of note n as the table file holds it.
    QVariant stored(int n)
    {
        return folder.scalar(QStringLiteral("notbook.DB"),
                             QStringLiteral("SELECT Answer FROM notbook WHERE rowid = %1").arg(n));
    }

    // Selects [start, start + length) in CR LF positions.
    void select(int start, int length)
    {
        editor->setSelStart(start);
        editor->setSelLength(length);
    }

    bool focusEditor()
    {
        editor->setFocus(Qt::OtherFocusReason);
        return QTest::qWaitFor([this]() { return editor->hasFocus(); }, 2000);
    }

    bool focusOther()
    {
        other->setFocus(Qt::TabFocusReason);
        return QTest::qWaitFor([this]() { return other->hasFocus(); }, 2000);
    }

    // A second notes query with its own editor over the same folder.
    struct Reader
    {
        explicit Reader(DbFolder&)
        {
            query.setDatabaseName(QStringLiteral("Tolvane"));
            query.sql().add(QStringLiteral("select * from notbook"));
            source.setDataSet(&query);
            editor = new lv::DBRichEdit(&window);
            editor->setDataSource(&source);
            editor->setDataField(QStringLiteral("Answer"));
            query.open();
        }
        lv::Query query;
        lv::DataSource source;
        QWidget window;
        lv::DBRichEdit* editor = nullptr;
    };

    DbFolder folder;
    std::unique_ptr<lv::Query> query;
    lv::DataSource source;
    QWidget window;
    lv::DBRichEdit* editor = nullptr;
    QLineEdit* other = nullptr;
};

inline const char* kBoldRtf = "{\\rtf1\\ansi\\ansicpg1254{\\fonttbl{\\f0\\fswiss\\fcharset162 Arial;}}"
                              "\\f0\\fs20\\b Kal\\'fdn\\b0  d\\'fcz}";

} // namespace lvtest
