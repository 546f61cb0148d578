/*
 * Turns the access token's expiry between ISO text and UTC time, and treats a token whose expiry
 * cannot be read as expired, so a damaged cache entry is not used as current.
 */
#include "backup/drivecredentials.h"

#include "json/codec.h"

VELNO_JSON_RECORD(DriveCredentials)

QDateTime DriveCredentials::expiryTime() const
{
    QDateTime time = QDateTime::fromString(expiry, Qt::ISODateWithMs);
    if (!time.isValid())
        time = QDateTime::fromString(expiry, Qt::ISODate);
    return time.isValid() ? time.toUTC() : QDateTime();
}

bool DriveCredentials::expiredAt(const QDateTime &nowUtc) const
{
    const QDateTime time = expiryTime();
    return !time.isValid() || nowUtc > time;
}

QString DriveCredentials::expiryText(const QDateTime &time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}
