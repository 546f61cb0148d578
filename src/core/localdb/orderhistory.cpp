/*
 * Rebuilds finished bills from the two JSON texts stored with each order, the checkout request and
 * its later update. page and search both go through pageOf, which selects one page of rows and
 * hands each to bill, and bill passes the row's texts to billFrom. billFrom takes the product
 * lines, the mobile and the GST split from the request, and the discounts, credits and payment
 * modes from the update. It reaches the customer through a callback, so it needs no database
 * itself. An exception from one row ends the whole page.
 */
#include "localdb/orderhistory.h"

#include "common/comman.h"
#include "json/codec.h"
#include "localdb/localvalues.h"
#include "records/checkout.h"
#include "records/orders.h"
#include "records/session.h"
#include "reports/reportperiod.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace {

using nlohmann::ordered_json;

// The statuses pageOf binds into its filter; an order in another status is left out of pages and
// searches alike.
const QString purchased = QStringLiteral("purchased");
const QString returned = QStringLiteral("returned");
const QString cancelled = QStringLiteral("cancel");

Json::Value value(ordered_json json) { return Json::Value(json); }
Json::Value value(const QString &text) { return Json::Value(ordered_json(text.toStdString())); }

// Keys whose record rule gives "0" for a missing value keep that rule here: a bill saved
// without credit must not print "null" as its old credit.
QString textOrZero(const Json::Value &v) { return v.isNull() ? QStringLiteral("0") : v.toText(); }

// NULL is caught before dbValueText, which would turn it into the text "null" and make an absent
// value look like a real one.
std::optional<QString> columnText(const DbRow &row, QStringView column)
{
    const QVariant v = row.value(column);
    return v.isNull() ? std::nullopt : std::optional<QString>(dbValueText(v));
}

ShopInfo shopInfo(const LoginResponse &shop)
{
    ShopInfo info;
    info.shopId = shop.shopId;
    info.name = shop.name;
    info.email = shop.email;
    info.gstNo = shop.gstNo;
    info.address = shop.address;
    return info;
}

// Maps one stored line to the history's form. The line's barcode_id fills both barcode fields and
// productName both name fields. A missing quantity, or a selling_price that does not read as a
// number, throws instead of showing a made-up figure.
OrderHistoryModel::Products productLine(const Product &line)
{
    OrderHistoryModel::Products p;
    p.barcode_id = line.barcode_id;
    p.barcode = line.barcode_id;
    p.productId = line.pid;
    p.name = line.productName;
    p.product_title = line.productName;
    if (line.price)
        p.price = value(*line.price);
    p.original_price = value(ordered_json(line.purchase_price));
    if (line.discount)
        p.discount = value(*line.discount);
    p.isMeasurable = line.isMeasurable;
    p.MeasureUnit = line.MeasureUnit;
    p.weight = line.weight;
    p.shopId = line.shop_id;
    // A return's lines say so: its documents read as a return, not as a sale.
    p.isReturn = line.isReturn;
    if (!line.quantity)
        throw DbError(QStringLiteral("Stored bill line without a quantity"));
    // Weighed and loose goods sell in fractions; the stored amounts are kept as sold.
    p.quantity = value(ordered_json(*line.quantity));
    p.selling_price = value(ordered_json(LocalValues::number(line.selling_price, "selling_price")));
    p.IsActive = QStringLiteral("Y");
    p.description = QString();
    p.productType = QString();
    return p;
}

// With no matching row the answer is a User with nothing set, not an error, so a bill whose
// customer is not in the table can still be built.
User customer(SqliteConnection &db, const std::optional<QString> &mobile)
{
    User user;
    const std::optional<DbRow> row = db.selectFirst(
        "SELECT userId, name, address, mobile FROM user WHERE mobile = ? LIMIT 1",
        {mobile.value_or(QString()).trimmed()});
    if (!row)
        return user;
    user.userId = columnText(*row, u"userId");
    // A customer created at the counter has no name or address yet: absent, not "null".
    user.name = columnText(*row, u"name");
    user.address = columnText(*row, u"address");
    user.mobile = columnText(*row, u"mobile");
    return user;
}

std::optional<GSTOdrerHistoryDetails> gstSplit(const ordered_json &object)
{
    const auto it = object.find("gstDetail");
    // Shops that bill without GST store an empty split: the bill has no GST part.
    if (it == object.end() || !it->is_object() || it->empty())
        return std::nullopt;
    const auto detail = Json::read<CheckoutWithregisterModel::GstDetail>(*it);
    // A split that holds neither part counts as none, just like an empty object.
    if (!detail.inclusive && !detail.notInclusive)
        return std::nullopt;
    return GSTOdrerHistoryDetails{detail.notInclusive, detail.inclusive};
}

// The five modes of the record, each as the update's "pay-modes" map holds it (null when the
// bill was not paid that way).
PaymentModes paymentModes(const Json::Value &payModes)
{
    PaymentModes modes;
    const ordered_json &map = payModes.json();
    if (!map.is_object())
        return modes;
    // The map's keys are matched exactly, including the space in "Google Pay" that the field name
    // lacks; a key that is not there gives a null value.
    const auto amount = [&map](const char *mode) {
        const auto it = map.find(mode);
        return it == map.end() ? Json::Value() : Json::Value(*it);
    };
    modes.Paytm = amount("Paytm");
    modes.GooglePay = amount("Google Pay");
    modes.PhonePe = amount("PhonePe");
    modes.Cash = amount("Cash");
    modes.Card = amount("Card");
    return modes;
}

} // namespace

