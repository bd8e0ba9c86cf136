// The storage of a result: rows kept in fixed blocks and cells in chunks that never
// move. The edges are where a row crosses from one block or chunk to the next.

#include "DbFixture.h"

#include "db/Query.h"
#include "db/ResultSet.h"

#include <QTest>

using namespace lv;

namespace {

// One column of every row of the result, as the grid reads it; "<null>" for a null.
QStringList columnOf(const DataSet& q, const QString& field)
{
    const int index = q.fieldByName(field)->index();
    QStringList out;
    for (int r = 0; r < q.displayRowCount(); ++r) {
        const QVariant v = q.displayValue(r, index);
        out << (v.isNull() ? QStringLiteral("<null>") : v.toString());
    }
    return out;
}

// The same column read from the table file with SQLite's own API.
QStringList columnOfTable(const QString& file, const QString& sql)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr);
    QStringList out;
    while (sqlite3_step(st) == SQLITE_ROW)
        out << (sqlite3_column_type(st, 0) == SQLITE_NULL
                    ? QStringLiteral("<null>")
                    : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

// Compares two long lists and names the first row that differs.
void compareRows(const QStringList& actual, const QStringList& expected)
{
    QCOMPARE(actual.size(), expected.size());
    for (int i = 0; i < actual.size(); ++i)
        if (actual[i] != expected[i])
            QFAIL(qPrintable(QStringLiteral("row %1: \"%2\" instead of \"%3\"")
                                 .arg(i)
                                 .arg(actual[i].left(40), expected[i].left(40))));
}

constexpr int Block = int(ResultSet::RowIndex::BlockRows);

} // namespace

