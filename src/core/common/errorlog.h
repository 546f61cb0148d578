#pragma once

#include <QString>

/// The append-only error log "<Documents>/VelnoPosData/error_log.txt".
namespace ErrorLog {
/// Appends one entry; never fails towards the caller (a failed write only prints
/// "Failed to write to log file: …" to the console).
void logToFile(const QString &text);
/// The log file's path.
QString filePath();
}

/// Where a failure's stack trace goes (the back end's crash report once the client
/// installs its sender; until then nowhere). Never awaited, never throws.
namespace CrashReport {
using Sender = void (*)(const QString &trace);
void setSender(Sender sender);
void send(const QString &trace);
/// The current call stack as text, for a crash report or a log entry.
QString currentStackTrace();
}
