// The fuzzer's seed corpus (and whatever a fuzzing run added to it) read as
// a regression test: every file reads without a failure, and what the
// reader made of it writes and reads back to the same text.

#include "rtf/RtfReader.h"
#include "rtf/RtfWriter.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTextDocument>

class TestRtfCorpus : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void corpus_data()
    {
        QTest::addColumn<QString>("path");
        const QDir dir(QStringLiteral(LORVESSA_RTF_CORPUS));
        const QStringList files = dir.entryList(QDir::Files, QDir::Name);
        QVERIFY(!files.isEmpty());
        for (const QString& f : files)
            QTest::newRow(qPrintable(f)) << dir.filePath(f);
    }
    void corpus()
    {
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QTextDocument doc;
        if (!lv::readRtf(bytes, &doc)) {
            QVERIFY(!lv::isRtf(bytes));
            return;
        }
        QTextDocument back;
        QVERIFY(lv::readRtf(lv::writeRtf(&doc), &back));
        QCOMPARE(back.toPlainText(), doc.toPlainText());
    }
};

QTEST_MAIN(TestRtfCorpus)
#include "tst_rtfcorpus.moc"
