#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <vector>

class QPainter;
class QPrinter;

namespace lv {

// Which edges of a box carry a frame line.
enum class FrameLine { Top = 1, Bottom = 2, Left = 4, Right = 8 };

// One thing printed on a page: a band's box or an item's text, in millimetres
// from the paper's top-left corner.
struct ReportElement
{
    QString name;       // the band or item that printed it
    QRectF rect;        // mm
    QColor fill;        // invalid: transparent
    int frameLines = 0; // FrameLine bits
    QColor frameColor = Qt::black;
    double frameWidthMm = 0.0;
    QStringList lines; // the text, one entry per printed line; empty for a box
    QFont font;
    QColor textColor = Qt::black;
    double lineHeightMm = 0.0;

    QString text() const { return lines.join(QLatin1Char('\n')); }
};

struct ReportPage
{
    std::vector<ReportElement> elements;

    // The elements that the named band or item printed on this page, in print order.
    std::vector<const ReportElement*> find(const QString& name) const;
};

// The pages of a prepared report, ready to be painted or printed.
class ReportDocument
{
public:
    QSizeF paperSizeMm;
    bool landscape = false;
    std::vector<ReportPage> pages;

    int pageCount() const { return int(pages.size()); }

    // Paints one page on a painter whose origin is the paper's top-left corner;
    // lengths follow the device's resolution, so fonts keep their point sizes.
    void paintPage(QPainter& painter, int page) const;
    // The page as a picture at the given resolution.
    QImage renderPage(int page, double dpi) const;
};

// Printer settings of a report.
struct PrinterSettings
{
    int copies = 1;
    bool duplex = false;
    int firstPage = 0; // 0 and 0: all pages
    int lastPage = 0;
};

// Prints a prepared document (the paper size and orientation come with it).
// Returns false when the printer could not be started.
bool printDocument(const ReportDocument& document, QPrinter& printer, const PrinterSettings& settings);

} // namespace lv
