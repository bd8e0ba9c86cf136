/*
 * Checks that a thrown exception keeps its class name, message and place in the class hierarchy,
 * and that the address it records points into the function that threw it. Two small functions do
 * the throwing, and the address test calls them through a pointer held in the row table.
 */
#include "os/Exception.h"

#include <QTest>

#include <cstdint>

namespace {

// Must not be inlined: the throw would then sit in the caller's code, outside the range measured
// from this function's start.
[[gnu::noinline]] void raiseBase()
{
    throw lv::Exception(QStringLiteral("base"));
}

// Its constructor is the inherited one, two levels down.
[[gnu::noinline]] void raiseEngineError()
{
    throw lv::EDBEngineError(QStringLiteral("engine"));
}

} // namespace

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

    // The recorded address lies in the raising function whatever the
    // optimisation level makes of the constructors.
    void raiseAddressLiesInTheRaisingFunction_data()
    {
        QTest::addColumn<void*>("raiser");
        QTest::newRow("own class") << reinterpret_cast<void*>(&raiseBase);
        QTest::newRow("inherited constructor") << reinterpret_cast<void*>(&raiseEngineError);
    }
    void raiseAddressLiesInTheRaisingFunction()
    {
        QFETCH(void*, raiser);
        // Stays null if nothing is thrown, and the range check then fails.
        const void* address = nullptr;
        try {
            reinterpret_cast<void (*)()>(raiser)();
        } catch (const lv::Exception& e) {
            address = e.raiseAddress();
        }
        const auto start = reinterpret_cast<std::uintptr_t>(raiser);
        const auto at = reinterpret_cast<std::uintptr_t>(address);
        // The address must lie past the entry point and within 1024 bytes of it. The first
        // comparison also keeps the unsigned subtraction from wrapping round.
        QVERIFY2(at > start && at - start < 0x400, qPrintable(QString::number(qint64(at - start))));
    }
};

QTEST_GUILESS_MAIN(TestException)
#include "tst_exception.moc"
