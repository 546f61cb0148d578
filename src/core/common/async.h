#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>

/// The one asynchronous style: coroutines on the event thread. A coroutine started from an
/// event (a click, a timer) is handed to startGuarded, which lets it run on its own and sends
/// anything it throws to the error log, so nothing crosses Qt's event loop.
namespace Async {
/// Runs the task to its end without being awaited; an escaping failure is logged with
/// its text, "\n" and the trace.
void startGuarded(QCoro::Task<> task);
/// The handler every uncaught failure ends in (default: the error log).
void reportUncaught(std::exception_ptr error);
}
