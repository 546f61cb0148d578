/*
 * Builds a complete three-product bill in memory, with shop, customer, totals and tax split, for
 * the order tests to read, print or alter. One helper fills a product line, and the bill joins
 * three such lines to an order whose totals and tax rows are written in by hand, not worked out. A
 * change to a product line therefore needs the order's figures changed along with it.
 */
#pragma once

#include "records/orders.h"

#include <nlohmann/json.hpp>

#include <cstring>

namespace OrderFixtures {
using nlohmann::ordered_json;

inline Json::Value v(ordered_json json) { return Json::Value(json); }

// The MRP goes in as JSON text while quantity and selling price go in as JSON numbers, so a bill
// carries both forms.
inline OrderHistoryModel::Products line(const char *name, double quantity, const char *mrp,
                                        double sp, const char *weight, bool measured,
                                        const char *unit)
{
    OrderHistoryModel::Products p;
    p.name = p.product_title = QString::fromLatin1(name);
    // The barcode ends in the length of the name: Tea gets 8901000000013. Names of equal length
    // share a barcode.
    p.barcode = p.barcode_id = QStringLiteral("890100000001") + QString::number(std::strlen(name));
    p.quantity = v(quantity);
    p.price = v(mrp);
    p.selling_price = v(sp);
    p.weight = QString::fromLatin1(weight);
    p.isMeasurable = measured ? QStringLiteral("Y") : QStringLiteral("N");
    p.MeasureUnit = QString::fromLatin1(unit);
    p.IsActive = QStringLiteral("Y");
    return p;
}

/// The bill of the shop's first day: 2 × 52.5 at 5 %, 500 g at 105 per 250 g at 5 %,
/// 0.75 kg at 120 per kg at 12 %, paid 405 in cash.
inline OrderHistoryModel::History firstBill()
{
    OrderHistoryModel::History bill;
    ShopInfo shop;
    shop.shopId = QStringLiteral("12");
    shop.name = QStringLiteral("Corner Store");
    shop.address = QStringLiteral("4 Station Road");
    shop.gstNo = QStringLiteral("27AAAAA0000A1Z5");
    bill.shop_info = shop;
    bill.products = std::vector<OrderHistoryModel::Products>{
        line("Tea", 2.0, "55.0", 52.5, "1", false, "U"),
        line("Toor Dal", 500.0, "110.0", 105.0, "250", true, "GM"),
        line("Rice", 0.75, "130.0", 120.0, "1", true, "K")};
    User user;
    user.userId = QStringLiteral("1");
    user.mobile = QStringLiteral("9876543210");
    bill.user = user;
    OrderHistoryModel::Order order;
    order.id = v("7_12_1");
    order.type = v("POS");
    order.price = v(405.0);
    order.payment = v(405.0);
    order.tax = v(0);
    order.total = 405;
    order.time = v("2026-12-14 00:30:00");
    order.invoice = v("202612002");
    CheckoutWithregisterModel::Inclusive inclusive;
    inclusive.totalAmountWithInclusiveGst = 405;
    // The columns are amount with tax, rate, tax, amount without tax: 90 at 12 % gives 90 / 1.12 =
    // 80.36 and 9.64 of tax. The first column adds up to the 405 set above.
    inclusive.gstInPercentages = std::vector<CheckoutWithregisterModel::GstInPercentages>{
        {105, 5, 5, 100}, {210, 5, 10, 200}, {90, 12, 9.64, 80.36}};
    CheckoutWithregisterModel::NotInclusive exclusive;
    order.gst = GSTOdrerHistoryDetails{exclusive, inclusive};
    order.gst_exclusive = v(0.0);
    bill.order = order;
    return bill;
}
}
