#include "tools/TableTool.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <zlib.h>

using namespace tabletool;

namespace {

const QString prefix = QStringLiteral(TEST_DICTIONARY);

QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return f.readAll();
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// One gzip member, as dictzip writes its chunks.
QByteArray gzip(const QByteArray& in)
{
    z_stream zs{};
    deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(int(deflateBound(&zs, uLong(in.size()))) + 64, Qt::Uninitialized);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    zs.avail_in = uInt(in.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    out.truncate(qsizetype(zs.total_out));
    deflateEnd(&zs);
    return out;
}

QStringList pairsOf(const std::vector<WordPair>& pairs)
{
    QStringList out;
    for (const WordPair& p : pairs)
        out << p.english + QStringLiteral(" = ") + p.turkish;
    return out;
}

} // namespace

class TestDictionary : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Every entry of the fixture, in the order of its index.
    void headwordsAndTheirFirstSense()
    {
        const auto pairs = readDictionary(prefix + QStringLiteral(".index"), prefix + QStringLiteral(".dict.dz"));
        const QStringList expected{
            QStringLiteral("abandon = tamamıyle bırakmak, terketmek"),
            // A "~" belongs to the dictionary's text and stays; the closing full stop goes.
            QStringLiteral("abloom = çiçekli~ bol çiçekleri olan"),
            // "aardvark" has no translation and is left out.
            QStringLiteral("ankara = Türkiye'nin başkenti"),
            QStringLiteral("bad = (worse, worst) kötü, nahoş"),
            // An empty first sense gives way to the next one.
            QStringLiteral("blank = boş, yazısız"),
            QStringLiteral("bridge = köprü"),
            QStringLiteral("dot = nokta"),
            QStringLiteral("flower = çiçek"),
            // Of two entries of one headword the first counts.
            QStringLiteral("gum = (med, ming~) zamk sürmek"),
            QStringLiteral("house = ev, mesken, hane"),
            QStringLiteral("ice cream = dondurma"),
            QStringLiteral("istanbul = İstanbul"),
            QStringLiteral("light = ışık, aydınlık"),
            QStringLiteral("mountain = dağ"),
            QStringLiteral("night = gece"),
            // "nothing" has only an empty sense.
            QStringLiteral("plain = ovalık, düzlük"),
            QStringLiteral("river = ırmak, nehir"),
            QStringLiteral("school = okul, mektep"),
            QStringLiteral("soap = sabun"),
            QStringLiteral("tree = ağaç"),
            QStringLiteral("turkish = Türkçe, Türk dili"),
            QStringLiteral("water = su"),
            QStringLiteral("wrong = yanlış, hatalı"),
            // A headword over 60 letters, a sense over 200, the database's own
            // entries and the damaged index lines (too few fields, past the end of
            // the text, a digit outside base 64, no headword) are left out.
            QStringLiteral("zero = sıfır"),
        };
        QCOMPARE(pairsOf(pairs), expected);
    }

    // dictzip may write its text as several gzip members one after the other.
    void textInSeveralMembers()
    {
        const QByteArray text = readAll(QStringLiteral(TEST_DICTIONARY_TEXT));
        QTemporaryDir dir;
        const QString dz = dir.filePath(QStringLiteral("split.dict.dz"));
        const qsizetype cut = text.indexOf("house /");
        write(dz, gzip(text.left(cut)) + gzip(text.mid(cut)));
        const auto whole = readDictionary(prefix + QStringLiteral(".index"), prefix + QStringLiteral(".dict.dz"));
        QCOMPARE(pairsOf(readDictionary(prefix + QStringLiteral(".index"), dz)), pairsOf(whole));
    }

    void failures_data()
    {
        QTest::addColumn<QString>("index");
        QTest::addColumn<QByteArray>("dict");
        QTest::addColumn<QString>("message");
        const QByteArray text = readAll(QStringLiteral(TEST_DICTIONARY_TEXT));
        const QByteArray packed = gzip(text);
        QTest::newRow("no index") << QStringLiteral("missing.index") << packed
                                  << QStringLiteral("cannot read the dictionary index");
        QTest::newRow("no text") << QString() << QByteArray() << QStringLiteral("cannot read the dictionary ");
        QTest::newRow("uncompressed text") << QString() << text << QStringLiteral("is not a readable gzip file");
        QTest::newRow("cut-off text") << QString() << packed.left(packed.size() / 2)
                                      << QStringLiteral("is not a readable gzip file");
        QTest::newRow("index of no entry")
            << QStringLiteral("empty.index") << packed << QStringLiteral("holds no word");
    }

    // Each failure names its file and leaves nothing half read.
    void failures()
    {
        QFETCH(QString, index);
        QFETCH(QByteArray, dict);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QString indexPath = prefix + QStringLiteral(".index");
        if (index == QLatin1String("empty.index")) {
            indexPath = dir.filePath(index);
            write(indexPath, "00databaseinfo\tA\tb\nbroken\n");
        } else if (!index.isEmpty()) {
            indexPath = dir.filePath(index);
        }
        const QString dictPath = dir.filePath(QStringLiteral("t.dict.dz"));
        if (!dict.isNull())
            write(dictPath, dict);
        try {
            readDictionary(indexPath, dictPath);
            QFAIL("no failure");
        } catch (const Failure& f) {
            const QString said = QString::fromStdString(f.what());
            QVERIFY2(said.contains(message), qPrintable(said));
        }
    }

    // An index line whose offset or length has more digits than a number can
    // hold is skipped before it is computed; the lines around it still read.
    void overlongNumbersAreSkipped()
    {
        QTemporaryDir dir;
        const QString index = dir.filePath(QStringLiteral("words.index"));
        const QString dict = dir.filePath(QStringLiteral("words.dict.dz"));
        write(dict, gzip("apple\n1. elma\nbook\n kitap.\n"));
        write(index, "apple\tA\tO\n"
                     "pear\t00AdataSt9type_info\tB\n"
                     "plum\tA\tzzzzzzzzzzzzzzzzzzzz\n"
                     "book\tO\tN\n");
        QCOMPARE(pairsOf(readDictionary(index, dict)),
                 (QStringList{QStringLiteral("apple = elma"), QStringLiteral("book = kitap")}));
    }
};

QTEST_GUILESS_MAIN(TestDictionary)
#include "tst_dictionary.moc"
