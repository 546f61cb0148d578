/*
 * Builds the two bodies of a sale and records the last bill. The cart rows become a checkout
 * request; the reply to it, together with the payment figures, becomes the ordered JSON map that
 * closes the bill and then the last-bill preferences. settledCreditNote() alone decides whether an
 * old credit belongs to the bill, and the credit recheck asks it too, so both agree. The functions
 * keep no state of their own: everything comes in through the arguments.
 */
#include "checkout/checkoutbuilders.h"

#include "cartstore/producttable.h"
#include "common/comman.h"
#include "common/errors.h"
#include "common/preferences.h"

#include <nlohmann/json.hpp>

#include <cmath>

using nlohmann::ordered_json;

namespace {

// The JSON library expects its strings in UTF-8, which is what toStdString() gives.
std::string utf8(const QString &text) { return text.toStdString(); }

// An absent value becomes JSON null, so its key still appears in the map; an empty text stays an
// empty string.
ordered_json optionalText(const std::optional<QString> &text)
{
    return text ? ordered_json(utf8(*text)) : ordered_json();
}

} // namespace

// The result points into the reply, so it is valid only while that reply lives and its records are
// unchanged. Records after the first are not looked at.
const CheckoutWithregisterModel::Records *Checkout::settledCreditNote(const CheckoutResponse &reply,
                                                                      int cartNo)
{
    if (cartNo == returnCart || !reply.creditNote || !reply.creditNote->records
        || reply.creditNote->records->empty())
        return nullptr;
    return &reply.creditNote->records->front();
}

RegisterRequest::Info Checkout::buildCheckoutRequest(const std::vector<ProductTableData> &rows,
                                                     int cartNo, const QString &mobile,
                                                     const LoginResponse &session,
                                                     const QDateTime &now)
{
    const bool isReturn = cartNo == returnCart;
    const QString action = isReturn ? QStringLiteral("returned") : QStringLiteral("purchased");
    // Formatted once, so all lines of the request carry the same time.
    const QString timestamp = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // A missing staff id goes out as empty text here, whereas the checkout update sends the number
    // 1 instead.
    const QString empId = session.staffId.value_or(QString());

    std::vector<Product> lines;
    double totalAmount = 0;
    for (const ProductTableData &row : rows) {
        Product p;
        p.MeasureUnit = row.measureUnit;
        p.barcode_id = row.barcode;
        p.categoryId = row.categoryId;
        p.discount = Comman::numberText(row.discount);
        p.isMeasurable = row.openStock;
        p.pid = row.catelogId;
        p.price = Comman::numberText(row.price);
        p.processed_type = QStringLiteral("POS");
        p.productName = row.productName;
        // A row with needQuantity 0.5 and count 3 gives quantity 1.5; at a selling price of 40 it
        // adds 60 to the total below. The total is summed from the raw numbers, not from the price
        // texts.
        p.quantity = row.needQuantity * double(row.count);
        p.rouge = row.rouge;
        p.selling_price = Comman::numberText(row.sellingPrice);
        p.shop_id = row.shopId;
        p.transection_type = isReturn ? QStringLiteral("return") : QStringLiteral("sell");
        p.isReturn = isReturn ? QStringLiteral("Y") : QStringLiteral("N");
        p.weight = row.weight;
        p.purchase_price = row.purchasePrice;
        p.gst_percentage = Comman::parseDouble(row.gstPercent);
        p.action = action;
        p.empId = empId;
        // A discount of zero or below counts as none.
        p.isDiscount = row.discount > 0 ? QStringLiteral("Y") : QStringLiteral("N");
        p.productCatelogId = row.catelogId;
        p.state = QStringLiteral("checkout");
        p.timestamp = timestamp;
        lines.push_back(std::move(p));
        totalAmount += row.sellingPrice * row.needQuantity * double(row.count);
    }

    RegisterRequest::Info info;
    info.action = action;
    info.clintType = QStringLiteral("androidPos");
    info.empId = empId;
    info.mobile = mobile;
    // An empty cart sends a list with no lines, not an absent one.
    info.product = std::move(lines);
    info.shop_id = session.shopId;
    info.totalAmount = totalAmount;
    info.updated_user = QStringLiteral("Y");
    info.authId = 0;
    info.auth_id = 0;
    info.discountPercentage = 0;
    info.s_tax = 0;
    info.userId = 0;
    // These fields are present but empty, which differs from leaving the optionals unset. The loop
    // goes through pointers because a list of copies would leave info unchanged.
    for (std::optional<QString> *empty : {&info.cartId, &info.customerName, &info.gst_exclusive,
                                          &info.pt, &info.state, &info.tAmout, &info.timestamp})
        *empty = QString();
    return info;
}

