#pragma once

#include <QString>

class QObject;
class QWidget;

namespace lv {

// The window of that name among the application object's windows (or, with
// none, the top-level widgets): the one whose object name it is, the name its
// layout gives it (window Form3 of class TForm3). nullptr when there is none.
QWidget* findForm(const QString& name);

// Resolves a reference "Window.Component" (or a bare window name) the way a
// layout names a component of another window. nullptr when it leads nowhere.
QObject* findComponent(const QString& reference);

} // namespace lv
