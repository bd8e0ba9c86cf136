#pragma once

// Notes tables in a temporary alias folder, opened through a live query and a
// data source, as the data-aware controls meet them in the program.

#include "../db/DbFixture.h"

#include "db/DataSource.h"
#include "db/Query.h"

#include <memory>

namespace lvtest {

struct NotesQuery
{
    explicit NotesQuery(const QStringList& topics, bool live = true)
    {
        folder.makeNotes(topics);
        query = notesQuery(QStringLiteral("select * from notbook"), live);
        source = std::make_unique<lv::DataSource>();
        source->setDataSet(query.get());
    }

    QVariant stored(const QString& sql) { return folder.scalar(QStringLiteral("notbook.DB"), sql); }

    DbFolder folder;
    std::unique_ptr<lv::Query> query;
    std::unique_ptr<lv::DataSource> source;
};

} // namespace lvtest
