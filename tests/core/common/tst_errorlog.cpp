/*
 * Checks what the error log leaves on disk and on stderr: the layout of an entry, the length of
 * its timestamp, the line printed when the file cannot be written, and that an exception escaping
 * a guarded coroutine still reaches the log. The tests that look at the file work inside a
 * TempHome and read it back whole through readLog.
 */
#include "common/comman.h"
#include "common/apppaths.h"
#include "common/async.h"
#include "common/errorlog.h"
#include "common/errors.h"
#include "temphome.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {
QString readLog()
{
    // A log that cannot be opened reads as an empty text, so a missing file shows up as a failed
    // match in the test.
    QFile f(ErrorLog::filePath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}
}

TEST(ErrorLog, EntryFormatAndFolderCreatedOnFirstWrite)
{
    TempHome home;
    ASSERT_FALSE(QFile::exists(AppPaths::dataDir()));
    ErrorLog::logToFile(QStringLiteral("first failure\nsecond line"));
    ErrorLog::logToFile(QStringLiteral("another"));
    const QString log = readLog();
    // Anchored at both ends, so the two entries must follow each other in call order with nothing
    // around them. The fraction may have three or six digits, because the moment of writing is not
    // fixed.
    static const QRegularExpression entry(QStringLiteral(
        "^\\n--- ERROR LOG ---\\n\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}(\\d{3})?\\n"
        "first failure\\nsecond line\\n"
        "\\n--- ERROR LOG ---\\n\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}(\\d{3})?\\n"
        "another\\n$"));
    EXPECT_TRUE(entry.match(log).hasMatch()) << log.toStdString();
    EXPECT_TRUE(log.startsWith(u'\n'));
}

TEST(ErrorLog, TimestampCarriesMicrosecondsOnlyWhenNotZero)
{
    using namespace std::chrono;
    const auto base = system_clock::time_point(seconds(1700000000));
    // Date, space and time take 19 characters; the point and three digits make 23, six digits make
    // 26. Only lengths and the fraction are compared, since the hour depends on the machine's time
    // zone.
    EXPECT_EQ(Comman::localTimestamp(base + microseconds(123000)).size(), 23);
    const QString withMicros = Comman::localTimestamp(base + microseconds(123456));
    EXPECT_EQ(withMicros.size(), 26);
    EXPECT_TRUE(withMicros.endsWith(QStringLiteral(".123456")));
}

TEST(ErrorLog, FailedWriteOnlyPrints)
{
    TempHome home;
    // A file where the data folder should be: the folder cannot be made.
    QFile blocker(AppPaths::dataDir());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    testing::internal::CaptureStderr();
    ErrorLog::logToFile(QStringLiteral("lost"));
    const std::string err = testing::internal::GetCapturedStderr();
    // Searching backwards from position 0 can match only at the start, so this is a starts-with
    // check.
    EXPECT_EQ(err.rfind("Failed to write to log file: ", 0), 0u) << err;
}

TEST(Async, UncaughtFailureOfAGuardedTaskIsLogged)
{
    TempHome home;
    auto failing = []() -> QCoro::Task<> {
        // An exception thrown in a coroutine body is kept in its task and does not leave failing()
        // itself, so startGuarded has to pick it up.
        co_await QCoro::Task<>([]() -> QCoro::Task<> { co_return; }());
        throw PosError(QStringLiteral("boom in a coroutine"));
    };
    Async::startGuarded(failing());
    QCoreApplication::processEvents();
    const QString log = readLog();
    EXPECT_TRUE(log.contains(QStringLiteral("\nboom in a coroutine\n"))) << log.toStdString();
}
