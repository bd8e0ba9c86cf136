/*
 * Checks that a Delphi-style date pattern is turned into text with the month and day names of a
 * given locale. Each row carries a pattern, a moment, a locale and the exact expected string, and
 * one test slot compares them. The dates and locales are fixed in the table, so the result depends
 * neither on the current time nor on the machine's regional settings.
 */
#include "os/DateTimeFormat.h"

#include <QTest>

class TestDateTimeFormat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formats_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QLocale>("regional");
        QTest::addColumn<QString>("expected");
        // Minutes are written nn because mm stands for the month; runs of blanks must be copied as
        // they are.
        const QString clock = QStringLiteral("dd mmmm yyyy, dddd   hh:nn:ss");
        const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
        const QLocale english(QLocale::English, QLocale::UnitedKingdom);
        QTest::newRow("morning") << clock << QDateTime(QDate(2026, 12, 18), QTime(9, 5, 7)) << turkish
                                 << QStringLiteral("18 Aralık 2026, Cuma   09:05:07");
        QTest::newRow("afternoon") << clock << QDateTime(QDate(2026, 3, 2), QTime(13, 15, 0)) << turkish
                                   << QStringLiteral("02 Mart 2026, Pazartesi   13:15:00");
        // Hours run from 00 to 23, so midnight gives 00 and not 12 or 24.
        QTest::newRow("midnight") << clock << QDateTime(QDate(2027, 1, 1), QTime(0, 0, 0)) << turkish
                                  << QStringLiteral("01 Ocak 2027, Cuma   00:00:00");
        QTest::newRow("english names") << clock << QDateTime(QDate(2026, 8, 9), QTime(23, 59, 59)) << english
                                       << QStringLiteral("09 August 2026, Sunday   23:59:59");
        // Single letters give no leading zero, and yy keeps the last two digits: 2026 becomes 26.
        QTest::newRow("short forms") << QStringLiteral("d.m.yy h:n:s") << QDateTime(QDate(2026, 8, 9), QTime(7, 4, 3))
                                     << english << QStringLiteral("9.8.26 7:4:3");
        QTest::newRow("short names") << QStringLiteral("ddd mmm") << QDateTime(QDate(2026, 8, 9), QTime(7, 4, 3))
                                     << english << QStringLiteral("Sun Aug");
        // Either kind of quote protects its text and is dropped from the output; unprotected, the
        // d in day would be read as a day number. Capital DD, HH and NN work like small letters.
        QTest::newRow("quoted text and case")
            << QStringLiteral("'day' DD \"at\" HH:NN") << QDateTime(QDate(2026, 8, 9), QTime(7, 4, 3)) << english
            << QStringLiteral("day 09 at 07:04");
    }

    void formats()
    {
        QFETCH(QString, pattern);
        QFETCH(QDateTime, when);
        QFETCH(QLocale, regional);
        QFETCH(QString, expected);
        QCOMPARE(lv::formatDateTime(pattern, when, regional), expected);
    }
};

QTEST_GUILESS_MAIN(TestDateTimeFormat)
#include "tst_datetimeformat.moc"
