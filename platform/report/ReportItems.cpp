/*
 * Turns the millimetre layout of bands and text items into pixel geometry for the design view, and
 * supplies the text that each item prints. Changing a band's type or height asks the report to
 * arrange again; a band sizes itself first and then its items. Components find their report
 * through their parents, and zoom, band width and title have fallbacks when there is none.
 * Painting shows designText(), while printText() works from the current row or the given page
 * number.
 */
#include "ReportItems.h"

#include "report/QuickRep.h"

#include "db/DataSet.h"
#include "db/Field.h"
#include "os/Exception.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>

namespace lv {

// --- QRComponent ---

QRComponent::QRComponent(QWidget* parent) : QWidget(parent) {}

void QRComponent::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void QRComponent::setFrameLines(FrameLines lines)
{
    m_frameLines = lines;
    update();
}

void QRComponent::setFrameColor(const QColor& color)
{
    m_frameColor = color;
    update();
}

void QRComponent::setFrameWidth(int width)
{
    // A width of 0 still shows as a one-pixel line in the design view, because paintFrame() raises
    // it to 1, while frameWidthMm() then gives 0.
    m_frameWidth = qMax(0, width);
    update();
}

QuickRep* QRComponent::report() const
{
    // The nearest QuickRep ancestor wins; it is looked up on each call, so a change of parent
    // needs no bookkeeping.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* rep = qobject_cast<QuickRep*>(w))
            return rep;
    return nullptr;
}

double QRComponent::designScale() const
{
    const QuickRep* rep = report();
    // At zoom 100, also assumed without a report, this is about 3.78, so 20 mm become 76 pixels;
    // at zoom 50 they become 38.
    return 96.0 / 25.4 * (rep ? rep->zoom() : 100) / 100.0;
}

void QRComponent::paintFrame(QPainter& painter)
{
    if (!m_frameLines)
        return;
    painter.setPen(QPen(m_frameColor, qMax(1, m_frameWidth)));
    const QRect r = rect().adjusted(0, 0, -1, -1);
    if (m_frameLines & FrameTop)
        painter.drawLine(r.topLeft(), r.topRight());
    if (m_frameLines & FrameBottom)
        painter.drawLine(r.bottomLeft(), r.bottomRight());
    if (m_frameLines & FrameLeft)
        painter.drawLine(r.topLeft(), r.bottomLeft());
    if (m_frameLines & FrameRight)
        painter.drawLine(r.topRight(), r.bottomRight());
}

// --- QRBand ---

QRBand::QRBand(QWidget* parent) : QRComponent(parent) {}

void QRBand::setBandType(BandType type)
{
    m_bandType = type;
    // The type selects the column or content width in arrange(). Without a report the width is the
    // same for every type, so nothing needs redoing.
    if (QuickRep* rep = report())
        rep->arrange();
}

void QRBand::setHeightMm(double height)
{
    m_heightMm = qMax(0.0, height);
    if (QuickRep* rep = report())
        rep->arrange();
    else
        arrange();
}

void QRBand::arrange()
{
    const QuickRep* rep = report();
    const double width = rep ? (m_bandType == Detail ? rep->columnWidthMm() : rep->contentWidthMm()) : 100.0;
    const double scale = designScale();
    // Must come before the loop, because items aligned to the band read its new pixel width.
    resize(qRound(width * scale), qRound(m_heightMm * scale));
    for (QObject* child : children())
        if (auto* item = qobject_cast<QRComponent*>(child))
            item->arrange();
}

void QRBand::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), color());
    paintFrame(painter);
}

// --- QRPrintable ---

QRPrintable::QRPrintable(QWidget* parent) : QRComponent(parent) {}

void QRPrintable::setLeftMm(double v)
{
    m_leftMm = v;
    arrange();
}

void QRPrintable::setTopMm(double v)
{
    m_topMm = v;
    arrange();
}

void QRPrintable::setWidthMm(double v)
{
    m_widthMm = qMax(0.0, v);
    arrange();
}

void QRPrintable::setHeightMm(double v)
{
    m_heightMm = qMax(0.0, v);
    arrange();
}

QColor QRPrintable::effectiveFontColor() const
{
    return m_fontColor.isValid() ? m_fontColor : QApplication::palette().color(QPalette::WindowText);
}

void QRPrintable::arrange()
{
    const double scale = designScale();
    int left = qRound(m_leftMm * scale);
    const int width = qRound(m_widthMm * scale);
    // Here the item's own left position is ignored. In a band 378 pixels wide, a 76-pixel item
    // starts at 151 when centred, at 302 when right-aligned and otherwise at 0.
    if (m_alignToBand && parentWidget()) {
        if (m_alignment & Qt::AlignHCenter)
            left = (parentWidget()->width() - width) / 2;
        else if (m_alignment & Qt::AlignRight)
            left = parentWidget()->width() - width;
        else
            left = 0;
    }
    setGeometry(left, qRound(m_topMm * scale), width, qRound(m_heightMm * scale));
}

void QRPrintable::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_transparent)
        painter.fillRect(rect(), color());
    painter.setPen(effectiveFontColor());
    // Drawn on a single line whatever wordWrap() says.
    painter.drawText(rect(), int(m_alignment) | Qt::AlignTop | Qt::TextSingleLine, designText());
    paintFrame(painter);
}

// --- QRLabel ---

QRLabel::QRLabel(QWidget* parent) : QRPrintable(parent) {}

void QRLabel::setCaption(const QString& caption)
{
    m_caption = caption;
    update();
}

QString QRLabel::printText(int) const
{
    return m_caption;
}

// --- QRDBText ---

QRDBText::QRDBText(QWidget* parent) : QRPrintable(parent) {}

void QRDBText::setDataField(const QString& field)
{
    m_dataField = field;
    update();
}

QString QRDBText::printText(int) const
{
    // The QPointer turns null when the data set is destroyed, so a lost, closed or unnamed source
    // prints as empty text.
    if (!m_dataSet || !m_dataSet->active() || m_dataField.isEmpty())
        return QString();
    const Field* field = m_dataSet->fieldByName(m_dataField);
    return field->isNull() ? QString() : field->displayText();
}

// --- QRSysData ---

QRSysData::QRSysData(QWidget* parent) : QRPrintable(parent) {}

void QRSysData::setText(const QString& text)
{
    m_text = text;
    update();
}

QString QRSysData::printText(int pageNumber) const
{
    // The fixed text comes first: "Page " and page 3 give "Page 3". Without a report, the title
    // case leaves just the fixed text.
    switch (m_data) {
    case ReportTitle: {
        const QuickRep* rep = report();
        return m_text + (rep ? rep->reportTitle() : QString());
    }
    case PageNumber:
        return m_text + QString::number(pageNumber);
    }
    return m_text;
}

QString QRSysData::designText() const
{
    // A placeholder stands in for the value, as no page number is passed here.
    return m_data == PageNumber ? m_text + QStringLiteral("(Page#)") : m_text + QStringLiteral("(Title)");
}

} // namespace lv
