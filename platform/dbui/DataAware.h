#pragma once

#include <QString>

#include <exception>

class QWidget;

namespace lv {

// A failure raised while a data-aware control acted for the user (a post that
// the table refused, a move that could not settle): it goes to the application's
// default error display, as any failure that a handler does not catch.
void reportControlFailure(const std::exception& failure);

// The platform's question before a row is deleted: "Delete record?" with OK and
// Cancel, captioned "Confirm". Returns false only for Cancel (or a dismissed box).
bool confirmDeleteRecord(QWidget* parent);

} // namespace lv
