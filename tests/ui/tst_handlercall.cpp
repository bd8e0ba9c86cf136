#include "ModalAnswer.h"
#include "os/Exception.h"
#include "ui/Application.h"
#include "ui/HandlerCall.h"

#include <QTest>

class TestHandlerCall : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { lv::setHandlerErrorSink({}); }

    void failureGoesToTheSink()
    {
        QStringList seen;
        lv::setHandlerErrorSink([&](std::exception_ptr failure) {
            try {
                std::rethrow_exception(failure);
            } catch (const lv::Exception& e) {
                seen << e.className() + QLatin1Char(':') + e.message();
            } catch (const std::exception& e) {
                seen << QString::fromUtf8(e.what());
            }
        });
        int steps = 0;
        QVERIFY(lv::callHandler([&]() { ++steps; }));
        QVERIFY(!lv::callHandler([&]() {
            ++steps;
            throw lv::EDatabaseError(QStringLiteral("Query1: Cannot perform this operation on a closed dataset"));
            ++steps;
        }));
        QVERIFY(!lv::callHandler([]() { throw std::runtime_error("plain"); }));
        QCOMPARE(steps, 2);
        QCOMPARE(seen, (QStringList{QStringLiteral("EDatabaseError:Query1: Cannot perform this operation on a closed "
                                                   "dataset"),
                                    QStringLiteral("plain")}));
        QVERIFY(lv::callHandler({}));
    }

    void withTheApplicationObjectItsErrorDisplayShows()
    {
        lv::Application app;
        app.setTitle(QStringLiteral("My Lorvessa"));
        auto seen = lvtest::pressOnModal(QStringLiteral("OK"));
        QVERIFY(!lv::callHandler([]() { throw lv::EConvertError(QStringLiteral("'x' is not a valid integer value")); }));
        QVERIFY(seen->seen);
        QCOMPARE(seen->objectName, QStringLiteral("ErrorDisplay"));
        QCOMPARE(seen->title, QStringLiteral("My Lorvessa"));
        QCOMPARE(seen->text, QStringLiteral("'x' is not a valid integer value."));
    }

    void withoutSinkTheFailureIsStillCaught()
    {
        QTest::ignoreMessage(QtWarningMsg, "EConvertError 'x' is not a valid integer value");
        QVERIFY(
            !lv::callHandler([]() { throw lv::EConvertError(QStringLiteral("'x' is not a valid integer value")); }));
    }
};

QTEST_MAIN(TestHandlerCall)
#include "tst_handlercall.moc"
