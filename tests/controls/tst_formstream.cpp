/*
 * Writes components to bytes and reads them back, and feeds hand-made blocks to the reader. The
 * tests rely on one layout: the signature TPF0, a class name and a name with a length byte each,
 * the properties up to a zero byte, then the child components up to another zero byte. sample()
 * supplies a component with many kinds of value, used whole for the round trip and cut short for
 * some of the refused blocks.
 */
#include "common/FormStream.h"

#include <QTest>

// The controls' stored state: the form stream reader and writer.
class TestFormStream : public QObject
{
    Q_OBJECT

    static pella::Component sample()
    {
        pella::Component c;
        c.className = QStringLiteral("TPellamarkX");
        c.name = QStringLiteral("PellamarkX");
        // The numbers are chosen to need different widths: 47 and -5 fit one byte, 547 needs two,
        // 100000 more than two and 2^40 more than four. The string of 300 characters is too long
        // for a length held in one byte.
        c.properties = {
            {QStringLiteral("Left"), qint64(47)},
            {QStringLiteral("Top"), qint64(-5)},
            {QStringLiteral("Width"), qint64(547)},
            {QStringLiteral("Big"), qint64(100000)},
            {QStringLiteral("Huge"), qint64(1) << 40},
            {QStringLiteral("AutoSize"), true},
            {QStringLiteral("Visible"), false},
            {QStringLiteral("BorderStyle"), QVariant::fromValue(pella::Ident{QStringLiteral("bsNone")})},
            {QStringLiteral("Caption"), QStringLiteral("PellamarkX")},
            {QStringLiteral("Hint"), QStringLiteral("Sözlük")},
            {QStringLiteral("Long"), QString(300, QLatin1Char('x'))},
            {QStringLiteral("Font.Style"), QStringList{QStringLiteral("fsBold"), QStringLiteral("fsItalic")}},
            {QStringLiteral("Empty"), QStringList{}},
            {QStringLiteral("Data"), QByteArray("\x00\x01\x02", 3)},
            {QStringLiteral("Items"), QVariantList{qint64(1), QStringLiteral("two")}},
        };
        pella::Component child;
        child.className = QStringLiteral("TEdit");
        child.name = QStringLiteral("Edit1");
        child.properties = {{QStringLiteral("Text"), QStringLiteral("abc")}};
        c.children = {child};
        return c;
    }

private Q_SLOTS:
    void roundTrip()
    {
        const pella::Component c = sample();
        const QByteArray block = pella::writeComponent(c);
        QVERIFY(block.startsWith("TPF0"));
        pella::Component back;
        QString error;
        QVERIFY2(pella::readComponent(block, &back, &error), qPrintable(error));
        QCOMPARE(back.className, c.className);
        QCOMPARE(back.name, c.name);
        QCOMPARE(back.properties.size(), c.properties.size());
        for (qsizetype i = 0; i < c.properties.size(); ++i) {
            QCOMPARE(back.properties.at(i).name, c.properties.at(i).name);
            QCOMPARE(back.properties.at(i).value, c.properties.at(i).value);
        }
        QCOMPARE(back.children.size(), 1);
        // Looked up as "text" although it was stored as "Text": value() ignores case.
        QCOMPARE(back.children.at(0).value(QStringLiteral("text")).toString(), QStringLiteral("abc"));
        QCOMPARE(pella::writeComponent(back), block);
    }

    void aLongClassNameReadsBack()
    {
        // Its length byte could pass for a flags prefix.
        pella::Component c;
        // 248 is 0xF8, with the upper four bits all set, and still fits in one length byte.
        c.className = QString(248, QLatin1Char('T'));
        c.name = QStringLiteral("N");
        pella::Component back;
        QString error;
        QVERIFY2(pella::readComponent(pella::writeComponent(c), &back, &error), qPrintable(error));
        QCOMPARE(back.className, c.className);
        QCOMPARE(back.name, c.name);
    }

    void smallNumbersTakeTheShortestForm()
    {
        pella::Component c;
        c.className = QStringLiteral("T");
        c.name = QStringLiteral("N");
        c.properties = {{QStringLiteral("A"), qint64(-11)}, {QStringLiteral("B"), qint64(547)}};
        // -11 is stored as 0xF5 after the type byte 2, and 547 as 0x0223, low byte first, after
        // the type byte 3. The literal is broken before A and B because they are hex digits and
        // would be taken into the escape before them. The length is given because the block holds
        // zero bytes.
        QCOMPARE(pella::writeComponent(c), QByteArray("TPF0\x01T\x01N\x01"
                                                      "A\x02\xF5\x01"
                                                      "B\x03\x23\x02\x00\x00",
                                                      19));
    }

