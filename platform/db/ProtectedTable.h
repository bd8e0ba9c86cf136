#pragma once

#include <QByteArray>
#include <QString>

namespace lv {

// A protected table file is a container: the magic "LVPROT01", a format
// version, the Argon2id salt and cost, a check value of the key, and a
// XChaCha20-Poly1305 secretstream of the table's SQLite image.
namespace protectedtable {

struct Cost
{
    unsigned long long opsLimit;
    size_t memLimit;
};
Cost interactiveCost(); // what the tool uses
Cost minimalCost();     // tests

bool isProtected(const QString& path);

// Encrypts an unprotected table file in place (atomically); raises EDBEngineError.
void protectFile(const QString& path, const QString& password, Cost cost = interactiveCost());
// Decrypts a protected table file in place; a wrong password raises EDBEngineError.
void unprotectFile(const QString& path, const QString& password);
// Removes the hidden temporary files that a writer of the table killed while
// it wrote left beside it; a file whose writer still runs stays.
void removeStaleTemporaries(const QString& path);

// --- engine internals ---
struct Header
{
    QByteArray salt;
    unsigned long long opsLimit = 0;
    size_t memLimit = 0;
    QByteArray check;
};
Header readHeader(const QString& path); // raises when the file is not a container
QByteArray deriveKey(const Header& header, const QByteArray& password);
bool keyFits(const Header& header, const QByteArray& key);
// The table image; raises when the container was tampered with or is cut short.
QByteArray decrypt(const QString& path, const QByteArray& key);
// Writes the image encrypted to a temporary file beside `path`, syncs it and renames it over `path`.
void encryptTo(const QString& path, const Header& header, const QByteArray& key, const QByteArray& image);
Header newHeader(const QByteArray& key, const QByteArray& salt, Cost cost);

} // namespace protectedtable
} // namespace lv
