/*
 * Converts a wanted outer size to the inner size that resize() takes.
 */
#include "ReportWindow.h"

#include <QWidget>

namespace reportwindow {

void fitOuterSize(QWidget* window, int width, int height)
{
    const QSize frame = window->frameGeometry().size() - window->geometry().size();
    // Skipped if either frame dimension is zero; 812x612 less 8x30 gives 804x582.
    if (!frame.isEmpty())
        window->resize(QSize(width, height) - frame);
}

} // namespace reportwindow
