#pragma once

#include "common/preferences.h"
#include "records/checkout.h"

/// Stores a saved bill of 1180.0 paid in full as the last-bill preferences the save writes:
/// the reply under the empty key, "contactone", "sub", "total", "id" and "asdf".
inline void storeLastBill(const CheckoutResponse &reply)
{
    Preferences &prefs = Preferences::instance();
    prefs.setString(QString(), QString::fromUtf8(Json::toText(reply)));
    prefs.setString(QStringLiteral("contactone"), QStringLiteral("9876543210"));
    prefs.setString(QStringLiteral("sub"), QStringLiteral("1180.0"));
    prefs.setString(QStringLiteral("total"), QStringLiteral("1180.0"));
    prefs.setString(QStringLiteral("id"), QStringLiteral("0"));
    prefs.setString(QStringLiteral("asdf"), QStringLiteral("1180.0"));
}
