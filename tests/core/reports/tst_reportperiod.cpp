/*
 * Checks how local days and months turn into UTC text bounds and how stored UTC text turns back
 * into local time. The lower bound belongs to the period and the upper one does not. Bounds
 * compare as plain text, which works because the year comes first and every part has a fixed
 * width.
 */
#include "reports/reportperiod.h"

#include <QDateTime>

#include <gtest/gtest.h>

// The test programs run in India time (the test main sets TZ when it is unset).
TEST(ReportPeriod, LocalDaysAndMonthsBecomeUtcBounds)
{
    // 19800 seconds is 5 h 30 min; in another zone the expected texts would not hold.
    if (QDateTime(QDate(2024, 6, 1), QTime(0, 0)).offsetFromUtc() != 19800)
        GTEST_SKIP() << "needs TZ=IST-5:30";
    const ReportPeriod june = ReportPeriod::month(QStringLiteral("2024-06"));
    EXPECT_EQ(june.from.toStdString(), "2024-05-31 18:30:00");
    EXPECT_EQ(june.to.toStdString(), "2024-06-30 18:30:00");
    // A bill of 1 June 00:30 local is stored as 31 May 19:00 UTC and falls in June.
    EXPECT_TRUE(QStringLiteral("2024-05-31 19:00:00") >= june.from);
    // This is 1 July 00:15 local, so it lies past June's end.
    EXPECT_TRUE(QStringLiteral("2024-06-30 18:45:00") >= june.to);

    // The last day counts in full: the bound is local midnight starting the 17th, or 18:30 UTC on
    // the 16th.
    const ReportPeriod twoDays = ReportPeriod::days(QDate(2027, 1, 15), QDate(2027, 1, 16));
    EXPECT_EQ(twoDays.from.toStdString(), "2027-01-14 18:30:00");
    EXPECT_EQ(twoDays.to.toStdString(), "2027-01-16 18:30:00");
    EXPECT_EQ(ReportPeriod::day(QDate(2027, 1, 15)).to.toStdString(), "2027-01-15 18:30:00");
    EXPECT_EQ(ReportPeriod::month(QDate(2026, 12, 14)).to.toStdString(), "2026-12-31 18:30:00");

    // An impossible month gives an empty bound.
    EXPECT_TRUE(ReportPeriod::month(QStringLiteral("2024-13")).from.isEmpty());
}

TEST(ReportPeriod, StoredUtcTimesReadAsLocal)
{
    if (QDateTime(QDate(2024, 6, 1), QTime(0, 0)).offsetFromUtc() != 19800)
        GTEST_SKIP() << "needs TZ=IST-5:30";
    EXPECT_EQ(ReportPeriod::localFromStored(QStringLiteral("2024-05-31 19:00:00")).toString(QStringLiteral("yyyy-MM-dd HH:mm")).toStdString(),
              "2024-06-01 00:30");
    EXPECT_EQ(ReportPeriod::localFromStored(QStringLiteral("2024-05-31 19:00:00.123")).time().minute(), 30);
    EXPECT_FALSE(ReportPeriod::localFromStored(QStringLiteral("null")).isValid());
}
