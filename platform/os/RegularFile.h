#pragma once

#include <QByteArray>
#include <QString>

class QFile;

namespace lv {

// Reads a whole file that the user or the configuration names. Only a regular
// file is read: a FIFO, a device or a folder (also behind a link) is refused
// before anything waits on it, since opening a FIFO would block until a
// writer comes and a device such as /dev/zero never ends. The open itself
// never blocks, and no more than `maxBytes` are read.
struct RegularFileRead
{
    enum Status {
        Read,       // `bytes` holds the whole file
        CannotOpen, // missing, not allowed, or a read error; `reason` says which
        NotRegular, // a FIFO, device, socket or folder
        TooLarge,   // more than `maxBytes`; nothing kept
    };
    Status status = CannotOpen;
    QByteArray bytes;
    QString reason;

    bool ok() const { return status == Read; }
};

RegularFileRead readRegularFile(const QString& fileName, qint64 maxBytes);

// Opens `file` (by its file name) for reading by the same rule, for a reader that
// wants only part of a large file: Read when it is open, else CannotOpen or
// NotRegular with the reason. Reads from the open file wait as usual.
RegularFileRead::Status openRegularFile(QFile& file, QString* reason);

} // namespace lv
