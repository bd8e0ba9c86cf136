#include "Exception.h"

namespace lv {

// Never inlined nor folded into its callers: the return address is then the
// caller's own code.
#if defined(__clang__)
__attribute__((noinline))
#else
__attribute__((noipa))
#endif
const void*
callerAddress()
{
    return __builtin_return_address(0);
}

Exception::Exception(QString message, const void* raisedAt)
    : m_message(std::move(message)), m_what(m_message.toUtf8()), m_raiseAddress(raisedAt)
{
}

Exception::~Exception() = default;

} // namespace lv
