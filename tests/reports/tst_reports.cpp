/*
 * Prepares the label sheet and the address list over an address table in a temporary alias folder,
 * and compares the resulting documents with expected texts and millimetre positions. A test
 * usually fills the table, calls createWindows() and then runs prepare() on one report, which
 * yields pages of named elements to look up by item name. Both reports read the same query,
 * Form3->Qetiket, so the main window has to exist before them and go after them. init() and
 * cleanup() give every test its own folder, application and windows. One test goes further and
 * renders a page to an image to inspect the drawn frames.
 */
#include "../knowledge_bank/BankFixture.h"

#include "knowledge_bank/AdresU.h"
#include "app/CreationList.h"
#include "reports/qretk.h"
#include "reports/qrliste.h"

#include "db/Query.h"
#include "os/Exception.h"
#include "report/QuickRep.h"
#include "report/ReportItems.h"
#include "ui/Application.h"

#include <QTest>

#include <cmath>
#include <memory>
#include <set>

// The two report windows of the address table, created as the start-up
// creates them, over a real alias folder.
class TestReports : public QObject
{
    Q_OBJECT

    std::unique_ptr<lvtest::Bank> m_bank;
    // Declared after m_bank, so that implicit destruction also takes the application down first,
    // the order that cleanup() follows by hand.
    std::unique_ptr<lv::Application> m_app;

    // One row of the address table. A field left empty is stored as NULL, not as an empty string.
    struct Address
    {
        QString name, address1, address2, zip, city, country, homeTel, workTel;
    };

    // Turns all rows into one batch of INSERT statements and runs it in a single exec() on the
    // table.
    void addAddresses(const std::vector<Address>& rows)
    {
        QString sql;
        const auto lit = [](const QString& v) {
            if (v.isEmpty())
                return QStringLiteral("NULL");
            QString q = v;
            // An apostrophe inside a value is doubled, since a single one would end the SQL
            // literal: Ali'nin becomes 'Ali''nin'.
            q.replace(QLatin1Char('\''), QStringLiteral("''"));
            return QStringLiteral("'%1'").arg(q);
        };
        // The eight values go into one arg() call, which replaces all markers in a single pass.
        // With chained calls, a value that contains "%2" would itself be filled in by the next
        // one.
        for (const Address& a : rows)
            sql += QStringLiteral("INSERT INTO address (Name, Address1, Address2, Zipkod, City, Country, HomeTel, "
                                  "WorkTel) VALUES (%1, %2, %3, %4, %5, %6, %7, %8);")
                       .arg(lit(a.name), lit(a.address1), lit(a.address2), lit(a.zip), lit(a.city), lit(a.country),
                            lit(a.homeTel), lit(a.workTel));
        m_bank->exec(QStringLiteral("address.DB"), sql);
    }

    // Makes rows that can be told apart by their number, counted from 1. The number is padded to
    // three digits in the zip code, so row 7 gets 06007. The second address line and the home
    // telephone stay NULL.
    void addNumbered(int count)
    {
        std::vector<Address> rows;
        for (int i = 1; i <= count; ++i)
            rows.push_back({QStringLiteral("Kişi %1").arg(i), QStringLiteral("Sokak %1").arg(i), QString(),
                            QStringLiteral("06%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Ankara"),
                            QStringLiteral("Türkiye"), QString(), QStringLiteral("0312 %1").arg(i)});
        addAddresses(rows);
    }

    // The start-up's first three windows.
    void createWindows()
    {
        // Goes through the application's own creation list instead of constructing the windows
        // here, so the tests see the order and the ownership of the real start-up.
        const CreationList& list = creationList();
        for (int i = 0; i < 3; ++i)
            list[size_t(i)].create(*m_app);
        // The list entries fill these global pointers, and the tests use them directly from here
        // on.
        QVERIFY(Form3 && QRetiket && QRListForm);
    }

    // Returns the element of that name at the given index, counted from 0, or nullptr when the
    // page has fewer. Index 1 of "DetailBand1" is therefore the band of the page's second record.
    static const lv::ReportElement* one(const lv::ReportPage& page, const char* name, int index = 0)
    {
        const auto found = page.find(QString::fromLatin1(name));
        return index < int(found.size()) ? found[size_t(index)] : nullptr;
    }

