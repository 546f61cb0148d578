/*
 * Checks that crash reports reach the server in the agreed form and that a report which fails
 * stays in the background. One test awaits the network call directly and inspects its body. The
 * others use CrashReport::send, which returns before the report is done, so they pump the event
 * loop with settle until the expected text shows up in the error log.
 */
#include "backendtesting.h"

#include "backend/crashreportingnetwork.h"
#include "common/errorlog.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>

#include <nlohmann/json.hpp>

namespace {
QString readLog()
{
    // A log that cannot be opened reads as empty, so polling can start before the first entry
    // creates the file.
    QFile f(ErrorLog::filePath());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Lets the unawaited report run to its end.
void settle(const std::function<bool()> &done)
{
    // The reply arrives through the event loop, so sleeping here would block it. After five
    // seconds the wait ends silently and the caller's own expectation reports the failure.
    QDeadlineTimer deadline(5000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The sender is global state: it is installed for each test and cleared afterwards, so later tests
// do not send reports.
class CrashReporting : public BackendTest
{
protected:
    CrashReporting() { Backend::installCrashReporter(); }
    ~CrashReporting() override { CrashReport::setSender(nullptr); }
};
}

TEST_F(CrashReporting, ReportBodyAndStatus)
{
    EXPECT_EQ(runTask(CrashReportingNetwork::SaveCrashReport(QStringLiteral("#0 frame"))), 204);
    const auto received = standin->received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].path, QStringLiteral("/api/flutter/register_log"));
    // ordered_json keeps the keys as sent; the default json type would sort them and put
    // appVersion before log.
    const auto body = nlohmann::ordered_json::parse(received[0].body.toStdString());
    std::vector<std::string> keys;
    for (const auto &item : body["info"].items())
        keys.push_back(item.key());
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(keys, (std::vector<std::string>{"log", "platform", "appVersion", "flutterVersion"}));
    EXPECT_EQ(body["info"]["log"], "#0 frame");
    EXPECT_EQ(body["info"]["appVersion"], "1.41");
    EXPECT_FALSE(body["info"]["platform"].get<std::string>().empty());
}

TEST_F(CrashReporting, SentWithoutWaitingAndItsFailureOnlyLogged)
{
    pointAtClosedPort();
    CrashReport::send(QStringLiteral("trace one"));
    settle([] { return readLog().contains(QStringLiteral("No Internet connection")); });
    // A single entry shows that logging the failure does not start another report; the empty
    // notices below show that the user is not disturbed either.
    EXPECT_EQ(readLog().count(QStringLiteral("--- ERROR LOG ---")), 1);
    EXPECT_TRUE(readLog().contains(QStringLiteral("No Internet connection")));
    EXPECT_TRUE(notices.shown.empty());
}

TEST_F(CrashReporting, StatusOtherThan204EndsInTheLog)
{
    standin->forceReply(QStringLiteral("/api/flutter/register_log"), 200, "{}");
    CrashReport::send(QStringLiteral("trace two"));
    settle([] { return readLog().contains(QStringLiteral("Failed to create album.")); });
    EXPECT_TRUE(readLog().contains(QStringLiteral("Failed to create album.")));
    // The failed report is not reported again.
    EXPECT_EQ(standin->received().size(), 1u);
}
