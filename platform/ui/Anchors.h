#pragma once

#include <QFlags>
#include <QRect>
#include <QSize>

class QWidget;

namespace lv {

enum class Anchor { Left = 0x1, Top = 0x2, Right = 0x4, Bottom = 0x8 };
Q_DECLARE_FLAGS(Anchors, Anchor)
Q_DECLARE_OPERATORS_FOR_FLAGS(Anchors)

// Keeps a child control's distances to the anchored edges of its parent.
// `designRect` is the control's place in a parent of `designParentSize`; an
// edge anchored on both sides stretches the control, one anchored on the far
// side alone moves it, and an edge not anchored at all keeps the control's
// place. The control is placed at once and again whenever its parent is resized.
void setAnchors(QWidget* control, const QRect& designRect, QSize designParentSize, Anchors anchors);

// Where a control of `designRect` in a parent of `designParentSize` goes in a
// parent of `parentSize`.
QRect anchoredRect(const QRect& designRect, QSize designParentSize, QSize parentSize, Anchors anchors);

} // namespace lv
