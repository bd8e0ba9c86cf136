/*
 * Fixes which texts lv::strToInt takes as an int and how it refuses the rest. Accepted rows are
 * compared by value; each refused row goes through tryStrToInt, which answers false, and through
 * strToInt, which throws EConvertError. The whole text has to be a number: blanks may only lead,
 * and the value has to fit an int.
 */
#include "os/Exception.h"
#include "os/StrToInt.h"

#include <QTest>

#include <limits>

class TestStrToInt : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void integers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << QStringLiteral("12") << 12;
        QTest::newRow("leading blank") << QStringLiteral(" 12") << 12;
        QTest::newRow("leading blanks") << QStringLiteral("   8") << 8;
        QTest::newRow("minus") << QStringLiteral("-3") << -3;
        QTest::newRow("plus") << QStringLiteral("+4") << 4;
        // Blanks may stand before the sign but not after it; "- 1" is among the refused texts.
        QTest::newRow("blank before sign") << QStringLiteral(" -7") << -7;
        QTest::newRow("leading zeros") << QStringLiteral("007") << 7;
        QTest::newRow("zero") << QStringLiteral("0") << 0;
        QTest::newRow("minus zero") << QStringLiteral("-0") << 0;
        // The dollar sign marks hexadecimal: 1 * 16 + 15 = 31.
        QTest::newRow("dollar") << QStringLiteral("$1F") << 31;
        QTest::newRow("dollar lower") << QStringLiteral("$1f") << 31;
        QTest::newRow("0x") << QStringLiteral("0x1f") << 31;
        QTest::newRow("0X") << QStringLiteral("0X1F") << 31;
        // A bare x is a hexadecimal prefix as well, so x10 is 16.
        QTest::newRow("x") << QStringLiteral("x10") << 16;
        QTest::newRow("X") << QStringLiteral("X10") << 16;
        QTest::newRow("blank before hex") << QStringLiteral(" $A") << 10;
        QTest::newRow("largest") << QStringLiteral("2147483647") << std::numeric_limits<int>::max();
        // Its magnitude is one more than the largest int, so reading the digits into a positive
        // int and negating afterwards would overflow.
        QTest::newRow("smallest") << QStringLiteral("-2147483648") << std::numeric_limits<int>::min();
        QTest::newRow("largest hex") << QStringLiteral("$7FFFFFFF") << std::numeric_limits<int>::max();
        // Leading zeros do not count towards overflow, so the length of the text cannot decide it.
        QTest::newRow("many leading zeros") << QStringLiteral("00000000000000000000012") << 12;
    }
    void integers()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(lv::strToInt(text), value);
    }

    void notIntegers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks only") << QStringLiteral("   ");
        QTest::newRow("trailing blank") << QStringLiteral("12 ");
        QTest::newRow("decimals") << QStringLiteral("10.5");
        QTest::newRow("letters") << QStringLiteral("abc");
        QTest::newRow("digits then letters") << QStringLiteral("12pt");
        QTest::newRow("sign only") << QStringLiteral("-");
        QTest::newRow("two signs") << QStringLiteral("+-1");
        QTest::newRow("blank after sign") << QStringLiteral("- 1");
        QTest::newRow("dollar only") << QStringLiteral("$");
        QTest::newRow("0x only") << QStringLiteral("0x");
        // A sign goes with decimal digits only.
        QTest::newRow("signed hex") << QStringLiteral("-$10");
        QTest::newRow("bad hex digit") << QStringLiteral("$1G");
        // Only the space character is skipped, not white space in general.
        QTest::newRow("leading tab") << QStringLiteral("\t12");
        QTest::newRow("overflow") << QStringLiteral("2147483648");
        QTest::newRow("underflow") << QStringLiteral("-2147483649");
        // This is 2147483648, one above the largest int; it must not wrap round to the smallest
        // one.
        QTest::newRow("hex overflow") << QStringLiteral("$80000000");
        // Too large for 64 bits as well, so a wider intermediate type alone does not catch it.
        QTest::newRow("long overflow") << QStringLiteral("99999999999999999999999999");
        // Unicode counts these as decimal digits, but only 0 to 9 are accepted.
        QTest::newRow("arabic-indic digits") << QStringLiteral(u"\u0661\u0662");
        QTest::newRow("full-width digits") << QStringLiteral(u"\uFF11\uFF12");
    }
    void notIntegers()
    {
        QFETCH(QString, text);
        // A value no row would produce by chance: a failed conversion must leave the output
        // untouched.
        int value = 99;
        QVERIFY(!lv::tryStrToInt(text, &value));
        QCOMPARE(value, 99);
        try {
            lv::strToInt(text);
            QFAIL("no conversion error");
        } catch (const lv::EConvertError& e) {
            QCOMPARE(e.message(), QStringLiteral("'%1' is not a valid integer value").arg(text));
            QCOMPARE(e.className(), QStringLiteral("EConvertError"));
        }
    }

    void messageShowsTheTextAsGiven()
    {
        try {
            // The %1 belongs to the text and must come through as it is, not be taken for a place
            // to fill in. The blanks at both ends stay too.
            lv::strToInt(QStringLiteral(" %1 12 "));
            QFAIL("no conversion error");
        } catch (const lv::EConvertError& e) {
            QCOMPARE(e.message(), QStringLiteral("' %1 12 ' is not a valid integer value"));
        }
    }
};

QTEST_GUILESS_MAIN(TestStrToInt)
#include "tst_strtoint.moc"
