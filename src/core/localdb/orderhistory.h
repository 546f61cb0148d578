#pragma once

#include "localdb/sqliteconnection.h"

#include <QString>

#include <functional>
#include <optional>

struct LoginResponse;
struct OrderHistoryResponse;
struct ShopInfo;
struct User;
namespace OrderHistoryModel { struct History; }

/// Pages of the shop's finished bills (purchased, returned, cancelled), newest first, built
/// from the stored checkout request and update of each order. Runs on the database worker.
namespace OrderHistory {
/// Bills per page.
inline constexpr int pageSize = 20;

/// The search keys of the order search and the column each one matches exactly.
inline const QString invoiceKey = QStringLiteral("Invoice No.");
inline const QString orderIdKey = QStringLiteral("Order Id");
inline const QString mobileKey = QStringLiteral("Mobile No.");

/// Page `page` (1 is the newest 20). Throws DbError or the JSON reader's error when a row
/// cannot be read; no partial page is answered.
OrderHistoryResponse page(SqliteConnection &db, const LoginResponse &shop, int page);
/// The same page limited to the bills whose invoice number, order id or customer mobile
/// (by `field`; any other field means the mobile) equals `text`.
/// One bill in the history's record form from its stored checkout request (`raw`, with its
/// GST split under "gstDetail") and update (`updateRaw`): quantities and prices as sold, a
/// missing credit or cleared amount as "0", no GST part for a bill stored without a split.
/// `time` is taken as shown; `customer` finds the customer of the request's mobile.
OrderHistoryModel::History billFrom(const ShopInfo &shop, const QString &raw,
                                    const QString &updateRaw, const QString &invoice,
                                    const QString &time,
                                    const std::function<User(const std::optional<QString> &)> &customer);
OrderHistoryResponse search(SqliteConnection &db, const LoginResponse &shop, int page,
                            const QString &text, const QString &field);
}
