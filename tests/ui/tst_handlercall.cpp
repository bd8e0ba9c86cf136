/*
 * Runs handlers that throw and checks where the exception ends up: in an installed sink, in the
 * application object's error display, or in a warning when there is neither. callHandler() is
 * tried directly with lambdas, and connectHandler() through real Qt signals. The sink is shared by
 * the whole process, so cleanup() clears it after each test and the later tests start without one.
 */
#include "ModalAnswer.h"
#include "os/Exception.h"
#include "ui/Application.h"
#include "ui/HandlerCall.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace {

// A window's stand-in: a handler that counts its calls in a place that outlives
// the receiver, and fails on the second.
class Receiver : public QObject
{
public:
    explicit Receiver(int* calls) : m_calls(calls) {}
    void handle()
    {
        // The count goes up before the throw, so the failing call is counted as well.
        if (++*m_calls == 2)
            throw lv::EDatabaseError(QStringLiteral("Table1: Table is busy"));
    }

private:
    int* m_calls;
};

// The sink writes each failure down as "class:message", or what() for other exceptions.
void recordFailuresIn(QStringList* seen)
{
    // The sink keeps the bare pointer, so the list must live as long as handlers can still fail
    // into it. Rethrowing is the way to get at the type behind an exception_ptr, and the
    // lv::Exception branch comes first because it can also record the class name.
    lv::setHandlerErrorSink([seen](std::exception_ptr failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const lv::Exception& e) {
            *seen << e.className() + QLatin1Char(':') + e.message();
        } catch (const std::exception& e) {
            *seen << QString::fromUtf8(e.what());
        }
    });
}

} // namespace

class TestHandlerCall : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { lv::setHandlerErrorSink({}); }

    void failureGoesToTheSink()
    {
        QStringList seen;
        recordFailuresIn(&seen);
        int steps = 0;
        QVERIFY(lv::callHandler([&]() { ++steps; }));
        QVERIFY(!lv::callHandler([&]() {
            ++steps;
            throw lv::EDatabaseError(QStringLiteral("Query1: Cannot perform this operation on a closed dataset"));
            ++steps;
        }));
        QVERIFY(!lv::callHandler([]() { throw std::runtime_error("plain"); }));
        // The first handler adds one and the second adds one before it throws; its last increment
        // is not reached.
        QCOMPARE(steps, 2);
        QCOMPARE(seen, (QStringList{QStringLiteral("EDatabaseError:Query1: Cannot perform this operation on a closed "
                                                   "dataset"),
                                    QStringLiteral("plain")}));
        // An empty handler counts as success, not as a failure.
        QVERIFY(lv::callHandler({}));
    }

    void connectedHandlerFailureGoesToTheSink()
    {
        QStringList seen;
        recordFailuresIn(&seen);
        int calls = 0;
        Receiver receiver(&calls);
        QLineEdit edit; // a signal that carries an argument the handler does not take
        QVERIFY(lv::connectHandler(&edit, &QLineEdit::textChanged, &receiver, &Receiver::handle));
        edit.setText(QStringLiteral("a"));
        QVERIFY(seen.isEmpty());
        edit.setText(QStringLiteral("ab"));
        QCOMPARE(seen, QStringList{QStringLiteral("EDatabaseError:Table1: Table is busy")});
        edit.setText(QStringLiteral("abc")); // the failure ended the call, not the connection
        // Three text changes make three calls, but just the second throws, so the sink holds one
        // entry.
        QCOMPARE(calls, 3);
        QCOMPARE(seen.size(), 1);
    }

    void receiversDestructionDisconnects()
    {
        int calls = 0;
        QAction action;
        auto receiver = std::make_unique<Receiver>(&calls);
        const QMetaObject::Connection connection =
            lv::connectHandler(&action, &QAction::triggered, receiver.get(), &Receiver::handle);
        action.trigger();
        QCOMPARE(calls, 1);
        receiver.reset();
        // A Connection tests false once Qt has dropped it, which happens here when the receiver is
        // destroyed.
        QVERIFY(!connection);
        action.trigger();
        QCOMPARE(calls, 1);
    }

    void withTheApplicationObjectItsErrorDisplayShows()
    {
        lv::Application app;
        app.setTitle(QStringLiteral("My Lorvessa"));
        // The answer is arranged before the failing call, because the display comes up during that
        // call. What it saw is read afterwards through the shared result.
        auto seen = lvtest::pressOnModal(QStringLiteral("OK"));
        QVERIFY(!lv::callHandler([]() { throw lv::EConvertError(QStringLiteral("'x' is not a valid integer value")); }));
        QVERIFY(seen->seen);
        QCOMPARE(seen->objectName, QStringLiteral("ErrorDisplay"));
        QCOMPARE(seen->title, QStringLiteral("My Lorvessa"));
        // The display closes the message with a full stop that the exception text does not have.
        QCOMPARE(seen->text, QStringLiteral("'x' is not a valid integer value."));
    }

    void withoutSinkTheFailureIsStillCaught()
    {
        // Must come before the call. Qt Test also fails the test if the expected warning never
        // arrives, so this checks the output and does not merely silence it.
        QTest::ignoreMessage(QtWarningMsg, "EConvertError 'x' is not a valid integer value");
        QVERIFY(
            !lv::callHandler([]() { throw lv::EConvertError(QStringLiteral("'x' is not a valid integer value")); }));
    }
};

QTEST_MAIN(TestHandlerCall)
#include "tst_handlercall.moc"