OrderHistoryModel::History OrderHistory::billFrom(
    const ShopInfo &shop, const QString &raw, const QString &updateRaw, const QString &invoice,
    const QString &time, const std::function<User(const std::optional<QString> &)> &customer)
{
    // One parse of the stored request serves its record and its GST split.
    const ordered_json rawObject = Json::detail::parseObject(raw.toUtf8());
    const auto request = Json::read<RegisterRequest::Info>(rawObject);
    const auto update = Json::fromText<CheckoutUpdateModel::Info>(updateRaw.toUtf8());
    if (!request.product)
        throw DbError(QStringLiteral("Stored bill without products"));

    OrderHistoryModel::History history;
    history.shop_info = shop;
    // Created before the loop, so a request with an empty product list gives a present, empty list
    // rather than an unset one.
    history.products.emplace();
    for (const Product &line : *request.product)
        history.products->push_back(productLine(line));
    history.user = customer(request.mobile);

    OrderHistoryModel::Order order;
    order.type = value(QStringLiteral("POS"));
    if (update.order_id)
        order.id = value(*update.order_id);
    // price and payment both show the request's total, while total below is taken from the update.
    // Without a total in the request both keep their defaults.
    if (request.totalAmount) {
        order.price = value(ordered_json(*request.totalAmount));
        order.payment = order.price;
    }
    order.tax = value(ordered_json(0));
    order.discount = update.discount ? Comman::numberText(*update.discount) : QStringLiteral("0");
    order.instantDiscount = Comman::numberText(update.instant_discount);
    order.total = update.total;
    order.gst = gstSplit(rawObject);
    // Filled just for a split with a not-inclusive part; a bill with inclusive GST alone leaves it
    // unset.
    if (order.gst && order.gst->notInclusive)
        order.gst_exclusive = value(ordered_json(order.gst->notInclusive->NotInclusiveGst));
    order.invoice = value(invoice);
    order.time = value(time);
    order.RoundoffAmount = update.RoundoffAmount;
    order.credit = textOrZero(update.credit_value);
    order.credit_clear = textOrZero(update.past_credit);
    order.pending_clear = textOrZero(update.past_pending);
    order.pending = textOrZero(update.pending_value);
    if (update.past_orderId)
        order.past_orderID = value(*update.past_orderId);
    // Three outcomes: a past amount of 50 is shown as 50, a negative or NaN one as 0, and exactly
    // 0 or no pastCredit at all leaves pendingUsed unset.
    const double used = update.pastCredit ? update.pastCredit->pastAmount : 0.0;
    if (used > 0)
        order.pendingUsed = value(ordered_json(used));
    else if (used != 0 || std::isnan(used))
        order.pendingUsed = value(ordered_json(0));
    history.order = std::move(order);
    history.paymentModes = paymentModes(update.payModes);
    return history;
}

namespace {

// The stored time is converted to local text here, because billFrom shows its time as given. The
// lambda may hold db by reference since billFrom calls it before returning and does not keep it.
OrderHistoryModel::History bill(SqliteConnection &db, const LoginResponse &shop, const DbRow &row)
{
    return OrderHistory::billFrom(shopInfo(shop), row.text(u"raw"), row.text(u"update_raw"),
                                  row.text(u"invId"), ReportPeriod::localTextFromStored(row.text(u"time")),
                                  [&db](const std::optional<QString> &mobile) { return customer(db, mobile); });
}

// `extra` is pasted into the SQL as it stands, so it must be fixed text that starts with " AND"
// and has one ? for each value in extraParams.
OrderHistoryResponse pageOf(SqliteConnection &db, const LoginResponse &shop, int page,
                            const char *extra, const QVariantList &extraParams)
{
    // Sort and skip on the index's small keys, then read only the page's rows whole.
    std::string sql =
        "SELECT invId, mobile, raw, update_raw, time FROM orders WHERE rowid IN ("
        "SELECT rowid FROM orders WHERE shopId = ? AND status IN (?, ?, ?)";
    // The extra condition has to land inside the subquery, before its LIMIT, so that paging counts
    // matching bills only. The outer query sorts again because IN does not carry the subquery's
    // order over.
    sql += extra;
    // rowid breaks ties of one second, so that no bill falls between two pages.
    sql += " ORDER BY time DESC, rowid DESC LIMIT ? OFFSET ?) ORDER BY time DESC, rowid DESC";
    // Values bind by position: shop, the three statuses, the extra values, then limit and offset.
    // This order must follow the question marks in the SQL.
    QVariantList params{shop.shopId, purchased, returned, cancelled};
    params += extraParams;
    // Page 1 skips 0 rows and page 3 skips 40; page 0 is read as page 1. Widening to qint64 before
    // the multiplication keeps a very large page number from overflowing int.
    params << OrderHistory::pageSize << qint64(std::max(0, page - 1)) * OrderHistory::pageSize;

    OrderHistoryResponse response;
    response.history.emplace();
    for (const DbRow &row : db.select(sql, params))
        response.history->push_back(bill(db, shop, row));
    response.orderDate = QStringLiteral("sdf");
    return response;
}

} // namespace

OrderHistoryResponse OrderHistory::page(SqliteConnection &db, const LoginResponse &shop, int page)
{
    return pageOf(db, shop, page, "", {});
}

// The field just picks one of three fixed conditions, and the text is bound as its single value,
// so it is compared whole: part of an invoice number finds nothing.
OrderHistoryResponse OrderHistory::search(SqliteConnection &db, const LoginResponse &shop, int page,
                                          const QString &text, const QString &field)
{
    const char *extra = field == invoiceKey   ? " AND invId = ?"
                        : field == orderIdKey ? " AND ordersId = ?"
                                              : " AND mobile = ?";
    return pageOf(db, shop, page, extra, {text});
}