    // Positions are sums of decimal fractions such as 12.7 + 10.58, which need not be exactly
    // equal in binary. A millionth of a millimetre absorbs that and still catches a real shift.
    static bool near(double a, double b) { return qAbs(a - b) < 1e-6; }

private Q_SLOTS:
    // Qt Test calls this before each test function and before each of its data rows, so no rows or
    // windows carry over.
    void init()
    {
        m_bank = std::make_unique<lvtest::Bank>();
        m_app = std::make_unique<lv::Application>();
        m_app->setTitle(QStringLiteral("My Lorvessa"));
    }
    void cleanup()
    {
        // The windows go while the application and the folder still exist. After the creation list
        // test this is a second call, with no windows left to free.
        m_app->destroyForms();
        m_app.reset();
        m_bank.reset();
    }

    void theyFollowTheMainWindowInTheCreationList()
    {
        const CreationList& list = creationList();
        QVERIFY(list.size() >= 3);
        QCOMPARE(QLatin1String(list[0].name), QLatin1String("Form3"));
        QCOMPARE(QLatin1String(list[1].name), QLatin1String("QRetiket"));
        QCOMPARE(QLatin1String(list[2].name), QLatin1String("QRListForm"));
        createWindows();
        // Only the first three owned windows are compared, so further windows behind them do not
        // matter here.
        const QList<QWidget*> owned = m_app->ownedWindows();
        QCOMPARE(owned.mid(0, 3), (QList<QWidget*>{Form3, QRetiket, QRListForm}));
        QCOMPARE(m_app->mainForm(), Form3);
        QVERIFY(!QRetiket->isVisible());
        QVERIFY(!QRListForm->isVisible());
        // Nothing opens the address query.
        QVERIFY(!Form3->Qetiket->active());

        // The exit frees the reports before the main window that they refer to.
        QStringList freed;
        // The title is copied when the connection is made, because destroyed() arrives while the
        // window is already being torn down and could no longer be asked for it.
        for (QWidget* w :
             {static_cast<QWidget*>(Form3), static_cast<QWidget*>(QRetiket), static_cast<QWidget*>(QRListForm)})
            connect(w, &QObject::destroyed, this, [&freed, name = w->windowTitle()]() { freed << name; });
        m_app->destroyForms();
        QCOMPARE(freed, (QStringList{QStringLiteral("QRListForm"), QStringLiteral("QRetiket"),
                                     QStringLiteral("My Lorvessa v.1.2")}));
        // Freeing the windows also resets the global pointers, so none is left pointing at a dead
        // window.
        QCOMPARE(QRetiket, nullptr);
        QCOMPARE(QRListForm, nullptr);
    }

    void aMissingAddressTableChangesNothing()
    {
        // The table goes before the windows are created, so that their creation without it is part
        // of what is tested.
        m_bank->remove(QStringLiteral("address.DB"));
        createWindows();
        QCOMPARE(QRetiket->QuickRep1->dataSet(), Form3->Qetiket);
        QVERIFY(!Form3->Qetiket->active());
        // Only a run of the report needs the table, and reports its absence.
        QVERIFY_THROWS_EXCEPTION(lv::EDatabaseError, QRListForm->QuickRep1->prepare());
        // The failed run must leave the query closed, as it was before.
        QVERIFY(!Form3->Qetiket->active());
    }

