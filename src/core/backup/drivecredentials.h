#pragma once

#include "json/record.h"

#include <QDateTime>
#include <QStringList>

/// The cloud drive's sign-in as the credential cache "google_credentials.json" keeps it.
struct DriveCredentials
{
    QString type;                        ///< the token type, "Bearer"
    QString data;                        ///< the access token
    QString expiry;                      ///< the access token's expiry, ISO-8601 in UTC
    std::optional<QString> refreshToken; ///< absent when the provider gave none
    std::optional<QStringList> scopes;   ///< the granted scopes

    bool operator==(const DriveCredentials &) const = default;
    static constexpr auto fields()
    {
        using C = DriveCredentials;
        return std::tuple{Json::requiredText("type", &C::type), Json::requiredText("data", &C::data),
                          Json::requiredText("expiry", &C::expiry),
                          Json::text("refreshToken", &C::refreshToken), Json::textList("scopes", &C::scopes)};
    }

    /// The expiry as a UTC time; invalid when the text does not read as one.
    QDateTime expiryTime() const;
    /// True when `nowUtc` is after the expiry or the expiry cannot be read.
    bool expiredAt(const QDateTime &nowUtc) const;
    /// "yyyy-MM-ddTHH:mm:ss.zzzZ".
    static QString expiryText(const QDateTime &time);
};