ordered_json Checkout::buildCheckoutUpdate(const CheckoutResponse &reply, const BillFigures &bill,
                                           const LoginResponse &session, int cartNo)
{
    // Runs before the map is started. The text "null" is turned away like an empty id, and authId
    // must be present because it is dereferenced below.
    if (reply.userId.isEmpty() || reply.userId == QLatin1String("null") || !reply.authId)
        throw PosError(QStringLiteral("The checkout reply carries no customer or authorisation"));
    // The amounts are copied into the map as typed text, so this is the one place here where an
    // unreadable one is stopped.
    if (!PaymentMath::paidAmount(bill.payments))
        throw PosError(QStringLiteral("A payment amount is not a number"));

    // ordered_json keeps keys in the order they are first assigned, so moving a statement below
    // changes the body that is sent.
    ordered_json map = ordered_json::object();
    map["cashback_deduct"] = reply.applied_cashback;
    map["super_cashback_deduct"] = reply.applied_super_cashback;
    map["spllit_cashback_deduct"] = reply.Applied_spllitCashBAck;
    map["clintType"] = "andoidPos";
    if (const auto *settled = settledCreditNote(reply, cartNo)) {
        const auto &first = *settled;
        map["pastCredit"] = ordered_json{{"pastAmount", first.creditAmount},
                                         {"pastFlag", optionalText(first.creditFlag)},
                                         {"orderId", optionalText(first.orderId)}};
        // Flag "P" with 50 gives past_pending 50 and past_credit 0. Any other flag, a missing one
        // included, puts the amount in past_credit.
        if (first.creditFlag == QStringLiteral("P")) {
            map["past_pending"] = first.creditAmount;
            map["past_credit"] = 0;
        } else {
            map["past_credit"] = first.creditAmount;
            map["past_pending"] = 0;
        }
        map["past_orderId"] = optionalText(first.orderId);
    }
    if (!bill.creditAction.isEmpty()) {
        // The sign is dropped because the action carries the direction: "P" with -20 gives amount
        // 20 and pending_value 20. Any action other than "CR" takes the pending branch.
        const double amount = std::fabs(bill.creditValue);
        map["creditdata"] = ordered_json{{"action", utf8(bill.creditAction)}, {"amount", amount}};
        if (bill.creditAction == QLatin1String("CR")) {
            map["credit_value"] = amount;
            map["pending_value"] = 0;
        } else {
            map["pending_value"] = amount;
            map["credit_value"] = 0;
        }
    }
    map["instant_discount"] = bill.instantDiscount;
    // A staff id goes out as text, the fallback as a number.
    if (session.staffId && !session.staffId->isEmpty())
        map["empId"] = utf8(*session.staffId);
    else
        map["empId"] = 1;
    map["loyaltyAmountUsed"] = reply.loyaltyAmountUsed;
    map["usedLoyaltyNoteId"] = utf8(reply.loyaltyNoteId);
    map["order_id"] = optionalText(reply.orderId);
    map["payment"] = "self";
    map["shop_id"] = utf8(session.shopId);
    map["state"] = cartNo == returnCart ? "returned" : "purchased";
    map["type"] = "POS";
    map["payment_type"] = "POS_PAY";
    ordered_json payModes = ordered_json::object();
    // The mode is the key, so a mode that occurs twice keeps only its last amount.
    for (const auto &[mode, amount] : bill.payments)
        payModes[utf8(mode)] = utf8(amount);
    map["pay-modes"] = std::move(payModes);
    // The id goes out as a number: "17" becomes 17, and text that does not parse becomes 0.
    const auto userId = Comman::tryParseDouble(reply.userId);
    if (userId)
        map["userId"] = *userId;
    else
        map["userId"] = 0;
    map["authId"] = utf8(*reply.authId);
    map["auth_id"] = utf8(*reply.authId);
    map["total"] = bill.grandTotal;
    map["subtotal"] = bill.subtotal;
    map["ingredient"] = optionalText(session.ingredient);
    map["RoundoffAmount"] = utf8(bill.roundOff);
    return map;
}

void Checkout::storeLastBill(Preferences &store, const CheckoutResponse &reply,
                             const BillFigures &bill)
{
    const QString subtotal = Comman::numberText(bill.subtotal);
    store.setString(QString(), QString::fromUtf8(Json::toText(reply)));
    store.setString(QStringLiteral("sub"), subtotal);
    store.setString(QStringLiteral("id"), Comman::numberText(bill.instantDiscount));
    store.setString(QStringLiteral("total"), subtotal);
    // Unreadable payments are stored as 0. After save() this cannot happen, since
    // buildCheckoutUpdate() has already rejected them.
    store.setString(QStringLiteral("asdf"),
                    Comman::numberText(PaymentMath::paidAmount(bill.payments).value_or(0)));
    // Stored without its sign; the action written next tells credit from extras.
    store.setString(QStringLiteral("wer"), Comman::numberText(std::fabs(bill.creditValue)));
    store.setString(QStringLiteral("werD"), bill.creditAction);
}
