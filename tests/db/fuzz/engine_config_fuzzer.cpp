// libFuzzer target for the engine configuration file: any bytes give an
// alias folder, the word-table password or the engine's error, never a crash.

#include "FuzzFile.h"

#include "db/Session.h"
#include "os/Exception.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("dbengine.ini"));
    lvtest::writeFuzzFile(path, QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    // Private to its owner, so that a password in it is read.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    lv::Session& session = lv::Session::defaultSession();
    session.setConfigFile(path);
    for (const QString& alias : {QStringLiteral("Tolvane"), QStringLiteral("tolvane"), QStringLiteral("x")}) {
        try {
            (void)session.aliasPath(alias);
        } catch (const lv::EDBEngineError&) {
        }
    }
    try {
        const QString password = session.wordTablePassword();
        if (!password.isEmpty() && password.size() != 4)
            std::abort(); // the password setting is four digits or refused
    } catch (const lv::EDBEngineError&) {
    }
    return 0;
}
