#pragma once

#include <QStatusBar>

class QLabel;

namespace lv {

// A status bar of panels laid out left to right: each panel keeps its width,
// the last one reaches to the right end of the bar whatever its width.
class StatusBar : public QStatusBar
{
    Q_OBJECT

public:
    explicit StatusBar(QWidget* parent = nullptr);

    int addPanel(int width, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
    int panelCount() const { return int(m_panels.size()); }
    QString panelText(int index) const;
    void setPanelText(int index, const QString& text);
    int panelWidth(int index) const;
    QLabel* panel(int index) const { return m_panels.value(index); }

private:
    void relayout();

    QList<QLabel*> m_panels;
    QList<int> m_widths;
};

} // namespace lv
