#pragma once

#include <QDate>
#include <QString>

/// A span of local days turned into the UTC bounds of `orders.time`, which SQLite's
/// CURRENT_TIMESTAMP stores as "yyyy-MM-dd HH:mm:ss" in UTC. Queries select
/// `time >= from AND time < to`, so that the index on (shopId, status, time) serves them.
struct ReportPeriod {
    QString from; ///< first instant of the first local day, as UTC text
    QString to;   ///< first instant after the last local day, as UTC text

    /// One local day.
    static ReportPeriod day(const QDate &day);
    /// Local days `first` to `last`, both included.
    static ReportPeriod days(const QDate &first, const QDate &last);
    /// The local month holding `anyDay`.
    static ReportPeriod month(const QDate &anyDay);
    /// A month from its "yyyy-MM" text; an unreadable text gives empty bounds (no rows).
    static ReportPeriod month(const QString &yearMonth);

    /// "yyyy-MM-dd HH:mm:ss" UTC text of the local midnight starting `day`.
    static QString utcStartOf(const QDate &day);
    /// A stored UTC time text ("yyyy-MM-dd HH:mm:ss", optional fraction) as local time;
    /// an invalid QDateTime when the text is not such a time.
    static QDateTime localFromStored(const QString &utcText);
    /// The same as local "yyyy-MM-dd HH:mm:ss" text; a text that is no such time is answered
    /// as it stands (an empty or "null" time, say).
    static QString localTextFromStored(const QString &utcText);
};
