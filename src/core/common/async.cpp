#include "async.h"

#include "errorlog.h"
#include "errors.h"

namespace {
QCoro::Task<> guarded(QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (...) {
        Async::reportUncaught(std::current_exception());
    }
}
}

void Async::startGuarded(QCoro::Task<> task)
{
    // The wrapper runs on after its Task handle is dropped and frees itself at the end.
    guarded(std::move(task));
}

void Async::reportUncaught(std::exception_ptr error)
{
    ErrorLog::logToFile(exceptionText(error) + QStringLiteral("\n")
                        + CrashReport::currentStackTrace());
}
