#pragma once

#include <exception>

class QTabWidget;
class QWidget;

namespace lv {

// A failure that arises inside a widget's own event (a control shown as a
// page comes up) must not unwind through Qt. It is kept here for the command
// that caused the event, which raises it once the event is over; if no command
// takes it, the default error display shows it on the next turn of the loop.
void deferFailure(std::exception_ptr failure);
void rethrowDeferredFailure();

// Makes `page` the page that `pages` shows: the new page is shown and the old
// one hidden. When the keyboard focus was inside the old page, it moves to the
// first control of the new page that takes the focus. The page already shown
// changes nothing. A failure of a control that came up with the page is raised
// here, after the switch.
void setActivePage(QTabWidget* pages, QWidget* page);

// Every page fills the display area, the hidden ones too, so that their
// contents can be placed before they show.
void fitAllPages(QTabWidget* pages);

// Only the program's commands change the page: the keys with which a tab
// widget walks its pages (Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgUp, Ctrl+PgDown)
// do nothing there.
void keepPageKeysAway(QTabWidget* pages);

} // namespace lv
