#include "StatusBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace lv {

namespace {

// A panel asks for no width of its own: the bar gives it its width, and a text
// wider than the panel is cut off at the panel's end instead of widening the
// bar and with it the window.
class StatusPanel : public QLabel
{
public:
    explicit StatusPanel(QWidget* parent) : QLabel(parent) {}

    QSize sizeHint() const override { return QSize(0, QLabel::sizeHint().height()); }
    QSize minimumSizeHint() const override { return QSize(0, QLabel::minimumSizeHint().height()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        drawFrame(&painter);
        const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
        Qt::Alignment align = alignment();
        // A text that does not fit starts at the panel's left edge and is cut at its end.
        if (fontMetrics().horizontalAdvance(text()) > area.width())
            align = (align & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft;
        painter.setClipRect(area);
        painter.setPen(palette().color(foregroundRole()));
        painter.drawText(area, int(align) | Qt::TextSingleLine, text());
    }
};

} // namespace

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent)
{
    setSizeGripEnabled(true);
}

int StatusBar::addPanel(int width, Qt::Alignment alignment)
{
    auto* label = new StatusPanel(this);
    label->setObjectName(QStringLiteral("panel%1").arg(m_panels.size()));
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(alignment);
    label->setTextFormat(Qt::PlainText);
    m_panels << label;
    m_widths << width;
    relayout();
    return int(m_panels.size()) - 1;
}

void StatusBar::relayout()
{
    for (auto* label : std::as_const(m_panels))
        removeWidget(label);
    for (int i = 0; i < m_panels.size(); ++i) {
        auto* label = m_panels[i];
        const bool last = i == m_panels.size() - 1;
        if (last) {
            label->setMinimumWidth(0);
            label->setMaximumWidth(QWIDGETSIZE_MAX);
        } else {
            label->setFixedWidth(m_widths[i]);
        }
        addWidget(label, last ? 1 : 0);
        label->show();
    }
}

QString StatusBar::panelText(int index) const
{
    auto* label = m_panels.value(index);
    return label ? label->text() : QString();
}

void StatusBar::setPanelText(int index, const QString& text)
{
    if (auto* label = m_panels.value(index))
        label->setText(text);
}

int StatusBar::panelWidth(int index) const
{
    return m_widths.value(index, 0);
}

} // namespace lv
