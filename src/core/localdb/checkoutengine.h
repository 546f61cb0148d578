#pragma once

#include "localdb/sqliteconnection.h"
#include "records/checkout.h"

#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <optional>
#include <vector>

struct LoginResponse;

/// A local checkout's answer and the lines as it priced and stored them: each with the rate
/// and HSN code of its product at the moment of pricing.
struct PricedCheckout
{
    CheckoutResponse response;
    std::vector<Product> lines;
};

/// The local checkout: prices a cart's lines as the back end would, books the order in
/// "Register" with its cart, relation and action rows, and answers the checkout response.
/// Runs on the database worker; the caller holds the transaction.
namespace CheckoutEngine {
/// Whether a line is sold by weight: "isMeasurable" "Y" and a measure unit other than "NA".
bool isMeasured(const Product &line);
/// The amount of a line at a unit price: price ÷ weight × quantity for a line sold by weight,
/// price × quantity otherwise. Throws DbError for a line without quantity, a weight that is
/// not a number or a measured line of weight 0. The reports value stored lines with it too.
double lineAmount(double unitPrice, const Product &line);
/// Leaves in `request` what was stored: the request after pricing.
CheckoutResponse checkoutRegister(SqliteConnection &db, RegisterRequest::Info &request,
                                  const LoginResponse &shop);
/// Refuses, with DbError naming the line, a line whose product id holds no product, or a product
/// of another code (for a line without a code: another name), as when the shop's data was
/// replaced under the cart or a panel: it would be booked at the prices and tax the cart sent,
/// on the stock of whatever product the id names now.
void refuseLinesWithoutProduct(SqliteConnection &db, const std::vector<Product> &lines);
/// The pricing and booking pass (the response before customer fields and credit note).
CheckoutResponse activities(SqliteConnection &db, RegisterRequest::Info &request,
                            std::int64_t userId, std::int64_t authId, const LoginResponse &shop);
/// The selling-price total of the lines.
double calculatediscountPercentage(const std::vector<Product> &lines);
/// "Sno", "Shopid", "Gstshow", "Gstinproductdisplay", "Isinclusiveproduct" of the shop's
/// first `gst_detail` row ("Y" for the flags when it has none) and "Gstpercent".
QVariantMap shop_gst_details(SqliteConnection &db, const QString &shopId, const QString &shopGst);
/// `sellingPrice`, `cess`, `gstPercent`, `purchaseprice`, `hsn` of the shop's product.
std::optional<DbRow> SearchingProductByproductCatelogId(SqliteConnection &db, const QString &pid,
                                                        const QString &shopId);
/// Gives every line its product's purchase price (looked up by the line's own shop).
void calculate_cess(SqliteConnection &db, std::vector<Product> &lines);
/// Cart row, relation row and one action row per line; answers the order id.
QString booking_insert(SqliteConnection &db, RegisterRequest::Info &request, const QString &authId,
                       const QString &userId, const LoginResponse &shop);
/// The cart number for the checkout key (existing row or a new one); throws when it cannot
/// be written, so no order is ever booked without its cart number.
QString cart_insert(SqliteConnection &db, const QString &authId, const QString &shopId);
void user_shop_relation_insert(SqliteConnection &db, const QString &userId, const QString &shopId);
void productUseraction_insert(SqliteConnection &db, const Product &line, const QString &authId,
                              const QString &action);
void order_insert(SqliteConnection &db, RegisterRequest::Info &request, const QString &orderId,
                  const CheckoutWithregisterModel::GstDetail &split);
/// The order id prefix of the session's shop: zoneId "_" shopCode "_".
QString orderIdPrefix(const LoginResponse &shop);
}
