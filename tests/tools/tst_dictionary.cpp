#include "tools/TableTool.h"

#include <QTemporaryDir>
#include <QTest>

#include <zlib.h>

namespace {

void writeGzip(const QString& path, const QByteArray& text)
{
    gzFile out = gzopen(QFile::encodeName(path).constData(), "wb");
    QVERIFY(out);
    QCOMPARE(gzwrite(out, text.constData(), unsigned(text.size())), int(text.size()));
    QCOMPARE(gzclose(out), Z_OK);
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

} // namespace

class TestDictionary : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // An index line whose offset or length has more digits than a number can
    // hold is skipped before it is computed; the lines around it still read.
    void overlongNumbersAreSkipped()
    {
        QTemporaryDir dir;
        const QString index = dir.filePath(QStringLiteral("words.index"));
        const QString dict = dir.filePath(QStringLiteral("words.dict.dz"));
        const QByteArray text = "apple\n1. elma\nbook\n kitap.\n";
        writeGzip(dict, text);
        writeFile(index, "apple\tA\tO\n"
                         "pear\t00AdataSt9type_info\tB\n"
                         "plum\tA\tzzzzzzzzzzzzzzzzzzzz\n"
                         "book\tO\tN\n");
        const std::vector<tabletool::WordPair> pairs = tabletool::readDictionary(index, dict);
        QCOMPARE(pairs.size(), size_t(2));
        QCOMPARE(pairs[0].english, QStringLiteral("apple"));
        QCOMPARE(pairs[0].turkish, QStringLiteral("elma"));
        QCOMPARE(pairs[1].english, QStringLiteral("book"));
        QCOMPARE(pairs[1].turkish, QStringLiteral("kitap"));
    }
};

QTEST_GUILESS_MAIN(TestDictionary)
#include "tst_dictionary.moc"
