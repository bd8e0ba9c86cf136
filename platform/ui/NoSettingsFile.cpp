#include "NoSettingsFile.h"

#include <QSettings>
#include <QTemporaryDir>

#include <mutex>

namespace lv {

void keepNoSettingsFile()
{
    static std::once_flag once;
    std::call_once(once, []() {
        static QTemporaryDir runFolder;
        if (!runFolder.isValid())
            return;
        // On Linux the native format is the INI format; both point here.
        for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, runFolder.path());
    });
}

} // namespace lv
