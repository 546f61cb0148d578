#pragma once

#include "common/apppaths.h"
#include "localdb/sqliteconnection.h"
#include "records/checkout.h"

#include <QFile>

#include <nlohmann/json.hpp>

/// A cart line as the counter builds it for the checkout request: with the code and name of
/// the product `pid` of the shop file, as the counter copies them from it (the code with the
/// blanks a scan may leave around it). A product the shop file does not hold gets a made-up
/// code and name, for the tests of such a line.
inline Product counterLine(qint64 pid, double mrp, double sp, double quantity, bool returnCart = false)
{
    Product line;
    line.MeasureUnit = QStringLiteral("NA");
    line.barcode_id = QStringLiteral(" 890%1 ").arg(pid);
    line.productName = QStringLiteral("Item %1").arg(pid);
    if (QFile::exists(AppPaths::shopFile())) {
        const auto shop = SqliteConnection::openReadOnly(AppPaths::shopFile());
        if (const auto product = shop->selectFirst("SELECT productName, barcode FROM product WHERE productCatelogId = ?",
                                                   {QString::number(pid)})) {
            line.barcode_id = u' ' + product->text(u"barcode") + u' ';
            line.productName = product->text(u"productName");
        }
    }
    line.categoryId = QStringLiteral("1");
    line.discount = QStringLiteral("0");
    line.isMeasurable = QStringLiteral("N");
    line.pid = QString::number(pid);
    line.price = QString::number(mrp);
    line.processed_type = QStringLiteral("POS");
    line.quantity = quantity;
    line.rouge = QStringLiteral("N");
    line.selling_price = QString::number(sp);
    line.shop_id = QStringLiteral("12");
    line.transection_type = returnCart ? QStringLiteral("return") : QStringLiteral("sell");
    line.isReturn = returnCart ? QStringLiteral("Y") : QStringLiteral("N");
    line.weight = QStringLiteral("1");
    line.action = returnCart ? QStringLiteral("returned") : QStringLiteral("purchased");
    line.empId = QStringLiteral("3");
    line.isDiscount = QStringLiteral("N");
    line.productCatelogId = line.pid.value();
    line.state = QStringLiteral("checkout");
    line.timestamp = QStringLiteral("2026-06-01 10:00:00");
    return line;
}

/// The checkout request of a cart, as the counter sends it at Verify.
inline RegisterRequest::Info counterRequest(const QString &mobile, std::vector<Product> lines,
                                            bool returnCart = false, const QString &empId = QStringLiteral("3"))
{
    RegisterRequest::Info request;
    request.action = returnCart ? QStringLiteral("returned") : QStringLiteral("purchased");
    request.clintType = QStringLiteral("androidPos");
    request.empId = empId;
    request.mobile = mobile;
    double total = 0;
    for (const Product &line : lines)
        total += line.selling_price->toDouble() * *line.quantity;
    request.product = std::move(lines);
    request.shop_id = QStringLiteral("12");
    request.totalAmount = total;
    request.updated_user = QStringLiteral("Y");
    request.authId = 0;
    request.auth_id = 0;
    request.cartId = request.customerName = request.gst_exclusive = request.pt = request.state =
        request.tAmout = request.timestamp = QString();
    request.discountPercentage = 0;
    request.s_tax = 0;
    request.userId = 0;
    return request;
}

/// The payment panel's update map for a verified checkout.
inline nlohmann::ordered_json panelUpdate(const CheckoutResponse &checkout,
                                          const QString &state = QStringLiteral("purchased"),
                                          const char *creditAction = nullptr, double creditAmount = 0)
{
    nlohmann::ordered_json map;
    map["cashback_deduct"] = 0.0;
    map["super_cashback_deduct"] = 0.0;
    map["spllit_cashback_deduct"] = 0.0;
    map["clintType"] = "andoidPos";
    // The panel settles the old credit the Verify offered, on a sale.
    if (state != u"returned" && checkout.creditNote && checkout.creditNote->records
        && !checkout.creditNote->records->empty()) {
        const auto &old = checkout.creditNote->records->front();
        map["pastCredit"] = {{"pastAmount", old.creditAmount},
                             {"pastFlag", old.creditFlag.value_or(QString()).toStdString()},
                             {"orderId", old.orderId.value_or(QString()).toStdString()}};
        map["past_orderId"] = old.orderId.value_or(QString()).toStdString();
    }
    if (creditAction) {
        map["creditdata"] = {{"action", creditAction}, {"amount", creditAmount}};
        map["credit_value"] = creditAmount;
        map["pending_value"] = 0;
    }
    map["instant_discount"] = 0.0;
    map["empId"] = "3";
    map["loyaltyAmountUsed"] = nullptr;
    map["usedLoyaltyNoteId"] = nullptr;
    map["order_id"] = checkout.orderId->toStdString();
    map["payment"] = "self";
    map["shop_id"] = "12";
    map["state"] = state.toStdString();
    map["type"] = "POS";
    map["payment_type"] = "POS_PAY";
    map["pay-modes"] = {{"Cash", "100.0"}};
    map["userId"] = checkout.userId.toDouble();
    map["authId"] = checkout.authId->toStdString();
    map["auth_id"] = checkout.authId->toStdString();
    map["total"] = checkout.total;
    map["subtotal"] = checkout.total;
    map["ingredient"] = nullptr;
    map["RoundoffAmount"] = "0";
    map["invoiceId"] = "0";
    return map;
}
