/*
 * Checks that text survives the trip between Windows-1254 bytes and QString, and that upper-casing
 * follows Turkish rules without changing the length. Slots whose names end in _data fill a table,
 * and Qt Test then runs the slot of the same name once per row. The remaining slots run once, and
 * no state passes from one test to another.
 */
#include "os/CodePage1254.h"

#include <QTest>

class TestCodePage1254 : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void turkishLetters_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("small") << QByteArray("\xE7\xF0\xFD\xF6\xFE\xFC") << QStringLiteral(u"çğıöşü");
        QTest::newRow("capital") << QByteArray("\xC7\xD0\xDD\xD6\xDE\xDC") << QStringLiteral(u"ÇĞİÖŞÜ");
        QTest::newRow("euro and quotes") << QByteArray("\x80\x93\x94") << QStringLiteral(u"€“”");
        QTest::newRow("ascii") << QByteArray("select * from notbook") << QStringLiteral(u"select * from notbook");
    }
    void turkishLetters()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(lv::decode1254(bytes), text);
        bool lossless = false;
        // The flag starts false, so the next check passes only if the encoder itself sets it.
        QCOMPARE(lv::encode1254(text, &lossless), bytes);
        QVERIFY(lossless);
    }

    // Bytes the code page leaves unassigned count too: each must decode to a character that
    // encodes back to the same byte, so no two bytes may share one.
    void everyByteSurvivesARoundTrip()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        QCOMPARE(lv::encode1254(lv::decode1254(all)), all);
    }

    void unmappedCharactersBecomeQuestionMarks()
    {
        bool lossless = true;
        // U+1F600 takes two UTF-16 units in the QString but must give a single question mark, so
        // the result has four bytes, not five.
        QCOMPARE(lv::encode1254(QStringLiteral(u"a\u4E2Db\U0001F600"), &lossless), QByteArray("a?b?"));
        QVERIFY(!lossless);
        QCOMPARE(lv::toCp1254(U'ş'), 0xFE);
        QCOMPARE(lv::toCp1254(U'Ž'), -1);
    }

    void upperCaseKeepsTheLength_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("upper");
        QTest::newRow("dotted i") << QStringLiteral("istanbul") << QStringLiteral("İSTANBUL");
        QTest::newRow("dotless i") << QStringLiteral("ılık") << QStringLiteral("ILIK");
        QTest::newRow("turkish letters") << QStringLiteral("çğöşü") << QStringLiteral("ÇĞÖŞÜ");
        QTest::newRow("already upper") << QStringLiteral("İI") << QStringLiteral("İI");
        // Full upper-casing would make "SS": one character stays one.
        QTest::newRow("sharp s") << QStringLiteral("aß") << QStringLiteral("Aß");
        QTest::newRow("line breaks") << QStringLiteral("a\r\nb\v") << QStringLiteral("A\r\nB\v");
        QTest::newRow("ascii") << QStringLiteral("az AZ 09 @[`{~") << QStringLiteral("AZ AZ 09 @[`{~");
        QTest::newRow("empty") << QString() << QString();
    }
    void upperCaseKeepsTheLength()
    {
        QFETCH(QString, text);
        QFETCH(QString, upper);
        QCOMPARE(lv::upperCase1254(text), upper);
        // Compared with the input rather than with the expected text, so a wrong table row cannot
        // hide a change of length.
        QCOMPARE(lv::upperCase1254(text).size(), text.size());
    }
};

QTEST_GUILESS_MAIN(TestCodePage1254)
#include "tst_codepage1254.moc"
