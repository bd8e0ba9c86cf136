#include "Exception.h"

namespace lv {

// Not inline on purpose: the return address is then the code that raised the failure.
__attribute__((noinline)) Exception::Exception(QString message)
    : m_message(std::move(message)), m_what(m_message.toUtf8()), m_raiseAddress(__builtin_return_address(0))
{
}

Exception::~Exception() = default;

} // namespace lv
