/*
 * Runs reports from table to finished pages: makePeople() fills a table, Sheet or List builds a
 * report over a query on it, prepare() gives a ReportDocument, and the checks look up its elements
 * by object name. Positions are in millimetres from the top left corner of the paper and are
 * compared within 1e-6, since they are sums of doubles. The table has to exist before prepare(),
 * which opens the query when it is closed. The last tests go on to a rendered image and a PDF.
 */
#include "../db/DbFixture.h"

#include "report/QuickRep.h"
#include "report/ReportItems.h"

#include "db/Query.h"
#include "os/Exception.h"

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

// The banded report engine over a real table: pages, bands and item texts as
// prepare() lays them out, and their painting.
class TestQuickRep : public QObject
{
    Q_OBJECT

    std::unique_ptr<lvtest::DbFolder> m_db;

    // A table "people" with the given names (a NULL where the name is empty).
    void makePeople(const QStringList& names, const QString& city = QStringLiteral("Ankara"))
    {
        // Dropping the table first lets every call start from an empty one. With no names the
        // table exists but has no rows.
        QString sql = QStringLiteral("DROP TABLE IF EXISTS people; CREATE TABLE people (Name VARCHAR(45), City "
                                     "VARCHAR(30));");
        for (const QString& n : names) {
            QString q = n;
            // A quote inside an SQL string is written twice: O'Neil becomes O''Neil.
            q.replace(QLatin1Char('\''), QStringLiteral("''"));
            // The two-argument arg() fills both places in one pass, so a %2 inside a name would
            // stay as it is.
            sql += n.isEmpty() ? QStringLiteral("INSERT INTO people VALUES (NULL, '%1');").arg(city)
                               : QStringLiteral("INSERT INTO people VALUES ('%1', '%2');").arg(q, city);
        }
        m_db->exec(QStringLiteral("people.DB"), sql);
    }

    // Counts from 1, so the row with index k holds "Person k+1"; a count of 0 gives an empty list.
    static QStringList numbered(int count)
    {
        QStringList names;
        for (int i = 1; i <= count; ++i)
            names << QStringLiteral("Person %1").arg(i);
        return names;
    }

    // A query over "people", closed.
    static lv::Query* peopleQuery(QObject* owner)
    {
        auto* q = new lv::Query(owner);
        // This name is the second half of "Form9.People", by which
        // unresolvedReferencesAreReported() looks the query up.
        q->setObjectName(QStringLiteral("People"));
        q->setDatabaseName(QStringLiteral("Tolvane"));
        q->sql().add(QStringLiteral("select * from people"));
        q->setRequestLive(true);
        return q;
    }

    static lv::QRBand* addBand(lv::QuickRep* rep, const char* name, lv::QRBand::BandType type, double height)
    {
        auto* band = new lv::QRBand(rep);
        band->setObjectName(QString::fromLatin1(name));
        band->setBandType(type);
        band->setHeightMm(height);
        return band;
    }

    // Sets no width, as the layout derives it from the text. The item is a child of the band, so
    // tests can fetch it again with findChild() and change it.
    static lv::QRDBText* addText(lv::QRBand* band, const char* name, lv::DataSet* set, const QString& field,
                                 double left, double top)
    {
        auto* t = new lv::QRDBText(band);
        t->setObjectName(QString::fromLatin1(name));
        t->setDataSet(set);
        t->setDataField(field);
        t->setLeftMm(left);
        t->setTopMm(top);
        t->setHeightMm(4.5);
        return t;
    }

