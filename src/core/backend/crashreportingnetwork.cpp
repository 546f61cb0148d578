/*
 * Posts crash reports to the back end without making the reporter wait. Once installCrashReporter
 * has registered startReport as the sender, a report passes from there through sendReport to
 * SaveCrashReport, which adds the system's details and posts it.
 */
#include "backend/crashreportingnetwork.h"

#include "backend/apiclient.h"
#include "common/async.h"
#include "common/errorlog.h"

#include <QSysInfo>

#include <nlohmann/json.hpp>

QCoro::Task<int> CrashReportingNetwork::SaveCrashReport(QString report)
{
    const QString platform = QSysInfo::prettyProductName() + QStringLiteral(" (")
        + QSysInfo::kernelType() + u' ' + QSysInfo::kernelVersion() + u')';
    nlohmann::ordered_json info;
    info["log"] = report.toStdString();
    info["platform"] = platform.toStdString();
    info["appVersion"] = "1.41";
    // The key says flutter, but the value is Qt's version at run time, in the form "Qt 6.x.y".
    info["flutterVersion"] = std::string("Qt ") + qVersion();
    CallForm form;
    form.variant = Variant::statusOnSuccess;
    form.statuses = {204};
    // With no dialog to open, the form needs neither a context nor a retry action.
    form.reaction = NoConnection::none;
    QString path = QStringLiteral("/api/flutter/register_log");
    QByteArray body = ApiClient::infoBody(info);
    const ApiReply reply = co_await ApiClient::post(std::move(path), std::move(body), form);
    co_return reply.result;
}

namespace {
// Takes the trace by value so that the coroutine owns it: startReport gets only a reference, which
// may be gone before the post ends.
QCoro::Task<> sendReport(QString trace)
{
    co_await CrashReportingNetwork::SaveCrashReport(std::move(trace));
}

void startReport(const QString &trace)
{
    // startGuarded logs a failure of the report to the error log only.
    Async::startGuarded(sendReport(trace));
}
}

void Backend::installCrashReporter()
{
    CrashReport::setSender(&startReport);
}
