/*
 * Runs a banded report into pages of boxes and texts placed in millimetres, and keeps a zoomable
 * design view of the same bands. prepare() gathers the rows, decides where pages break and has
 * PageBuilder append each band to the newest page, its texts cut by fitText(). print() hands the
 * finished document to printDocument(). The data set must be bound first, by setDataSet() or
 * resolveReferences(); without one the report has no rows. The design view works in screen pixels
 * and shares only the lengths and bands with the run.
 */
#include "QuickRep.h"

#include "report/ReportItems.h"

#include "db/DataSet.h"
#include "os/Exception.h"
#include "ui/ComponentReference.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <map>

namespace lv {

namespace {

// Texts are measured on one fine device, whatever they are painted on later,
// so a report cuts its texts at the same places on the screen and on paper.
constexpr double kMeasureDpi = 1200.0;

// One 1 x 1 image, made on first use and shared by all measuring. Just its resolution matters:
// 1200 dpi is set as 47244 dots per metre, and font metrics taken on it come out in 1200ths of an
// inch.
QPaintDevice* measureDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = qRound(kMeasureDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

constexpr double pxToMm(double px)
{
    return px * 25.4 / kMeasureDpi;
}

constexpr double mmToPx(double mm)
{
    return mm * kMeasureDpi / 25.4;
}

// Absorbs rounding in floating-point comparisons, so that a text or band that fits exactly is not
// pushed out by a tiny error.
constexpr double kTolerance = 1e-6;

struct FittedText
{
    QStringList lines;
    double widthMm = 0;
    double lineHeightMm = 0;
};

// The lines of a text in the room that its item has: as many whole lines as
// its height holds (at least one), each broken at a word where it can be and
// inside a word where a single word is wider than the room. What does not fit
// is not printed.
FittedText fitText(QString text, const QFont& font, const QFontMetricsF& metrics, double roomMm, double heightMm,
                   bool wordWrap)
{
    FittedText fitted;
    fitted.lineHeightMm = pxToMm(metrics.lineSpacing());
    // A height of 10 mm with lines of 4.2 mm gives 2 lines; a height of 3 mm gives 0, raised to 1.
    // The inner max() keeps a line height of zero from dividing by zero.
    const int maxLines =
        std::max(1, int(std::floor((heightMm + kTolerance) / std::max(fitted.lineHeightMm, kTolerance))));
    const double room = mmToPx(std::max(0.0, roomMm));

    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Without word wrap just the text before the first line break is kept.
    if (!wordWrap)
        text = text.section(QLatin1Char('\n'), 0, 0);

    // A single line that fits needs no layout, and keeps its trailing blanks, which the path below
    // strips.
    if (!text.contains(QLatin1Char('\n'))) {
        const double natural = metrics.horizontalAdvance(text);
        if (natural <= room + kTolerance) {
            fitted.lines << text;
            fitted.widthMm = pxToMm(natural);
            return fitted;
        }
    }

    // QTextLayout starts a new line at QChar::LineSeparator, not at a plain '\n'.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, font, measureDevice());
    QTextOption option;
    // Even without word wrap the line may break anywhere, so a text that is too long is cut at the
    // last character that fits, not at the last whole word.
    option.setWrapMode(wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::WrapAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double widest = 0;
    while (fitted.lines.size() < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(room);
        // The separator and trailing blanks are dropped before measuring; otherwise they would
        // widen the item and shift a centred or right-aligned text to the left.
        QString part = text.mid(line.textStart(), line.textLength());
        part.remove(QChar::LineSeparator);
        while (!part.isEmpty() && part.back().isSpace())
            part.chop(1);
        fitted.lines << part;
        widest = std::max(widest, std::min(room, metrics.horizontalAdvance(part)));
        if (!wordWrap)
            break;
    }
    layout.endLayout();
    fitted.widthMm = pxToMm(widest);
    return fitted;
}

// The room to the right of an item: up to the next item that shares its
// lines, else up to the band's edge. So a long value stops before the next
// column instead of printing over it.
double roomOf(const QRPrintable* item, const QList<QRPrintable*>& siblings, double bandWidthMm)
{
    double right = bandWidthMm;
    for (const QRPrintable* other : siblings) {
        // Items starting at the same left edge or further left set no limit. In a band 190 mm
        // wide, items at 10 and 50 mm on the same lines get 40 and 140 mm of room.
        if (other == item || other->leftMm() <= item->leftMm() + kTolerance)
            continue;
        // The tolerance lets items that merely touch, one ending where the other begins, count as
        // separate lines.
        const bool overlaps = other->topMm() < item->topMm() + item->heightMm() - kTolerance &&
                              item->topMm() < other->topMm() + other->heightMm() - kTolerance;
        if (overlaps)
            right = std::min(right, other->leftMm());
    }
    return right - item->leftMm();
}

// Appends printed bands to the last page of a document that it refers to but does not own. A page
// must have been added before page() or printBand() is used, since both rely on pages.back().
class PageBuilder
{
public:
    explicit PageBuilder(ReportDocument& document) : m_document(document) {}

    // The page being built is already in the list, so its size is the number of that page, counted
    // from 1.
    int pageNumber() const { return int(m_document.pages.size()); }
    ReportPage& page() { return m_document.pages.back(); }

    // Appends the band's box first and its items after it. paintPage() fills in this order, so the
    // band's colour lies under its items.
    void printBand(const QRBand* band, double x, double y, double width)
    {
        ReportElement box;
        box.name = band->objectName();
        box.rect = QRectF(x, y, width, band->heightMm());
        box.fill = band->color();
        box.frameLines = int(band->frameLines());
        box.frameColor = band->frameColor();
        box.frameWidthMm = band->frameWidthMm();
        page().elements.push_back(std::move(box));

        // The plans are cached by band alone, so a band must be printed with the same width
        // throughout a run.
        for (const ItemPlan& plan : plansOf(band, width)) {
            const QRPrintable* item = plan.item;
            const QString text = item->printText(pageNumber());
            if (text.isEmpty())
                continue; // an empty value leaves its place empty
            FittedText fitted = fitText(text, plan.font, plan.metrics, plan.room, item->heightMm(), item->wordWrap());
            const double itemWidth = item->autoSize() ? fitted.widthMm : item->widthMm();
            double left = item->leftMm();
            // An item aligned to the band ignores its own left position. With a band of 190 mm and
            // an item of 30 mm, centring places it at 80 mm and right alignment at 160 mm.
            if (item->alignToBand()) {
                if (item->alignment() & Qt::AlignHCenter)
                    left = (width - itemWidth) / 2;
                else if (item->alignment() & Qt::AlignRight)
                    left = width - itemWidth;
                else
                    left = 0;
            }
            ReportElement e;
            e.name = item->objectName();
            e.rect = QRectF(x + left, y + item->topMm(), itemWidth, item->heightMm());
            if (!item->transparent())
                e.fill = item->color();
            e.frameLines = int(item->frameLines());
            e.frameColor = item->frameColor();
            e.frameWidthMm = item->frameWidthMm();
            e.lines = std::move(fitted.lines);
            e.font = plan.font;
            e.textColor = plan.textColor;
            e.lineHeightMm = fitted.lineHeightMm;
            page().elements.push_back(std::move(e));
        }
    }

private:
    // What stays the same for an item from row to row, worked out once per run.
    struct ItemPlan
    {
        const QRPrintable* item;
        QFont font;
        QFontMetricsF metrics;
        QColor textColor;
        double room;
    };

    // Returns the band's plans, building them at its first print. The reference stays valid while
    // plans for other bands are added, because std::map does not move its entries.
    const std::vector<ItemPlan>& plansOf(const QRBand* band, double width)
    {
        auto found = m_plans.find(band);
        if (found != m_plans.end())
            return found->second;
        std::vector<ItemPlan>& plans = m_plans[band];
        const QList<QRPrintable*> items = band->findChildren<QRPrintable*>(QString(), Qt::FindDirectChildrenOnly);
        for (const QRPrintable* item : items) {
            // An aligned item may use the whole band, an auto-sized one reaches to its next
            // neighbour, and the rest keep their set width.
            const double room = item->alignToBand() ? width
                                : item->autoSize()  ? roomOf(item, items, width)
                                                    : item->widthMm();
            const QFont font = item->font();
            plans.push_back({item, font, QFontMetricsF(font, measureDevice()), item->effectiveFontColor(), room});
        }
        return plans;
    }

    std::map<const QRBand*, std::vector<ItemPlan>> m_plans;
    ReportDocument& m_document;
};

} // namespace

QuickRep::QuickRep(QWidget* parent) : QWidget(parent)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    setFont(font);
    arrange();
}

QuickRep::~QuickRep() = default;

// An empty name binds to null without an error, which also replaces a data set given through
// setDataSet(). When a database text's name fails, the report and the texts handled before it stay
// bound to their new data sets.
void QuickRep::resolveReferences()
{
    const auto resolve = [this](const QString& owner, const QString& name) -> DataSet* {
        if (name.isEmpty())
            return nullptr;
        auto* dataSet = qobject_cast<DataSet*>(findComponent(name));
        if (!dataSet)
            throw EReportError(QStringLiteral("%1: %2 names no data set").arg(owner, name));
        return dataSet;
    };
    m_dataSet = resolve(objectName(), m_dataSetName);
    for (QRDBText* text : findChildren<QRDBText*>())
        text->setDataSet(resolve(text->objectName(), text->dataSetName()));
}

void QuickRep::setPaperWidthMm(double v)
{
    m_paperWidthMm = std::max(1.0, v);
    arrange();
}

void QuickRep::setPaperHeightMm(double v)
{
    m_paperHeightMm = std::max(1.0, v);
    arrange();
}

void QuickRep::setOrientation(Orientation o)
{
    m_orientation = o;
    arrange();
}

// The paper size is stored as portrait and swapped here: 210 x 297 mm becomes 297 x 210 mm in
// landscape.
QSizeF QuickRep::pageSizeMm() const
{
    const QSizeF portrait(m_paperWidthMm, m_paperHeightMm);
    return m_orientation == Landscape ? portrait.transposed() : portrait;
}

void QuickRep::setTopMarginMm(double v)
{
    m_topMarginMm = v;
    arrange();
}

void QuickRep::setLeftMarginMm(double v)
{
    m_leftMarginMm = v;
    arrange();
}

void QuickRep::setRightMarginMm(double v)
{
    m_rightMarginMm = v;
    arrange();
}

// At least one column, because columnWidthMm() divides by this number.
void QuickRep::setColumns(int columns)
{
    m_columns = std::max(1, columns);
    arrange();
}

void QuickRep::setColumnSpaceMm(double v)
{
    m_columnSpaceMm = std::max(0.0, v);
    arrange();
}

double QuickRep::contentWidthMm() const
{
    return pageSizeMm().width() - m_leftMarginMm - m_rightMarginMm;
}

// The gaps between columns come off first: 190 mm of content with 3 columns and gaps of 5 mm gives
// (190 - 10) / 3 = 60 mm.
double QuickRep::columnWidthMm() const
{
    return (contentWidthMm() - (m_columns - 1) * m_columnSpaceMm) / m_columns;
}

void QuickRep::setZoom(int zoom)
{
    m_zoom = std::clamp(zoom, 10, 400);
    arrange();
}

QList<QRBand*> QuickRep::bands() const
{
    return findChildren<QRBand*>(QString(), Qt::FindDirectChildrenOnly);
}

QRBand* QuickRep::band(int bandType) const
{
    for (QRBand* b : bands())
        if (b->bandType() == bandType)
            return b;
    return nullptr;
}

// At zoom 100 a millimetre is 96 / 25.4, about 3.78 pixels, so a page 210 mm wide becomes 794
// pixels. Bands are stacked in the order of their type values, and the stable sort keeps bands of
// the same type in child order. A band's height is read after its own arrange(), so the next band
// starts below its new size.
void QuickRep::arrange()
{
    const double scale = 96.0 / 25.4 * m_zoom / 100.0;
    const QSizeF page = pageSizeMm();
    resize(qRound(page.width() * scale), qRound(page.height() * scale));
    QList<QRBand*> ordered = bands();
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const QRBand* a, const QRBand* b) { return a->bandType() < b->bandType(); });
    int y = qRound(m_topMarginMm * scale);
    for (QRBand* b : ordered) {
        b->move(qRound(m_leftMarginMm * scale), y);
        b->arrange();
        y += b->height();
    }
    update();
}

