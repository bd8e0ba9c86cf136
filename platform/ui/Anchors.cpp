/*
 * Keeps a control at its designed distances from the anchored edges of its parent. Each resize
 * computes the geometry afresh from the design rectangle and design parent size, so rounding or
 * clamping never accumulates.
 */
#include "ui/Anchors.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace lv {

namespace {

// One edge pair: the start and the length along it.
std::pair<int, int> place(int start, int length, int designExtent, int extent, bool nearAnchor, bool farAnchor)
{
    // With start 20 and length 50 in a design extent of 200, the far distance is 130. At extent
    // 300, both anchors give length 150, and the far anchor alone gives start 120.
    const int farDistance = designExtent - (start + length);
    if (nearAnchor && farAnchor)
        return {start, qMax(0, extent - start - farDistance)};
    if (farAnchor)
        return {extent - farDistance - length, length};
    return {start, length};
}

// Installed on the parent but owned by the control, so it goes away with the control.
class AnchorFilter : public QObject
{
public:
    AnchorFilter(QWidget* control, const QRect& designRect, QSize designParentSize, Anchors anchors)
        : QObject(control), m_control(control), m_designRect(designRect), m_designParentSize(designParentSize),
          m_anchors(anchors)
    {
    }

    void apply()
    {
        if (m_control && m_control->parentWidget())
            m_control->setGeometry(
                anchoredRect(m_designRect, m_designParentSize, m_control->parentWidget()->size(), m_anchors));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && m_control && watched == m_control->parentWidget())
            apply();
        // The event is only observed; the parent still handles its own resize.
        return false;
    }

private:
    QPointer<QWidget> m_control;
    QRect m_designRect;
    QSize m_designParentSize;
    Anchors m_anchors;
};

} // namespace

QRect anchoredRect(const QRect& designRect, QSize designParentSize, QSize parentSize, Anchors anchors)
{
    const auto [x, w] = place(designRect.x(), designRect.width(), designParentSize.width(), parentSize.width(),
                              anchors.testFlag(Anchor::Left), anchors.testFlag(Anchor::Right));
    const auto [y, h] = place(designRect.y(), designRect.height(), designParentSize.height(), parentSize.height(),
                              anchors.testFlag(Anchor::Top), anchors.testFlag(Anchor::Bottom));
    return QRect(x, y, w, h);
}

void setAnchors(QWidget* control, const QRect& designRect, QSize designParentSize, Anchors anchors)
{
    QWidget* parent = control->parentWidget();
    if (!parent)
        return;
    auto* filter = new AnchorFilter(control, designRect, designParentSize, anchors);
    parent->installEventFilter(filter);
    // Places the control at once, as the parent may already differ from its design size.
    filter->apply();
}

} // namespace lv
