#include "os/Exception.h"

#include <QTest>

class TestException : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void carriesClassNameAndMessage()
    {
        try {
            throw lv::EDBEngineError(QStringLiteral("Table does not exist.\nFile: notbook.DB"));
        } catch (const lv::Exception& e) {
            QCOMPARE(e.className(), QStringLiteral("EDBEngineError"));
            QCOMPARE(e.message(), QStringLiteral("Table does not exist.\nFile: notbook.DB"));
            QVERIFY(e.raiseAddress() != nullptr);
            QVERIFY(dynamic_cast<const lv::EDatabaseError*>(&e) != nullptr);
        }
    }
};

QTEST_GUILESS_MAIN(TestException)
#include "tst_exception.moc"
