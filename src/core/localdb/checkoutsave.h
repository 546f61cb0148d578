#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

class SqliteConnection;
struct Creditdata;
struct LoginResponse;

/// The save of a verified local order: invoice number, final status, stock, customer totals
/// and credit row (a return bill without a credit action leaves the credit row as it is).
/// Runs on the database worker; checkout_update holds one transaction, so a
/// save is all done or not at all.
namespace CheckoutSave {
/// 1 when saved; 0 when the map lacks `authId`, `order_id`, `state` or `shop_id`, the order
/// is unknown or no longer in "Register", or (a sale) the customer's open credit is no longer
/// the one its `pastCredit` settles (none without one). Throws (nothing written) when `total` is not a
/// number or `shop_id` not a text, and on any database failure.
int checkout_update(SqliteConnection &db, nlohmann::ordered_json &map, const LoginResponse &shop);
/// "yyyyMM" of the local month the order is dated in (its time, set at its Verify; today
/// when it has none), then the count of the shop's orders that hold a number, with `orderId`
/// (the order being saved), plus one, padded to three digits; never below a number the shop
/// has given in that month, and moved on past any number given, so that no two orders of a
/// shop share one. A verified order that was never saved (verified again after one more
/// item, or left when the customer went) takes no number.
QString invoiceId(SqliteConnection &db, const QString &shopId, const QString &orderId);
bool cart_update(SqliteConnection &db, const QString &orderId, const LoginResponse &shop);
bool order_update(SqliteConnection &db, const nlohmann::ordered_json &map, const QString &invoice);
/// Moves the stock of the order's lines: returns add, sales take away, each one update.
bool quantity_update(SqliteConnection &db, const nlohmann::ordered_json &map);
void booking_update(SqliteConnection &db, const nlohmann::ordered_json &map);
void setlendingnotes(SqliteConnection &db, const QString &userId, const QString &shopId,
                     const std::optional<Creditdata> &credit, const QString &orderId,
                     const QString &empId);
}