    // The label sheet's geometry: A4, 3 columns of 68 mm, bands of 38.1 mm.
    struct Sheet
    {
        // Query and report are children of this widget and end with it. As a Sheet is local to its
        // test function, that happens before cleanup() drops the database.
        QWidget owner;
        lv::Query* query = nullptr;
        lv::QuickRep* rep = nullptr;
        lv::QRBand* detail = nullptr;
        Sheet()
        {
            query = peopleQuery(&owner);
            rep = new lv::QuickRep(&owner);
            rep->setObjectName(QStringLiteral("QuickRep1"));
            rep->setDataSet(query);
            // The margins leave 297 - 30 = 267 mm of height, enough for 7 bands of 38.1 mm
            // (266.7), and 210 - 6 = 204 mm of width, or 3 columns of 68 mm. A page so holds 21
            // labels.
            rep->setTopMarginMm(15);
            rep->setBottomMarginMm(15);
            rep->setLeftMarginMm(3);
            rep->setRightMarginMm(3);
            rep->setColumns(3);
            detail = addBand(rep, "DetailBand1", lv::QRBand::Detail, 38.1);
            addText(detail, "NameText", query, QStringLiteral("Name"), 11.11, 5.82);
            addText(detail, "CityText", query, QStringLiteral("City"), 40.22, 25.14);
        }
    };

    // A one-column list: title, column header, detail and page footer.
    struct List
    {
        // Parent of query and report, as in Sheet.
        QWidget owner;
        lv::Query* query = nullptr;
        lv::QuickRep* rep = nullptr;
        lv::QRSysData* title = nullptr;
        List()
        {
            query = peopleQuery(&owner);
            rep = new lv::QuickRep(&owner);
            rep->setDataSet(query);
            // The setters share one signature, so a list of member pointers gives three margins
            // the same value.
            for (auto set :
                 {&lv::QuickRep::setTopMarginMm, &lv::QuickRep::setLeftMarginMm, &lv::QuickRep::setRightMarginMm})
                (rep->*set)(12.7);
            rep->setBottomMarginMm(12.7);
            lv::QRBand* titleBand = addBand(rep, "TitleBand1", lv::QRBand::Title, 10);
            // The colour and the frame are what the painting test looks for in the image.
            titleBand->setColor(QColor(230, 255, 255));
            titleBand->setFrameLines(lv::QRComponent::FrameTop | lv::QRComponent::FrameBottom |
                                     lv::QRComponent::FrameLeft | lv::QRComponent::FrameRight);
            // No data kind is set here, and the item prints its text alone.
            title = new lv::QRSysData(titleBand);
            title->setObjectName(QStringLiteral("Title"));
            title->setText(QStringLiteral("Adres Listesi"));
            title->setAlignToBand(true);
            title->setAlignment(Qt::AlignHCenter);
            // A transparent item gets no fill of its own, so the band's colour shows behind the
            // title.
            title->setTransparent(true);
            title->setHeightMm(7.41);
            auto* header = addBand(rep, "ColumnHeaderBand1", lv::QRBand::ColumnHeader, 6);
            auto* heading = new lv::QRLabel(header);
            heading->setObjectName(QStringLiteral("Heading"));
            heading->setCaption(QStringLiteral("İsim"));
            lv::QRBand* detail = addBand(rep, "DetailBand1", lv::QRBand::Detail, 6.35);
            addText(detail, "NameText", query, QStringLiteral("Name"), 1.59, 1.06);
            // The footer takes 6.35 mm above the bottom margin, which detail bands have to leave
            // free.
            auto* footer = addBand(rep, "PageFooterBand1", lv::QRBand::PageFooter, 6.35);
            auto* number = new lv::QRSysData(footer);
            number->setObjectName(QStringLiteral("PageNumber"));
            number->setData(lv::QRSysData::PageNumber);
            // The text goes before the number, giving "Page 1".
            number->setText(QStringLiteral("Page "));
        }
    };

    // Gives 0 when the page has no element of that name.
    static int countOf(const lv::ReportPage& page, const QString& name) { return int(page.find(name).size()); }

private Q_SLOTS:
    // Runs before each test function and each data row, so no table carries over.
    void init() { m_db = std::make_unique<lvtest::DbFolder>(); }
    void cleanup() { m_db.reset(); }

