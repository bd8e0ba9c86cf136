/*
 * Paints a finished report, whose elements are placed in millimetres, onto a painter, an image or
 * a printer. renderPage() and printDocument() prepare their device and then share paintPage(),
 * which scales by the device's own resolution. The layout is thus fixed beforehand, and nothing is
 * wrapped or moved to another page here.
 */
#include "ReportDocument.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace lv {

// A name can occur several times, as a detail band adds its elements for each row. The pointers
// lead into this page's elements and are valid only until that list changes or is destroyed.
std::vector<const ReportElement*> ReportPage::find(const QString& name) const
{
    std::vector<const ReportElement*> found;
    for (const ReportElement& e : elements)
        if (e.name == name)
            found.push_back(&e);
    return found;
}

// The page index counts from 0, and an index out of range paints nothing. The painter must already
// be active on a device.
void ReportDocument::paintPage(QPainter& painter, int page) const
{
    if (page < 0 || page >= pageCount())
        return;
    QPaintDevice* device = painter.device();
    const double sx = device->logicalDpiX() / 25.4;
    const double sy = device->logicalDpiY() / 25.4;
    const auto toDevice = [sx, sy](const QRectF& mm) {
        return QRectF(mm.x() * sx, mm.y() * sy, mm.width() * sx, mm.height() * sy);
    };

    painter.save();
    const std::vector<ReportElement>& elements = pages[size_t(page)].elements;
    for (const ReportElement& e : elements) {
        const QRectF r = toDevice(e.rect);
        if (e.fill.isValid())
            painter.fillRect(r, e.fill);
        if (!e.lines.isEmpty()) {
            // Saved for each text so that its clip does not stay in force for the next element.
            painter.save();
            // Metrics of the screen and of a printer differ a little: the
            // text never runs out of the room that the layout gave it.
            painter.setClipRect(r, Qt::IntersectClip);
            // Binds the font to this device, so its point size is turned into pixels at the
            // device's resolution.
            QFont font(e.font, device);
            painter.setFont(font);
            painter.setPen(e.textColor);
            const QFontMetricsF metrics(font, device);
            // Line spacing comes from the layout, not from this device's font: 4.2 mm is about 99
            // dots at 600 dpi. drawText() takes the baseline, hence the added ascent.
            const double step = e.lineHeightMm > 0 ? e.lineHeightMm * sy : metrics.lineSpacing();
            for (int i = 0; i < e.lines.size(); ++i)
                painter.drawText(QPointF(r.left(), r.top() + i * step + metrics.ascent()), e.lines[i]);
            painter.restore();
        }
    }
    // A frame line lies across its box's edge, half in the next band, whose
    // opaque fill would hide that half (at screen resolution the whole line):
    // the frames go on top of every fill of the page.
    for (const ReportElement& e : elements) {
        if (!e.frameLines)
            continue;
        const QRectF r = toDevice(e.rect);
        QPen pen(e.frameColor);
        // At least one device pixel: 0.2 mm at 96 dpi would be about 0.76 pixels.
        pen.setWidthF(std::max(1.0, e.frameWidthMm * sx));
        painter.setPen(pen);
        if (e.frameLines & int(FrameLine::Top))
            painter.drawLine(r.topLeft(), r.topRight());
        if (e.frameLines & int(FrameLine::Bottom))
            painter.drawLine(r.bottomLeft(), r.bottomRight());
        if (e.frameLines & int(FrameLine::Left))
            painter.drawLine(r.topLeft(), r.bottomLeft());
        if (e.frameLines & int(FrameLine::Right))
            painter.drawLine(r.topRight(), r.bottomRight());
    }
    painter.restore();
}

QImage ReportDocument::renderPage(int page, double dpi) const
{
    const QSizeF size = paperSizeMm * (dpi / 25.4);
    QImage image(qCeil(size.width()), qCeil(size.height()), QImage::Format_RGB32);
    // paintPage() scales by the image's resolution, so it must be set before painting, or the
    // content would not match the size computed from dpi.
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintPage(painter, page);
    return image;
}

bool printDocument(const ReportDocument& document, QPrinter& printer, const PrinterSettings& settings)
{
    // Paper coordinates: the layout's own margins place everything.
    printer.setFullPage(true);
    // The size is given as portrait and the orientation turns it, so a landscape paper of 297 x
    // 210 mm is passed as 210 x 297.
    const QSizeF portrait = document.landscape ? document.paperSizeMm.transposed() : document.paperSizeMm;
    printer.setPageSize(QPageSize(portrait, QPageSize::Millimeter));
    printer.setPageOrientation(document.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    printer.setCopyCount(std::max(1, settings.copies));
    printer.setDuplex(settings.duplex ? QPrinter::DuplexAuto : QPrinter::DuplexNone);

    int first = 1;
    int last = document.pageCount();
    // Pages count from 1 and 0 leaves an end open: in a document of 5 pages, 3 and 0 print 3 to 5,
    // while 0 and 2 print 1 and 2.
    if (settings.firstPage > 0 || settings.lastPage > 0) {
        first = std::max(1, settings.firstPage);
        if (settings.lastPage > 0)
            last = std::min(last, settings.lastPage);
    }
    // An empty document also ends here, with last at 0, and no print job is started.
    if (first > last)
        return true; // nothing in the range

    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (int page = first; page <= last; ++page) {
        // begin() has already opened the first sheet, so a new one is needed only from the second
        // page on.
        if (page > first)
            printer.newPage();
        document.paintPage(painter, page - 1);
    }
    return painter.end();
}

} // namespace lv
