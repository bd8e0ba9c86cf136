// Any bytes as a control's stored state: the reader never reads outside the
// block, never recurses without bound, and what it accepts writes back and
// reads again to the same component.

#include "common/FormStream.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray block(reinterpret_cast<const char*>(data), qsizetype(size));
    pella::Component c;
    QString error;
    if (!pella::readComponent(block, &c, &error))
        return 0;
    pella::Component again;
    if (!pella::readComponent(pella::writeComponent(c), &again, &error))
        std::abort();
    if (again.className != c.className || again.name != c.name || again.properties.size() != c.properties.size())
        std::abort();
    return 0;
}