    void labelsFillARowAcrossBeforeTheNextRow()
    {
        // 21 labels fill the first sheet and two are left for the second.
        makePeople(numbered(23));
        Sheet s;
        const lv::ReportDocument doc = s.rep->prepare();
        QCOMPARE(doc.pageCount(), 2);
        QCOMPARE(doc.paperSizeMm, QSizeF(210, 297));
        const auto boxes = doc.pages[0].find(QStringLiteral("DetailBand1"));
        QCOMPARE(int(boxes.size()), 21);
        // Elements come back in the order they were laid out, so index k means the same label in
        // both lists.
        const auto names = doc.pages[0].find(QStringLiteral("NameText"));
        for (int k = 0; k < 21; ++k) {
            // Columns fill first, then rows. For k = 4 the column is 1 and the row is 1: left 3 +
            // 68 = 71, top 15 + 38.1 = 53.1.
            const QRectF expected(3 + (k % 3) * 68.0, 15 + (k / 3) * 38.1, 68.0, 38.1);
            QVERIFY2(qAbs(boxes[size_t(k)]->rect.left() - expected.left()) < 1e-6, qPrintable(QString::number(k)));
            QVERIFY(qAbs(boxes[size_t(k)]->rect.top() - expected.top()) < 1e-6);
            QVERIFY(qAbs(boxes[size_t(k)]->rect.width() - 68.0) < 1e-6);
            QCOMPARE(names[size_t(k)]->text(), QStringLiteral("Person %1").arg(k + 1));
            QVERIFY(qAbs(names[size_t(k)]->rect.left() - (expected.left() + 11.11)) < 1e-6);
            QVERIFY(qAbs(names[size_t(k)]->rect.top() - (expected.top() + 5.82)) < 1e-6);
        }
        QCOMPARE(countOf(doc.pages[1], QStringLiteral("DetailBand1")), 2);
        QCOMPARE(doc.pages[1].find(QStringLiteral("NameText"))[1]->text(), QStringLiteral("Person 23"));
    }

