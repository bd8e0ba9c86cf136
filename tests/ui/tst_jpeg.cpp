/*
 * Decodes the splash picture from the source tree and then feeds the decoder empty, foreign,
 * shortened and damaged bytes. Success means an image and an empty error text; failure means a
 * null image and a text that says something.
 */
#include "ui/Jpeg.h"

#include <QFile>
#include <QTest>

class TestJpeg : public QObject
{
    Q_OBJECT
    QByteArray m_picture;

private Q_SLOTS:
    void initTestCase()
    {
        QFile file(QStringLiteral(LORVESSA_SOURCE_DIR "/resources/splash.jpg"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        m_picture = file.readAll();
    }

    void decodesColourPicture()
    {
        QString error;
        const QImage image = lv::decodeJpeg(m_picture, &error);
        QVERIFY2(!image.isNull(), qPrintable(error));
        QCOMPARE(image.size(), QSize(167, 396));
        QVERIFY(error.isEmpty());
        // A colour picture: somewhere red, green and blue differ clearly.
        bool colour = false;
        // Samples every seventh pixel in both directions and stops at the first clear hit. A grey
        // pixel has equal red and blue, so its difference is 0 and never passes 40.
        for (int y = 0; y < image.height() && !colour; y += 7)
            for (int x = 0; x < image.width() && !colour; x += 7) {
                const QColor c = image.pixelColor(x, y);
                colour = qAbs(c.red() - c.blue()) > 40;
            }
        QVERIFY(colour);
    }

    void rejectsBrokenBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not a picture") << QByteArray("{\\rtf1 hello}");
        QTest::newRow("header only") << m_picture.left(2);
        // Starts as a valid file, so a decoder that returned the half it could read would fail
        // here.
        QTest::newRow("cut short") << m_picture.left(m_picture.size() / 2);
        QByteArray damaged = m_picture;
        // Overwrites bytes 20 to 399 and leaves the first 20 intact, so the damage lies past the
        // start of the file.
        for (int i = 20; i < 400 && i < damaged.size(); ++i)
            damaged[i] = char(0xFF);
        QTest::newRow("damaged header") << damaged;
    }
    void rejectsBrokenBytes()
    {
        QFETCH(QByteArray, bytes);
        QString error;
        QVERIFY(lv::decodeJpeg(bytes, &error).isNull());
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestJpeg)
#include "tst_jpeg.moc"
