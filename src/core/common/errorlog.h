#pragma once

#include <QString>

#include <chrono>

/// The append-only error log "<Documents>/VelnoPosData/error_log.txt".
namespace ErrorLog {
/// Appends one entry; never fails towards the caller (a failed write only prints
/// "Failed to write to log file: …" to the console).
void logToFile(const QString &text);
/// "yyyy-MM-dd HH:mm:ss.mmm", plus three microsecond digits when they are not zero.
QString formatTimestamp(std::chrono::system_clock::time_point when);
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
