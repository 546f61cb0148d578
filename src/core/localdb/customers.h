#pragma once

#include <QString>
#include <QVariantMap>

#include <cstdint>

class SqliteConnection;
struct CreditNote;
struct CustomerSearchResponse;
namespace CustomerSearchPkj { struct Info; }
namespace RegisterRequest { struct Info; }

/// The customers of the local mode, their purchase totals and open credit. Each function
/// runs on the database worker with the open connection.
namespace Customers {
/// A fresh checkout key: the clock in milliseconds, made unique within the run so that two
/// checkouts in the same millisecond never share their cart row.
std::int64_t newAuthId();
QVariantMap registerUser(SqliteConnection &db, const RegisterRequest::Info &request);
QString getPaymentMode(SqliteConnection &db, const QString &shopId);
QVariantMap getusershoppinginfo(SqliteConnection &db, const QString &shopId, const QString &userId);
CreditNote getusersCreditNote(SqliteConnection &db, const QString &userId, const QString &shopId);
CustomerSearchResponse searchCustomer(SqliteConnection &db, const CustomerSearchPkj::Info &info);
int update_user_table(SqliteConnection &db, const QString &userId, const QString &name,
                      const QString &address);
}
