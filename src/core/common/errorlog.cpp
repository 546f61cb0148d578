/*
 * Appends failure entries to a text file in the data folder and passes stack traces to a sender
 * held in a function-local static. The two routes are independent: sending a trace writes no log
 * entry, and logging sends nothing.
 */
#include "errorlog.h"

#include "apppaths.h"
#include "comman.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <execinfo.h>

QString ErrorLog::filePath()
{
    return AppPaths::dataDir() + QStringLiteral("/error_log.txt");
}

void ErrorLog::logToFile(const QString &text)
{
    const QString dir = AppPaths::dataDir();
    QString failure;
    if (!QDir().mkpath(dir)) {
        failure = QStringLiteral("cannot create folder ") + dir;
    } else {
        QFile file(filePath());
        const QByteArray entry = (QStringLiteral("\n--- ERROR LOG ---\n")
                                  + Comman::localTimestamp(std::chrono::system_clock::now())
                                  + QStringLiteral("\n") + text + QStringLiteral("\n"))
                                     .toUtf8();
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
            failure = file.errorString();
        else if (file.write(entry) != entry.size())
            failure = file.errorString();
    }
    if (!failure.isEmpty())
        std::fprintf(stderr, "Failed to write to log file: %s\n", qPrintable(failure));
}

namespace {
CrashReport::Sender &sender()
{
    static CrashReport::Sender s = nullptr;
    return s;
}
}

void CrashReport::setSender(Sender s)
{
    sender() = s;
}

void CrashReport::send(const QString &trace)
{
    if (sender())
        sender()(trace);
}

QString CrashReport::currentStackTrace()
{
    void *frames[48];
    const int n = backtrace(frames, 48);
    char **symbols = backtrace_symbols(frames, n);
    QString text;
    // Frame 0 is this function itself, so the loop starts at 1 and its caller is printed as #0. A
    // null symbols, from a failed allocation, leaves the text empty.
    for (int i = 1; i < n && symbols; ++i)
        text += QStringLiteral("#%1 ").arg(i - 1) + QString::fromLocal8Bit(symbols[i]) + u'\n';
    // The array and its strings are one allocated block, so a single free releases them.
    std::free(symbols);
    return text;
}
