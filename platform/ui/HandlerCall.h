#pragma once

#include <QObject>

#include <exception>
#include <functional>
#include <type_traits>

namespace lv {

// Event handlers of the windows may fail with an lv::Exception. A failure must
// not unwind through Qt's event dispatch, so widgets that run handlers call
// them through callHandler(), which passes the failure to the error sink (the
// application's default error display once the start-up has installed it).
using HandlerErrorSink = std::function<void(std::exception_ptr)>;

void setHandlerErrorSink(HandlerErrorSink sink);

// Runs `handler`; returns false when it failed (the failure has been reported).
bool callHandler(const std::function<void()>& handler);

// Connects `signal` of `sender` to `receiver`'s `handler`, called through
// callHandler() so that its failure reaches the error sink; whatever the signal
// carries is left out. The connection ends with the receiver, as a member
// function connect does.
template <typename Sender, typename Signal, typename Receiver, typename Owner>
QMetaObject::Connection connectHandler(const Sender* sender, Signal signal, Receiver* receiver,
                                       void (Owner::*handler)())
{
    static_assert(std::is_base_of_v<Owner, Receiver>, "the handler must be a member of the receiver");
    return QObject::connect(sender, signal, receiver,
                            [receiver, handler]() { callHandler([receiver, handler]() { (receiver->*handler)(); }); });
}

} // namespace lv