    void otherValueTypes()
    {
        // A 10-byte extended 1.5, a single 0.25, and a wide string "ğ".
        QByteArray block("TPF0\x01T\x01N", 8);
        // Eight bytes of mantissa with 0xC0 on top give 1.5, and the exponent 0x3FFF is the bias,
        // so the value is 1.5 times 2^0.
        block += QByteArray("\x01X\x05\x00\x00\x00\x00\x00\x00\x00\xC0\xFF\x3F", 13);
        block += QByteArray("\x01S\x0F\x00\x00\x80\x3E", 7);
        // After the type byte comes a four-byte count of 1, then one UTF-16 unit, 0x011F, low byte
        // first.
        block += QByteArray("\x01W\x12\x01\x00\x00\x00\x1F\x01", 9);
        block += QByteArray("\x00\x00", 2);
        pella::Component c;
        QString error;
        QVERIFY2(pella::readComponent(block, &c, &error), qPrintable(error));
        QCOMPARE(c.value(QStringLiteral("X")).toDouble(), 1.5);
        QCOMPARE(c.value(QStringLiteral("S")).toDouble(), 0.25);
        QCOMPARE(c.value(QStringLiteral("W")).toString(), QStringLiteral("ğ"));
    }

    void brokenBlocksAreRefused_data()
    {
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<QString>("error");
        const QByteArray good = pella::writeComponent(sample());
        QTest::newRow("empty") << QByteArray() << QStringLiteral("The stored state is not a form stream");
        QTest::newRow("other signature") << QByteArray("TPF1\x01T\x01N\x00\x00", 10)
                                         << QStringLiteral("The stored state is not a form stream");
        QTest::newRow("signature only") << QByteArray("TPF0") << QStringLiteral("The stored state ends early");
        QTest::newRow("cut in the middle")
            << good.left(good.size() / 2) << QStringLiteral("The stored state ends early");
        QTest::newRow("last byte missing") << good.chopped(1) << QStringLiteral("The stored state ends early");
        QTest::newRow("no class") << QByteArray("TPF0\x00\x00\x00\x00", 8)
                                  << QStringLiteral("The stored state names no class");
        QTest::newRow("unknown value") << QByteArray("TPF0\x01T\x01N\x01P\x63\x00\x00", 13)
                                       << QStringLiteral("The stored state holds an unknown value");
        // The length reads as 2147483647, so adding it to a position in 32 bits would overflow;
        // the next row's length is -1.
        QTest::newRow("string longer than the block") << QByteArray("TPF0\x01T\x01N\x01P\x0C\xFF\xFF\xFF\x7F", 15)
                                                      << QStringLiteral("The stored state ends early");
        QTest::newRow("negative length") << QByteArray("TPF0\x01T\x01N\x01P\x0A\xFF\xFF\xFF\xFF", 15)
                                         << QStringLiteral("The stored state ends early");
        QByteArray deep("TPF0\x01T\x01N\x01P", 9);
        // A byte of 1 in a value's place opens a list, so without a limit this run would recurse
        // about 100000 deep.
        deep += QByteArray(100000, '\x01');
        QTest::newRow("lists nested too deeply") << deep << QStringLiteral("The stored state nests too deeply");
        QByteArray children("TPF0", 4);
        // The zero ends the property list, so the next five bytes are read as a child of this
        // component, one level deeper each time.
        for (int i = 0; i < 1000; ++i)
            children += QByteArray("\x01T\x01N\x00", 5);
        QTest::newRow("components nested too deeply")
            << children << QStringLiteral("The stored state nests too deeply");
    }
    void brokenBlocksAreRefused()
    {
        QFETCH(QByteArray, block);
        QFETCH(QString, error);
        pella::Component c;
        // A refused block must leave the target as it was, even when just the last byte is
        // missing.
        c.className = QStringLiteral("untouched");
        QString reason;
        QVERIFY(!pella::readComponent(block, &c, &reason));
        QCOMPARE(reason, error);
        QCOMPARE(c.className, QStringLiteral("untouched"));
    }
};

QTEST_MAIN(TestFormStream)
#include "tst_formstream.moc"
