#include "StatusBar.h"

#include <QHBoxLayout>
#include <QLabel>

namespace lv {

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent)
{
    setSizeGripEnabled(true);
}

int StatusBar::addPanel(int width, Qt::Alignment alignment)
{
    auto* label = new QLabel(this);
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
