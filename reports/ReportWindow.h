#pragma once

class QWidget;

namespace reportwindow {

// The layouts give the outer size, frame included; the frame is known once
// the window is on screen.
void fitOuterSize(QWidget* window, int width, int height);

} // namespace reportwindow
