/*
 * Turns local calendar days and months into UTC text bounds for queries, and stored UTC text back
 * into local time.
 */
#include "reportperiod.h"

#include <QDateTime>
#include <QTimeZone>

namespace {
const QString storedFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
}

QString ReportPeriod::utcStartOf(const QDate &day)
{
    return day.startOfDay().toUTC().toString(storedFormat);
}

ReportPeriod ReportPeriod::days(const QDate &first, const QDate &last)
{
    if (!first.isValid() || !last.isValid())
        return {};
    // The end bound is the next local midnight, not 24 hours added, so a day with a clock change
    // keeps its real length.
    return {utcStartOf(first), utcStartOf(last.addDays(1))};
}

ReportPeriod ReportPeriod::day(const QDate &day)
{
    return days(day, day);
}

ReportPeriod ReportPeriod::month(const QDate &anyDay)
{
    if (!anyDay.isValid())
        return {};
    const QDate first(anyDay.year(), anyDay.month(), 1);
    return {utcStartOf(first), utcStartOf(first.addMonths(1))};
}

ReportPeriod ReportPeriod::month(const QString &yearMonth)
{
    return month(QDate::fromString(yearMonth + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd")));
}

QDateTime ReportPeriod::localFromStored(const QString &utcText)
{
    QString text = utcText.trimmed();
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    // The format has to match the whole text, so a fraction such as ".123" would make the parse
    // fail.
    if (dot >= 0)
        text.truncate(dot);
    text.replace(QLatin1Char('T'), QLatin1Char(' '));
    QDateTime t = QDateTime::fromString(text, storedFormat);
    if (!t.isValid())
        return {};
    // Parsing yields a local time; setting the zone keeps the clock reading and relabels it as
    // UTC, so it must precede the conversion.
    t.setTimeZone(QTimeZone::utc());
    return t.toLocalTime();
}

QString ReportPeriod::localTextFromStored(const QString &utcText)
{
    const QDateTime local = localFromStored(utcText);
    return local.isValid() ? local.toString(storedFormat) : utcText;
}
