// Any bytes given to the help file reader end in a parsed file or a refusal.

#include "os/HelpFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    lv::HelpFile file;
    QString error;
    if (file.parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), &error)) {
        for (int context : file.contexts())
            (void)file.topic(context)->body.size();
    }
    return 0;
}
