#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

/// The back end's crash log.
class CrashReportingNetwork
{
public:
    /// Posts one report (a stack trace as text) with the platform, "1.41" and the runtime's
    /// version. Completes with 204; another status fails with "Failed to create album.", a lost
    /// connection with "No Internet connection" (no dialog).
    static QCoro::Task<int> SaveCrashReport(QString report);
};

namespace Backend {
/// Makes CrashReport::send post reports through CrashReportingNetwork without waiting for
/// them. A report's own failure only goes to the error log, never into another report.
void installCrashReporter();
}
