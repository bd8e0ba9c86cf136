#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace lv {

// The program's failures. Each class carries the class name that the error
// boxes show ("Exception EDBEngineError in module ..."), and remembers the
// code address that raised it so the start-up error box can name the module
// and the offset inside it.
// The address of the code that calls it. As the default argument of the
// failures' constructor it runs in the function that raises the failure, so
// the address lies there however the compiler inlines the constructors.
const void* callerAddress();

class Exception : public std::exception
{
public:
    explicit Exception(QString message, const void* raisedAt = callerAddress());
    ~Exception() override;

    virtual QString className() const { return QStringLiteral("Exception"); }
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_what.constData(); }

    // Address of the code that raised the failure.
    const void* raiseAddress() const { return m_raiseAddress; }

private:
    QString m_message;
    QByteArray m_what;
    const void* m_raiseAddress = nullptr;
};

// Declares a failure class whose shown class name is its own name.
#define LV_DECLARE_EXCEPTION(Name, Base)                                                                               \
    class Name : public Base                                                                                           \
    {                                                                                                                  \
    public:                                                                                                            \
        using Base::Base;                                                                                              \
        QString className() const override { return QStringLiteral(#Name); }                                           \
    };

// Data-layer failures: "<component>: <message>".
LV_DECLARE_EXCEPTION(EDatabaseError, Exception)
// Failures reported by the database engine with its own text.
LV_DECLARE_EXCEPTION(EDBEngineError, EDatabaseError)
// A text that is not a number.
LV_DECLARE_EXCEPTION(EConvertError, Exception)
// Files that cannot be opened or created.
LV_DECLARE_EXCEPTION(EFOpenError, Exception)
LV_DECLARE_EXCEPTION(EFCreateError, Exception)
// Reading or writing a stream failed (rich text).
LV_DECLARE_EXCEPTION(EOutOfResources, Exception)
LV_DECLARE_EXCEPTION(EInOutError, Exception)
// The printer cannot start a print job.
LV_DECLARE_EXCEPTION(EPrinter, Exception)
// A hosted control or automation server that cannot be created.
LV_DECLARE_EXCEPTION(EOleSysError, Exception)
LV_DECLARE_EXCEPTION(EOleError, Exception)
// A report whose layout cannot be run (a reference that leads nowhere).
LV_DECLARE_EXCEPTION(EReportError, Exception)

} // namespace lv