void QuickRep::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // Must stay the same scale as in arrange(), or the dotted margin box and the bands drift
    // apart.
    const double scale = 96.0 / 25.4 * m_zoom / 100.0;
    const QRectF inside(m_leftMarginMm * scale, m_topMarginMm * scale, contentWidthMm() * scale,
                        (pageSizeMm().height() - m_topMarginMm - m_bottomMarginMm) * scale);
    painter.setPen(QPen(Qt::lightGray, 1, Qt::DotLine));
    painter.drawRect(inside);
}

// Works in three steps: open the data set if needed, list the rows to print, then fill the pages.
// Bands that the report lacks are null and are skipped.
ReportDocument QuickRep::prepare()
{
    ReportDocument document;
    document.paperSizeMm = pageSizeMm();
    document.landscape = m_orientation == Landscape;

    DataSet* source = m_dataSet;
    // Opened for the run and closed again however the run ends.
    struct OpenedForRun
    {
        // Set after open() has returned, so a data set that was already open, or that failed to
        // open, is not closed here. The destructor covers the early return and exceptions as well.
        DataSet* set = nullptr;
        ~OpenedForRun()
        {
            if (set)
                set->close();
        }
    } opened;
    if (source && !source->active()) {
        source->open();
        opened.set = source;
    }

    // The rows of the result; a row being inserted is not in the table yet.
    std::vector<int> rows;
    if (source) {
        const int count = source->displayRowCount();
        rows.reserve(size_t(count));
        for (int row = 0; row < count; ++row)
            if (source->recNoOfDisplayRow(row) != -1)
                rows.push_back(row);
    }
    // Without rows the result is either a document with no pages or, when printIfEmpty is set, one
    // page without detail bands.
    if (rows.empty() && !m_printIfEmpty)
        return document;

    const QRBand* title = band(QRBand::Title);
    const QRBand* pageHeader = band(QRBand::PageHeader);
    const QRBand* columnHeader = band(QRBand::ColumnHeader);
    const QRBand* detail = band(QRBand::Detail);
    const QRBand* pageFooter = band(QRBand::PageFooter);

    const QSizeF page = pageSizeMm();
    const double left = m_leftMarginMm;
    const double contentWidth = contentWidthMm();
    const double columnWidth = columnWidthMm();
    const double bottom = page.height() - m_bottomMarginMm;
    // The footer's place is reserved on each page, even on a last page that leaves the footer out.
    // With a page of 297 mm, a bottom margin of 10 and a footer of 8, details must end by 279 mm.
    const double footerTop = pageFooter ? bottom - pageFooter->heightMm() : bottom;

    PageBuilder builder(document);
    double y = 0;
    bool pageHasDetail = false;

    // The page is added before anything is printed, because printBand() writes to the last page
    // and takes the page number from the count.
    const auto startPage = [&]() {
        document.pages.emplace_back();
        y = m_topMarginMm;
        pageHasDetail = false;
        const bool first = document.pages.size() == 1;
        if (first && title) {
            builder.printBand(title, left, y, contentWidth);
            y += title->heightMm();
        }
        if (pageHeader && (!first || (m_options & FirstPageHeader))) {
            builder.printBand(pageHeader, left, y, contentWidth);
            y += pageHeader->heightMm();
        }
        if (columnHeader) {
            builder.printBand(columnHeader, left, y, contentWidth);
            y += columnHeader->heightMm();
        }
    };
    const auto endPage = [&](bool last) {
        if (pageFooter && (!last || (m_options & LastPageFooter)))
            builder.printBand(pageFooter, left, footerTop, contentWidth);
    };

    startPage();
    if (detail) {
        int column = 0;
        for (int row : rows) {
            // A band that is higher than a whole page still prints, alone on its page.
            if (column == 0 && pageHasDetail && y + detail->heightMm() > footerTop + kTolerance) {
                endPage(false);
                startPage();
            }
            // Selects the row for this pass and must be in place before printBand() asks the items
            // for their texts. The source is not null here, since rows are collected only from a
            // source.
            DataSet::DisplayRowScope scope(source, row);
            builder.printBand(detail, left + column * (columnWidth + m_columnSpaceMm), y, columnWidth);
            pageHasDetail = true;
            // y moves on after the last column only. With 2 columns, 5 rows take three lines, the
            // fifth row standing alone in the third.
            if (++column == m_columns) {
                column = 0;
                y += detail->heightMm();
            }
        }
    }
    endPage(true);
    return document;
}

bool QuickRep::print(QPrinter& printer)
{
    // The whole report is prepared even when the settings ask for a range of pages, so printed
    // page numbers still count from the report's first page.
    const ReportDocument document = prepare();
    return printDocument(document, printer, m_printer);
}

} // namespace lv
