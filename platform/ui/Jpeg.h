#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QString>

namespace lv {

// Decodes a JPEG picture with libjpeg. Returns a null image (and the
// decoder's reason in `error`, if given) for bytes that are not a complete
// JPEG; never aborts on bad input.
QImage decodeJpeg(QByteArrayView data, QString* error = nullptr);

} // namespace lv
