/*
 * Wraps event delivery so that an exception leaving a handler is reported with a stack trace and
 * the event loop runs on.
 */
#include "posapplication.h"

#include "common/errorlog.h"
#include "common/errors.h"

#include <cstdio>

PosApplication::PosApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool PosApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        const QString report = QStringLiteral("Error in an event handler: ")
            + exceptionText(std::current_exception()) + QStringLiteral("\n")
            + CrashReport::currentStackTrace();
        std::fprintf(stderr, "%s\n", qPrintable(report));
        ErrorLog::logToFile(report);
        // The event counts as not handled.
        return false;
    }
}