    void pagesForRows_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pages");
        // Printing an empty report is on unless switched off, so zero rows still give one page.
        QTest::newRow("empty, printed anyway") << 0 << 1;
        QTest::newRow("one label") << 1 << 1;
        QTest::newRow("a full sheet") << 21 << 1;
        QTest::newRow("one more") << 22 << 2;
        // An exact fit must not start a blank third page.
        QTest::newRow("two full sheets") << 42 << 2;
        QTest::newRow("and one") << 43 << 3;
    }
    void pagesForRows()
    {
        QFETCH(int, rows);
        QFETCH(int, pages);
        makePeople(numbered(rows));
        Sheet s;
        const lv::ReportDocument doc = s.rep->prepare();
        QCOMPARE(doc.pageCount(), pages);
        // The sum over all pages shows that no row is lost or printed twice at a page break.
        int labels = 0;
        for (const lv::ReportPage& page : doc.pages)
            labels += countOf(page, QStringLiteral("NameText"));
        QCOMPARE(labels, rows);
    }

    void anEmptyTableWithoutPrintIfEmptyGivesNoPage()
    {
        makePeople({});
        Sheet s;
        s.rep->setPrintIfEmpty(false);
        QCOMPARE(s.rep->prepare().pageCount(), 0);
    }

    void anEmptyValueLeavesItsPlaceEmpty()
    {
        makePeople({QStringLiteral("Ada"), QString()});
        Sheet s;
        const lv::ReportDocument doc = s.rep->prepare();
        const auto names = doc.pages[0].find(QStringLiteral("NameText"));
        const auto cities = doc.pages[0].find(QStringLiteral("CityText"));
        // A NULL name yields no element at all, so from here on the indices of names and cities no
        // longer match.
        QCOMPARE(int(names.size()), 1);
        QCOMPARE(int(cities.size()), 2);
        // The second label's city stays on its line.
        QVERIFY(qAbs(cities[1]->rect.top() - (15 + 25.14)) < 1e-6);
        // The second label is in the second column: 3 + 68 + 40.22 = 111.22 mm.
        QVERIFY(qAbs(cities[1]->rect.left() - (3 + 68 + 40.22)) < 1e-6);
    }

    void theWidthFollowsTheText()
    {
        makePeople({QStringLiteral("Al"), QStringLiteral("Alexandra")});
        Sheet s;
        const lv::ReportDocument doc = s.rep->prepare();
        const auto names = doc.pages[0].find(QStringLiteral("NameText"));
        QVERIFY(names[0]->rect.width() > 0);
        // Nine letters against two leave enough room for the factor to hold without knowing the
        // font's exact widths.
        QVERIFY(names[1]->rect.width() > names[0]->rect.width() * 2);
        QCOMPARE(names[0]->rect.height(), 4.5);
        // An item not set to transparent is filled with white.
        QCOMPARE(names[0]->fill, QColor(Qt::white));
    }

    void aLongValueIsCutAtAWordBeforeTheNextItem_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("words") << QStringLiteral("Bartholomew Alexander Montgomery Fitzgerald Wellington");
        QTest::newRow("one long word") << QStringLiteral("Abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz");
    }
    void aLongValueIsCutAtAWordBeforeTheNextItem()
    {
        QFETCH(QString, value);
        makePeople({value});
        Sheet s;
        // The city shares the name's line: the name stops before it.
        s.detail->findChild<lv::QRDBText*>(QStringLiteral("CityText"))->setTopMm(5.82);
        const lv::ReportDocument doc = s.rep->prepare();
        const lv::ReportElement* name = doc.pages[0].find(QStringLiteral("NameText")).front();
        QCOMPARE(name->lines.size(), 1);
        QVERIFY(!name->lines[0].isEmpty());
        QVERIFY(value.startsWith(name->lines[0]));
        QVERIFY(name->lines[0].size() < value.size());
        // The city starts at 3 + 40.22 = 43.22 mm from the paper's edge, and the name has to end
        // by then.
        QVERIFY(name->rect.right() <= 3 + 40.22 + 1e-6);
        // The first character cut off is the blank, so the cut falls right after a whole word. A
        // single long word has no blank and is cut inside.
        if (value.contains(QLatin1Char(' ')))
            QCOMPARE(value.at(name->lines[0].size()), QLatin1Char(' '));
    }

    void titleFirstPageOnlyHeaderAndFooterOnEveryPage()
    {
        // The first page has room for 39 rows: 249.25 mm between header and footer, divided by
        // 6.35. Later pages have no title and take 40, so 100 rows need three pages.
        makePeople(numbered(100));
        List l;
        const lv::ReportDocument doc = l.rep->prepare();
        QVERIFY(doc.pageCount() >= 3);
        int details = 0;
        for (int p = 0; p < doc.pageCount(); ++p) {
            const lv::ReportPage& page = doc.pages[size_t(p)];
            QCOMPARE(countOf(page, QStringLiteral("TitleBand1")), p == 0 ? 1 : 0);
            QCOMPARE(countOf(page, QStringLiteral("ColumnHeaderBand1")), 1);
            const auto footer = page.find(QStringLiteral("PageFooterBand1"));
            QCOMPARE(int(footer.size()), 1);
            // The footer sits on the bottom margin even on the last page, where the rows end
            // higher up.
            QVERIFY(qAbs(footer[0]->rect.bottom() - (297 - 12.7)) < 1e-6);
            QCOMPARE(page.find(QStringLiteral("PageNumber")).front()->text(), QStringLiteral("Page %1").arg(p + 1));
            const auto header = page.find(QStringLiteral("ColumnHeaderBand1")).front();
            // On the first page the 10 mm title comes first: 12.7 + 10 = 22.7. Later the header
            // moves up to the top margin.
            QVERIFY(qAbs(header->rect.top() - (p == 0 ? 22.7 : 12.7)) < 1e-6);
            for (const lv::ReportElement* d : page.find(QStringLiteral("DetailBand1")))
                QVERIFY(d->rect.bottom() <= footer[0]->rect.top() + 1e-6);
            details += countOf(page, QStringLiteral("DetailBand1"));
        }
        QCOMPARE(details, 100);
        // As many rows as fit above the footer.
        QCOMPARE(countOf(doc.pages[0], QStringLiteral("DetailBand1")), int((297 - 12.7 - 6.35 - 28.7) / 6.35));
    }

    void theLastFooterFollowsTheOption()
    {
        makePeople(numbered(3));
        List l;
        // This replaces the whole set of options, so the one that prints the footer on the last
        // page is now off. The only page is also the last, and loses its footer.
        l.rep->setOptions(lv::QuickRep::FirstPageHeader);
        const lv::ReportDocument doc = l.rep->prepare();
        QCOMPARE(doc.pageCount(), 1);
        QCOMPARE(countOf(doc.pages[0], QStringLiteral("PageFooterBand1")), 0);
    }

    void anEmptyListStillHasItsPage()
    {
        makePeople({});
        List l;
        const lv::ReportDocument doc = l.rep->prepare();
        QCOMPARE(doc.pageCount(), 1);
        QCOMPARE(countOf(doc.pages[0], QStringLiteral("TitleBand1")), 1);
        QCOMPARE(countOf(doc.pages[0], QStringLiteral("DetailBand1")), 0);
        // Title and footer are printed without any row, and the page number still counts.
        QCOMPARE(doc.pages[0].find(QStringLiteral("PageNumber")).front()->text(), QStringLiteral("Page 1"));
    }

    void aBandAlignedItemIsCentredOnItsBand()
    {
        makePeople({});
        List l;
        const lv::ReportDocument doc = l.rep->prepare();
        const lv::ReportElement* title = doc.pages[0].find(QStringLiteral("Title")).front();
        const lv::ReportElement* band = doc.pages[0].find(QStringLiteral("TitleBand1")).front();
        QCOMPARE(title->text(), QStringLiteral("Adres Listesi"));
        QVERIFY(qAbs(title->rect.center().x() - band->rect.center().x()) < 1e-6);
        // An invalid colour stands for no fill.
        QVERIFY(!title->fill.isValid());
        QCOMPARE(band->fill, QColor(230, 255, 255));
    }

    void aClosedDataSetIsOpenedForTheRunOnly()
    {
        makePeople(numbered(5));
        Sheet s;
        // prepare() opens the query itself and has to leave it closed again.
        QVERIFY(!s.query->active());
        s.rep->prepare();
        QVERIFY(!s.query->active());

        s.query->open();
        // The report must start at the first row although the cursor stands on the fourth, and put
        // the cursor back there afterwards.
        s.query->setRecNo(4);
        QCOMPARE(s.rep->prepare().pages[0].find(QStringLiteral("NameText")).size(), size_t(5));
        QVERIFY(s.query->active());
        QCOMPARE(s.query->recNo(), 4);
    }

    void failuresOfTheDataSetReachTheCaller()
    {
        Sheet s; // no table file
        QVERIFY_THROWS_EXCEPTION(lv::EDatabaseError, s.rep->prepare());
        // A failed run leaves the query closed, like a successful one.
        QVERIFY(!s.query->active());

        // Now the table exists and the unknown field is what fails; the query must end up closed
        // on this path too.
        makePeople(numbered(1));
        s.detail->findChild<lv::QRDBText*>(QStringLiteral("CityText"))->setDataField(QStringLiteral("Town"));
        QVERIFY_THROWS_EXCEPTION(lv::EDatabaseError, s.rep->prepare());
        QVERIFY(!s.query->active());
    }

    void aBandHigherThanThePagePrintsOnePerPage()
    {
        makePeople(numbered(3));
        Sheet s;
        s.rep->setColumns(1);
        // Higher than the 297 mm page, so it fits on none. The engine has to place it anyway
        // instead of starting new pages without end.
        s.detail->setHeightMm(400);
        const lv::ReportDocument doc = s.rep->prepare();
        QCOMPARE(doc.pageCount(), 3);
    }

    void unresolvedReferencesAreReported()
    {
        // Without an application object the top-level windows are searched.
        QWidget form;
        form.setObjectName(QStringLiteral("Form9"));
        auto* query = peopleQuery(&form);
        QuickRepHolder holder;
        // The form's object name, a dot, then the object name of something inside it.
        holder.rep->setDataSetName(QStringLiteral("Form9.People"));
        auto* band = addBand(holder.rep, "DetailBand1", lv::QRBand::Detail, 10);
        // No data set is passed, so only the lookup by name can provide one.
        auto* text = addText(band, "NameText", nullptr, QStringLiteral("Name"), 0, 0);
        text->setDataSetName(QStringLiteral("Form9.People"));
        holder.rep->resolveReferences();
        QCOMPARE(holder.rep->dataSet(), query);
        QCOMPARE(text->dataSet(), query);

        text->setDataSetName(QStringLiteral("Form9.Nobody"));
        // A name that leads nowhere throws, even though the item had a data set from the earlier
        // lookup.
        QVERIFY_THROWS_EXCEPTION(lv::EReportError, holder.rep->resolveReferences());
    }

    void aPageIsPaintedWithItsColoursAndTexts()
    {
        // Wide letters with many strokes give plenty of dark pixels at this small size.
        makePeople({QStringLiteral("WWWWWWWW")});
        List l;
        const lv::ReportDocument doc = l.rep->prepare();
        const QImage image = doc.renderPage(0, 96);
        // At 96 dpi, 210 mm is 793.7 pixels and 297 mm is 1122.5, both rounded up here.
        QCOMPARE(image.size(), QSize(794, 1123));
        // Pixels per millimetre, about 3.78, to turn layout positions into image positions.
        const double px = 96 / 25.4;
        // Inside the title band, left of its text: pale cyan.
        QCOMPARE(QColor(image.pixel(int(20 * px), int(15 * px))), QColor(230, 255, 255));
        // The band's frame line on its left edge.
        QVERIFY(qGray(image.pixel(int(12.7 * px), int(17 * px))) < 64);
        // The name's letters are dark pixels inside its box.
        const QRectF name = doc.pages[0].find(QStringLiteral("NameText")).front()->rect;
        // Dark pixels are counted rather than compared one by one, because their exact places
        // depend on the font.
        int dark = 0;
        for (int x = int(name.left() * px); x < int(name.right() * px); ++x)
            for (int y = int(name.top() * px); y < int(name.bottom() * px); ++y)
                dark += qGray(image.pixel(x, y)) < 128;
        QVERIFY(dark > 20);
    }

    void printsThePagesOfItsRange_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("pages");
        // 50 rows at 21 a sheet make three pages. Pages count from 1 and both ends are included; 0
        // leaves an end open.
        QTest::newRow("all pages") << 0 << 0 << 3;
        QTest::newRow("from the second on") << 2 << 0 << 2;
        QTest::newRow("the first only") << 1 << 1 << 1;
        // A last page beyond the end is cut to what exists: pages 2 and 3.
        QTest::newRow("past the end") << 2 << 9 << 2;
    }
    void printsThePagesOfItsRange()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, pages);
        makePeople(numbered(50));
        Sheet s;
        s.rep->setFirstPage(first);
        s.rep->setLastPage(last);
        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        // Writing to a PDF needs no printer, and its pages can be counted in the file.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("labels.pdf")));
        QVERIFY(s.rep->print(printer));
        QFile pdf(printer.outputFileName());
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QByteArray bytes = pdf.readAll();
        // The character after "/Page" has to be a line end or a blank, or else the "/Type /Pages"
        // nodes of the page tree would be counted too.
        QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), pages);
    }

private:
    // Keeps the report in a window apart from the form with the query, so the reference has to
    // cross windows. Test functions above can use it because member bodies are compiled once the
    // class is complete.
    struct QuickRepHolder
    {
        // Must stay before rep: members are initialised in this order, and rep takes the widget as
        // its parent.
        QWidget owner;
        lv::QuickRep* rep = new lv::QuickRep(&owner);
    };
};

// Widgets, fonts and QPrinter need a GUI application, so the guiless main will not do here.
QTEST_MAIN(TestQuickRep)
#include "tst_quickrep.moc"
