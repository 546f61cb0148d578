#include "errorlog.h"

#include "apppaths.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <ctime>
#include <execinfo.h>

QString ErrorLog::filePath()
{
    return AppPaths::dataDir() + QStringLiteral("/error_log.txt");
}

QString ErrorLog::formatTimestamp(std::chrono::system_clock::time_point when)
{
    using namespace std::chrono;
    const auto micros = duration_cast<microseconds>(when.time_since_epoch()).count();
    const std::time_t secs = static_cast<std::time_t>(micros / 1000000);
    const int micro = static_cast<int>(micros % 1000000);
    std::tm local{};
    localtime_r(&secs, &local);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  micro / 1000);
    QString text = QString::fromLatin1(buf);
    if (micro % 1000 != 0)
        text += QStringLiteral("%1").arg(micro % 1000, 3, 10, QLatin1Char('0'));
    return text;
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
                                  + formatTimestamp(std::chrono::system_clock::now())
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
    for (int i = 1; i < n && symbols; ++i)
        text += QStringLiteral("#%1 ").arg(i - 1) + QString::fromLocal8Bit(symbols[i]) + u'\n';
    std::free(symbols);
    return text;
}
