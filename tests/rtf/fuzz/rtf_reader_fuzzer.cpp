// libFuzzer target for the RTF reader: any bytes must read without a crash,
// a hang or unbounded memory, and what was read must survive the writer.

#include "rtf/RtfReader.h"
#include "rtf/RtfWriter.h"

#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView source(reinterpret_cast<const char*>(data), qsizetype(size));
    QTextDocument doc;
    if (!lv::readRtf(source, &doc))
        return 0;
    const QByteArray written = lv::writeRtf(&doc);
    QTextDocument back;
    if (!lv::readRtf(written, &back) || back.toPlainText() != doc.toPlainText())
        std::abort(); // the writer lost or changed text

    QTextDocument target;
    target.setPlainText(QStringLiteral("ab\ncd"));
    QTextCursor cursor(&target);
    cursor.setPosition(1);
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    lv::insertRtf(source, cursor);
    return 0;
}
