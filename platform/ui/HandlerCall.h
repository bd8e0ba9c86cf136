#pragma once

#include <exception>
#include <functional>

namespace lv {

// Event handlers of the windows may fail with an lv::Exception. A failure must
// not unwind through Qt's event dispatch, so widgets that run handlers call
// them through callHandler(), which passes the failure to the error sink (the
// application's default error display once the start-up has installed it).
using HandlerErrorSink = std::function<void(std::exception_ptr)>;

void setHandlerErrorSink(HandlerErrorSink sink);

// Runs `handler`; returns false when it failed (the failure has been reported).
bool callHandler(const std::function<void()>& handler);

} // namespace lv