class TestResultStore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rowIndexAtBlockEdges()
    {
        ResultSet::RowIndex rows;
        std::vector<qint64> model;
        const auto check = [&](const char* step) {
            QVERIFY2(rows.size() == model.size(), step);
            for (size_t i = 0; i < model.size(); ++i)
                if (rows[i].rowid != model[i])
                    QFAIL(qPrintable(QStringLiteral("%1: row %2").arg(QLatin1String(step)).arg(i)));
        };
        QVERIFY(rows.empty());
        qint64 next = 1;
        for (int i = 0; i < 2 * Block + 3; ++i) {
            rows.push_back({next, nullptr});
            model.push_back(next++);
        }
        check("filled");
        const std::vector<size_t> places = {
            0, 1, size_t(Block) - 1, size_t(Block), size_t(Block) + 1, 2 * size_t(Block) - 1, 2 * size_t(Block)};
        for (size_t at : places) {
            rows.insert(at, {next, nullptr});
            model.insert(model.begin() + qsizetype(at), next++);
            check("insert");
        }
        rows.insert(rows.size(), {next, nullptr}); // at the end
        model.push_back(next++);
        check("insert at the end");
        for (size_t at : places) {
            rows.erase(at);
            model.erase(model.begin() + qsizetype(at));
            check("erase");
        }
        rows.erase(rows.size() - 1);
        model.pop_back();
        check("erase the last");
        // Down to nothing, from both ends, and up again.
        while (!model.empty()) {
            const size_t at = model.size() % 2 ? 0 : model.size() - 1;
            rows.erase(at);
            model.erase(model.begin() + qsizetype(at));
            if (model.size() % 1000 == 0 || model.size() == size_t(Block))
                check("emptying");
        }
        check("empty");
        for (int i = 0; i < Block + 1; ++i) {
            rows.insert(0, {next, nullptr});
            model.insert(model.begin(), next++);
        }
        check("filled again from the front");
    }

    // Rows over two block boundaries and many chunks, some too large for a chunk,
    // changed at the ends and in the middle.
    void changesAcrossBlocksAndChunks()
    {
        lvtest::DbFolder folder;
        const int n = 2 * Block + 100;
        QString sql = QStringLiteral("CREATE TABLE notbook (Category VARCHAR(30), Question VARCHAR(100), Answer "
                                     "TEXT); BEGIN;");
        for (int i = 0; i < n; ++i) {
            const QString category = i % 97 == 0     ? QStringLiteral("NULL")
                                     : i % 1000 == 7 ? QStringLiteral("'%1'").arg(QString(20000, QLatin1Char('k')))
                                                     : QStringLiteral("'Kategori %1'").arg(QString(i % 13, u'ş'));
            sql += QStringLiteral("INSERT INTO notbook VALUES (%1, 'Konu %2', 'gövde');").arg(category).arg(i);
        }
        folder.exec(QStringLiteral("notbook.DB"), sql + QStringLiteral("COMMIT;"));
        const QString file = folder.file(QStringLiteral("notbook.DB"));

        auto q = lvtest::notesQuery(QStringLiteral("select * from notbook"));
        q->open();
        QStringList questions = columnOfTable(file, QStringLiteral("select Question from notbook"));
        const QStringList categories = columnOfTable(file, QStringLiteral("select Category from notbook"));
        compareRows(columnOf(*q, QStringLiteral("Question")), questions);
        compareRows(columnOf(*q, QStringLiteral("Category")), categories);

        struct Step
        {
            enum { Insert, Append, Delete, Edit } kind;
            int row; // 0-based; -1 for the last
        };
        const Step steps[] = {
            {Step::Insert, 0},  {Step::Insert, Block - 1}, {Step::Insert, Block},
            {Step::Append, -1}, {Step::Edit, Block},       {Step::Edit, 2 * Block - 1},
            {Step::Delete, 0},  {Step::Delete, Block - 1}, {Step::Delete, Block},
            {Step::Delete, -1}, {Step::Insert, 2 * Block}, {Step::Delete, 2 * Block + 1},
        };
        int made = 0;
        for (const Step& s : steps) {
            const int row = s.row < 0 ? q->recordCount() - 1 : s.row;
            const QString value = QStringLiteral("Yeni %1").arg(++made);
            q->setRecNo(row + 1);
            switch (s.kind) {
            case Step::Insert:
            case Step::Append:
                s.kind == Step::Insert ? q->insert() : q->append();
                q->fieldByName(QStringLiteral("Question"))->setAsString(value);
                q->post();
                questions.insert(s.kind == Step::Insert ? row : questions.size(), value);
                break;
            case Step::Edit:
                q->edit();
                q->fieldByName(QStringLiteral("Question"))->setAsString(value + QString(30000, QLatin1Char('x')));
                q->post();
                questions[row] = value + QString(30000, QLatin1Char('x'));
                break;
            case Step::Delete:
                q->deleteRecord();
                questions.removeAt(row);
                break;
            }
            compareRows(columnOf(*q, QStringLiteral("Question")), questions);
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QStringLiteral("after change %1").arg(made)));
        }
        q->refresh();
        compareRows(columnOf(*q, QStringLiteral("Question")),
                    columnOfTable(file, QStringLiteral("select Question from notbook")));
        compareRows(columnOf(*q, QStringLiteral("Category")),
                    columnOfTable(file, QStringLiteral("select Category from notbook")));
    }

    // A read-only result stores every value, long ones too: values of every size up
    // to past a whole chunk, between small ones.
    void valuesOfEverySizeInAReadOnlyResult()
    {
        lvtest::DbFolder folder;
        const int sizes[] = {0, 1, 1023, 1024, 1025, 4096, 16384, 16385, 65536, 70000, 5};
        QString sql = QStringLiteral("CREATE TABLE notbook (Category VARCHAR(30), Question VARCHAR(100), Answer "
                                     "TEXT); BEGIN;");
        for (int i = 0; i < 400; ++i) {
            const int size = sizes[i % std::size(sizes)];
            sql += i % 31 == 0 ? QStringLiteral("INSERT INTO notbook VALUES ('c', 'Konu %1', NULL);").arg(i)
                               : QStringLiteral("INSERT INTO notbook VALUES ('c', 'Konu %1', '%2');")
                                     .arg(i)
                                     .arg(QString(size, QChar(u'a' + i % 26)));
        }
        folder.exec(QStringLiteral("notbook.DB"), sql + QStringLiteral("COMMIT;"));
        auto q = lvtest::notesQuery(QStringLiteral("select Question || '' as Konu, Answer from notbook"));
        q->open();
        QVERIFY(!q->canModify());
        const QString file = folder.file(QStringLiteral("notbook.DB"));
        compareRows(columnOf(*q, QStringLiteral("Answer")),
                    columnOfTable(file, QStringLiteral("select Answer from notbook")));
        compareRows(columnOf(*q, QStringLiteral("Konu")),
                    columnOfTable(file, QStringLiteral("select Question from notbook")));
    }

    void emptyResults_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("tableRows");
        QTest::addColumn<QString>("field");
        QTest::newRow("empty table") << QStringLiteral("select * from notbook") << 0 << QStringLiteral("Question");
        QTest::newRow("nothing matches") << QStringLiteral("select * from notbook where Question = 'yok'") << 3
                                         << QStringLiteral("Question");
        QTest::newRow("no stored column")
            << QStringLiteral("select Answer from notbook") << 0 << QStringLiteral("Answer");
    }
    void emptyResults()
    {
        QFETCH(QString, statement);
        QFETCH(int, tableRows);
        QFETCH(QString, field);
        lvtest::DbFolder folder;
        QStringList topics;
        for (int i = 0; i < tableRows; ++i)
            topics << QStringLiteral("Konu %1").arg(i);
        folder.makeNotes(topics);
        auto q = lvtest::notesQuery(statement);
        q->open();
        QVERIFY(q->isEmpty());
        QCOMPARE(q->recordCount(), 0);
        QCOMPARE(q->recNo(), -1);
        q->first();
        q->last();
        QVERIFY(q->bof() && q->eof());
        // Edit on no rows starts a new one; after the post it is the one row.
        q->edit();
        QCOMPARE(q->state(), DataSetState::Insert);
        q->fieldByName(field)->setAsString(QStringLiteral("yok"));
        q->post();
        QCOMPARE(q->recordCount(), 1);
        QCOMPARE(q->fieldByName(field)->asString(), QStringLiteral("yok"));
        q->deleteRecord();
        QVERIFY(q->isEmpty());
        QCOMPARE(q->recNo(), -1);
        q->refresh();
        QVERIFY(q->isEmpty());
        q->append();
        q->fieldByName(field)->setAsString(QStringLiteral("yok"));
        q->post();
        q->refresh();
        QCOMPARE(q->recordCount(), 1);
        QCOMPARE(q->fieldByName(field)->asString(), QStringLiteral("yok"));
        QCOMPARE(folder.scalar(QStringLiteral("notbook.DB"), QStringLiteral("select count(*) from notbook")),
                 QVariant(qint64(tableRows + 1)));
    }
};

QTEST_GUILESS_MAIN(TestResultStore)
#include "tst_resultstore.moc"