    // The window number is the position in the creation list, where 0 is the main window. The
    // texts column holds the number of database texts expected on the report.
    void windowSettings_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<QRect>("report");
        QTest::addColumn<int>("texts");
        // The report size is the A4 page at 96 pixels per inch: 210 / 25.4 * 96 = 793.7 and 297 /
        // 25.4 * 96 = 1122.5, rounded to 794 by 1123.
        QTest::newRow("label sheet") << 1 << QStringLiteral("QRetiket") << QPoint(25, 89) << QRect(16, 16, 794, 1123)
                                     << 6;
        QTest::newRow("address list") << 2 << QStringLiteral("QRListForm") << QPoint(5, 81) << QRect(8, 8, 794, 1123)
                                      << 5;
    }
    void windowSettings()
    {
        QFETCH(int, window);
        QFETCH(QString, caption);
        QFETCH(QPoint, position);
        QFETCH(QRect, report);
        QFETCH(int, texts);
        createWindows();
        // The cast gives both branches of the conditional a common type; the pointers to the two
        // window classes have none by themselves.
        QWidget* w = window == 1 ? static_cast<QWidget*>(QRetiket) : QRListForm;
        // Looked up by object name, so the report has to keep the name "QuickRep1" in both
        // windows.
        auto* rep = w->findChild<lv::QuickRep*>(QStringLiteral("QuickRep1"));
        QVERIFY(rep);
        QCOMPARE(w->windowTitle(), caption);
        QCOMPARE(w->pos(), position);
        QCOMPARE(w->frameGeometry().size(), QSize(812, 612));
        QCOMPARE(w->font().family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(w->font().pointSize(), 8);
        QCOMPARE(rep->geometry(), report);
        QCOMPARE(rep->font().family(), QStringLiteral("Arial"));
        QCOMPARE(rep->font().pointSize(), 10);
        QCOMPARE(rep->pageSizeMm(), QSizeF(210, 297));
        QCOMPARE(rep->dataSet(), Form3->Qetiket);
        QVERIFY(rep->printIfEmpty());
        QCOMPARE(rep->options(), lv::QuickRep::FirstPageHeader | lv::QuickRep::LastPageFooter);
        QCOMPARE(rep->copies(), 1);
        QCOMPARE(rep->reportTitle(), QString());
        // findChildren() searches the whole object tree below the report, so texts that sit inside
        // bands are counted as well.
        const QList<lv::QRDBText*> dbTexts = rep->findChildren<lv::QRDBText*>();
        QCOMPARE(dbTexts.size(), texts);
        for (const lv::QRDBText* t : dbTexts)
            QCOMPARE(t->dataSet(), Form3->Qetiket);
    }

    // Two labels are enough to fix the geometry: the first gives the offsets inside a label, the
    // second the step to the next column. The second row has no first address line, to show that
    // the lines below it do not move up.
    void labelsKeepTheirPlaces()
    {
        addAddresses(
            {{QStringLiteral("Ayşe Yılmaz"), QStringLiteral("Bağdat Caddesi 12"), QStringLiteral("Kadıköy"),
              QStringLiteral("34710"), QStringLiteral("İstanbul"), QStringLiteral("Türkiye"), QString(), QString()},
             {QStringLiteral("Hans Becker"), QString(), QStringLiteral("Mitte"), QStringLiteral("10115"),
              QStringLiteral("Berlin"), QStringLiteral("Almanya"), QString(), QString()}});
        createWindows();
        const lv::ReportDocument doc = QRetiket->QuickRep1->prepare();
        QCOMPARE(doc.pageCount(), 1);
        const lv::ReportPage& page = doc.pages[0];
        // The place of one item on the first label. Left and top are millimetres from the corner
        // of the label, not of the page.
        struct Place
        {
            const char* item;
            double left, top;
            QString first;
            bool bold;
        };
        const Place places[] = {
            {"QRDBText1", 11.11, 5.82, QStringLiteral("Ayşe Yılmaz"), true},
            {"QRDBText2", 11.11, 12.70, QStringLiteral("Bağdat Caddesi 12"), false},
            {"QRDBText3", 11.11, 19.05, QStringLiteral("Kadıköy"), false},
            {"QRDBText4", 11.11, 25.14, QStringLiteral("34710"), false},
            {"QRDBText5", 40.22, 25.14, QStringLiteral("İstanbul"), false},
            {"QRDBText6", 40.22, 30.69, QStringLiteral("Türkiye"), true},
        };
        for (const Place& p : places) {
            const lv::ReportElement* e = one(page, p.item);
            QVERIFY2(e, p.item);
            QCOMPARE(e->text(), p.first);
            // The first label starts 3 mm from the left and 15 mm from the top of the sheet, so
            // the name belongs at 14.11 and 20.82 mm.
            QVERIFY2(near(e->rect.left(), 3 + p.left) && near(e->rect.top(), 15 + p.top), p.item);
            QCOMPARE(e->font.bold(), p.bold);
            QCOMPARE(e->font.family(), QStringLiteral("Arial"));
            QCOMPARE(e->font.pointSize(), 10);
        }
        // The second label, one column to the right: its empty first address line
        // leaves its place empty and the second line stays where it is.
        QCOMPARE(int(page.find(QStringLiteral("QRDBText2")).size()), 1);
        // Both rows have a second address line, so index 1 is Hans Becker's. For the first address
        // line the NULL produced no element at all, and only one is found.
        const lv::ReportElement* secondLine = one(page, "QRDBText3", 1);
        QCOMPARE(secondLine->text(), QStringLiteral("Mitte"));
        QVERIFY(near(secondLine->rect.left(), 3 + 68 + 11.11));
        QVERIFY(near(secondLine->rect.top(), 15 + 19.05));
        // Three labels of 68 mm after the 3 mm margin end at 207 of 210 mm. Seven rows of 38.1 mm
        // after the 15 mm margin end at 281.7 of 297 mm, and an eighth would not fit.
        const lv::ReportElement* band = one(page, "DetailBand1", 1);
        QVERIFY(near(band->rect.width(), 68.0) && near(band->rect.height(), 38.1));
        QVERIFY(!Form3->Qetiket->active());
    }

    // 22 records are one more than the 7 * 3 = 21 labels of a sheet, so exactly one has to move to
    // a second page.
    void aSheetHoldsSevenRowsOfThreeLabels()
    {
        addNumbered(22);
        createWindows();
        const lv::ReportDocument doc = QRetiket->QuickRep1->prepare();
        QCOMPARE(doc.pageCount(), 2);
        QCOMPARE(int(doc.pages[0].find(QStringLiteral("DetailBand1")).size()), 21);
        // Index 20 is the last label of the sheet, in the third column and the seventh row. Its
        // corner is at 3 + 136 = 139 mm and 15 + 228.6 = 243.6 mm.
        const lv::ReportElement* last = one(doc.pages[0], "DetailBand1", 20);
        QVERIFY(near(last->rect.left(), 3 + 2 * 68.0) && near(last->rect.top(), 15 + 6 * 38.1));
        QCOMPARE(one(doc.pages[1], "QRDBText1")->text(), QStringLiteral("Kişi 22"));
    }

    void emptyTablesStillGiveAPage_data()
    {
        QTest::addColumn<int>("window");
        QTest::newRow("label sheet") << 1;
        QTest::newRow("address list") << 2;
    }
    void emptyTablesStillGiveAPage()
    {
        QFETCH(int, window);
        createWindows();
        lv::QuickRep* rep = window == 1 ? QRetiket->QuickRep1 : QRListForm->QuickRep1;
        const lv::ReportDocument doc = rep->prepare();
        QCOMPARE(doc.pageCount(), 1);
        QVERIFY(doc.pages[0].find(QStringLiteral("DetailBand1")).empty());
        // The address list still prints its title and page number without any record.
        if (window == 2) {
            QCOMPARE(one(doc.pages[0], "QRSysData1")->text(), QStringLiteral("Adres Listesi"));
            QCOMPARE(one(doc.pages[0], "QRSysData2")->text(), QStringLiteral("Page 1"));
        }
    }

    // Expected positions are sums of the 12.7 mm page margin, the heights of the bands above and
    // the offset of the item inside its band. Zip code, country and home telephone are filled in
    // too, although none of the list's five database texts shows them.
    void listColumnsStartUnderTheirHeadings()
    {
        addAddresses({{QStringLiteral("Ayşe Yılmaz"), QStringLiteral("Bağdat Caddesi 12"), QStringLiteral("Kadıköy"),
                       QStringLiteral("34710"), QStringLiteral("İstanbul"), QStringLiteral("Türkiye"),
                       QStringLiteral("0216 555 01 01"), QStringLiteral("0212 555 01 02")}});
        createWindows();
        const lv::ReportDocument doc = QRListForm->QuickRep1->prepare();
        const lv::ReportPage& page = doc.pages[0];
        const lv::ReportElement* header = one(page, "ColumnHeaderBand1");
        const lv::ReportElement* detail = one(page, "DetailBand1");
        // The title band is 10.58 mm high and the column header 6.09 mm. The header thus starts at
        // 23.28 mm and the first record at 29.37 mm. The width of 184.6 mm is what two margins of
        // 12.7 mm leave of 210 mm.
        QVERIFY(near(header->rect.top(), 12.7 + 10.58));
        QVERIFY(near(detail->rect.top(), 12.7 + 10.58 + 6.09));
        QVERIFY(near(detail->rect.width(), 184.6));
        // A heading and the value below it, with their left edges in millimetres from the left
        // edge of the band.
        struct Column
        {
            const char* heading;
            QString title;
            double headingLeft;
            const char* value;
            QString text;
            double valueLeft;
            int valueSize;
        };
        // The numbers in the item names do not run in parallel, QRLabel3 stands over QRDBText2, so
        // each pair is spelled out. The city value starts 0.53 mm to the right of its heading, and
        // only the name is in 10 points.
        const Column columns[] = {
            {"QRLabel1", QStringLiteral("İsim"), 1.59, "QRDBText1", QStringLiteral("Ayşe Yılmaz"), 1.59, 10},
            {"QRLabel3", QStringLiteral("Adres 1"), 41.01, "QRDBText2", QStringLiteral("Bağdat Caddesi 12"), 41.01, 9},
            {"QRLabel4", QStringLiteral("Adres 2"), 86.25, "QRDBText3", QStringLiteral("Kadıköy"), 86.25, 9},
            {"QRLabel5", QStringLiteral("Şehir"), 133.35, "QRDBText4", QStringLiteral("İstanbul"), 133.88, 9},
            // "Tel 2" is the work telephone.
            {"QRLabel7", QStringLiteral("Tel 2"), 158.75, "QRDBText5", QStringLiteral("0212 555 01 02"), 158.75, 9},
        };
        for (const Column& c : columns) {
            const lv::ReportElement* h = one(page, c.heading);
            const lv::ReportElement* v = one(page, c.value);
            QVERIFY2(h && v, c.heading);
            QCOMPARE(h->text(), c.title);
            QVERIFY(h->font.bold());
            QVERIFY2(near(h->rect.left(), 12.7 + c.headingLeft), c.heading);
            QVERIFY(near(h->rect.top(), header->rect.top() + 0.79));
            QCOMPARE(v->text(), c.text);
            QCOMPARE(v->font.pointSize(), c.valueSize);
            QVERIFY2(near(v->rect.left(), 12.7 + c.valueLeft), c.value);
            QVERIFY(near(v->rect.top(), detail->rect.top() + 1.06));
        }
    }

    void aLongNameStopsBeforeTheAddressColumn()
    {
        addAddresses(
            {{QStringLiteral("Abdurrahman Şerefeddin Karamanoğlu Kızılırmakoğulları"), QStringLiteral("Sokak 1"),
              QString(), QString(), QStringLiteral("Ankara"), QString(), QString(), QString()}});
        createWindows();
        const lv::ReportDocument doc = QRListForm->QuickRep1->prepare();
        const lv::ReportElement* name = one(doc.pages[0], "QRDBText1");
        // The name is cut, not wrapped: one line that ends before 12.7 + 41.01 = 53.71 mm, where
        // the first address line begins. What remains has to be the beginning of the name, without
        // a blank at the end.
        QCOMPARE(name->lines.size(), 1);
        QVERIFY(name->rect.right() <= 12.7 + 41.01 + 1e-6);
        QVERIFY(QStringLiteral("Abdurrahman Şerefeddin Karamanoğlu Kızılırmakoğulları").startsWith(name->text()));
        QVERIFY(!name->text().endsWith(QLatin1Char(' ')));
    }

    // 60 records need two pages. The title may appear on the first only, while column header and
    // footer repeat on both.
    void titleOnTheFirstPageFooterOnEvery()
    {
        addNumbered(60);
        createWindows();
        const lv::ReportDocument doc = QRListForm->QuickRep1->prepare();
        QCOMPARE(doc.pageCount(), 2);
        const lv::ReportElement* title = one(doc.pages[0], "QRSysData1");
        const lv::ReportElement* band = one(doc.pages[0], "TitleBand1");
        QCOMPARE(title->text(), QStringLiteral("Adres Listesi"));
        QCOMPARE(title->font.pointSize(), 18);
        QVERIFY(near(title->rect.center().x(), band->rect.center().x()));
        QVERIFY(near(title->rect.top(), 12.7 + 1.06));
        QCOMPARE(band->fill, QColor(230, 255, 255));
        // An invalid colour means that the title text has no fill of its own; the colour belongs
        // to the band.
        QVERIFY(!title->fill.isValid());
        QCOMPARE(band->frameLines, 15);
        QVERIFY(doc.pages[1].find(QStringLiteral("TitleBand1")).empty());
        int rows = 0;
        for (int p = 0; p < doc.pageCount(); ++p) {
            const lv::ReportPage& page = doc.pages[size_t(p)];
            QCOMPARE(int(page.find(QStringLiteral("ColumnHeaderBand1")).size()), 1);
            QCOMPARE(one(page, "QRSysData2")->text(), QStringLiteral("Page %1").arg(p + 1));
            QVERIFY(near(one(page, "PageFooterBand1")->rect.bottom(), 297 - 12.7));
            // Added up over both pages, so that a record lost at the page break changes the total.
            rows += int(page.find(QStringLiteral("DetailBand1")).size());
        }
        QCOMPARE(rows, 60);
        QVERIFY(!Form3->Qetiket->active());
    }

    void listFramesAreDrawnWhole_data()
    {
        QTest::addColumn<double>("dpi");
        QTest::newRow("screen") << 96.0;
        QTest::newRow("printer") << 300.0;
    }
    // Compares the frame lines that the document describes with the dark pixels of the rendered
    // page. First the horizontal lines are counted down one pixel column, then the side lines of
    // each framed band are followed row by row.
    void listFramesAreDrawnWhole()
    {
        QFETCH(double, dpi);
        addNumbered(60);
        createWindows();
        const lv::ReportDocument doc = QRListForm->QuickRep1->prepare();
        const lv::ReportPage& page = doc.pages[0];
        // Every band edge that carries a line, once: the title's bottom is the
        // column header's top.
        std::set<long> edges;
        // Edges are kept as whole hundredths of a millimetre, so that two bands that touch give
        // the same key. The title's bottom and the header's top are both 23.28 mm, stored once as
        // 2328.
        for (const lv::ReportElement& e : page.elements) {
            if (e.frameLines & int(lv::FrameLine::Top))
                edges.insert(std::lround(e.rect.top() * 100));
            if (e.frameLines & int(lv::FrameLine::Bottom))
                edges.insert(std::lround(e.rect.bottom() * 100));
        }
        QCOMPARE(int(edges.size()), 2 + 1 + 39 + 1);

        const QImage image = doc.renderPage(0, dpi);
        // Pixels per millimetre, about 3.78 on the screen and 11.81 on the printer.
        const double px = dpi / 25.4;
        const int lineWidth = int(std::floor(25.4 / 96 * px)); // width 1 is one screen pixel
        // Down a column right of every text of the band, inside its frame.
        const int x = int((12.7 + 184.6 - 3) * px);
        QList<int> rules; // the thickness of each dark run
        int run = 0;
        // A dark run is stored when the first light pixel follows it. The page's lowest band ends
        // 12.7 mm above the paper's edge, so the last line is closed in this way too.
        for (int y = 0; y < image.height(); ++y) {
            if (qGray(image.pixel(x, y)) < 128) {
                ++run;
            } else if (run) {
                rules << run;
                run = 0;
            }
        }
        // One dark run for each edge: no line is missing, and the shared edge of two bands does
        // not show up as two lines.
        QCOMPARE(rules.size(), int(edges.size()));
        // At 300 dots per inch a line is 25.4 / 96 * 11.81 = 3.125 pixels thick, so runs of 3 and
        // 4 pixels pass, depending on where the edge falls.
        for (int thickness : rules)
            QVERIFY2(thickness >= lineWidth && thickness <= lineWidth + 1, qPrintable(QString::number(thickness)));
        // Each band's side lines run unbroken down the band.
        for (const lv::ReportElement& e : page.elements) {
            // Elements without a left line are skipped; for the others the right side is checked
            // as well.
            if (!(e.frameLines & int(lv::FrameLine::Left)))
                continue;
            const int top = int(std::ceil(e.rect.top() * px));
            const int bottom = int(std::floor(e.rect.bottom() * px));
            for (const double sideMm : {e.rect.left(), e.rect.right()}) {
                for (int y = top; y <= bottom; ++y) {
                    bool dark = false;
                    // One pixel to either side is accepted, since the painter may round the
                    // position of the line differently from the cast used here.
                    for (int dx = -1; dx <= 1; ++dx)
                        dark = dark || qGray(image.pixel(int(sideMm * px) + dx, y)) < 128;
                    QVERIFY2(dark, qPrintable(QStringLiteral("%1 at %2").arg(e.name).arg(y)));
                }
            }
        }
    }
};

// Supplies a main() with a QApplication, which the windows need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestReports)
#include "tst_reports.moc"
