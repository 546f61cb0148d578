#include "checkoutsave.h"

#include "checkout/creditrecheck.h"

#include "common/comman.h"
#include "json/codec.h"
#include "localdb/checkoutengine.h"
#include "localdb/customers.h"
#include "localdb/localvalues.h"
#include "localdb/sqliteconnection.h"
#include "localdb/stock.h"
#include "records/checkout.h"
#include "records/session.h"
#include "reports/reportperiod.h"

#include <QDate>

#include <algorithm>
#include <cmath>

namespace {
using ordered_json = nlohmann::ordered_json;

bool hasValue(const ordered_json &map, const char *key)
{
    const auto found = map.find(key);
    return found != map.end() && !found->is_null();
}

QString textOf(const ordered_json &map, const char *key)
{
    const auto found = map.find(key);
    return found == map.end() ? QStringLiteral("null") : Json::detail::textForm(*found);
}

// The user id of the map as the text of its whole part ("0" when it is not a number).
QString wholeUserId(const ordered_json &map)
{
    const std::optional<double> value = Comman::tryParseDouble(textOf(map, "userId"));
    if (!value || !std::isfinite(*value))
        return QStringLiteral("0");
    return Comman::wholePartText(*value);
}

// The customer's open credit is still the one the bill's Verify offered to settle (none when
// the bill carries no `pastCredit`). Another bill of the customer saved since may have settled
// it, or left a new one that this save would write over.
bool creditAsVerified(SqliteConnection &db, const ordered_json &map, const QString &shopId)
{
    std::optional<CheckoutWithregisterModel::Records> offered;
    if (const auto past = map.find("pastCredit"); past != map.end() && !past->is_null()) {
        const auto credit = Json::read<PastCredit>(*past);
        offered = CheckoutWithregisterModel::Records{credit.pastAmount, credit.pastFlag, credit.orderId};
    }
    return CreditRecheck::sameCredit(offered ? &*offered : nullptr,
                                     Customers::getusersCreditNote(db, wholeUserId(map), shopId));
}
}

int CheckoutSave::checkout_update(SqliteConnection &db, ordered_json &map, const LoginResponse &shop)
{
    if (!map.is_object())
        throw DbError(QStringLiteral("checkout update is not a map"));
    const auto total = map.find("total");
    if (total == map.end() || !total->is_number())
        throw DbError(QStringLiteral("checkout update: total is not a number"));
    const auto shopIdValue = map.find("shop_id");
    if (shopIdValue == map.end() || !shopIdValue->is_string())
        throw DbError(QStringLiteral("checkout update: shop_id is not a text"));
    for (const char *key : {"authId", "order_id", "state", "shop_id"}) {
        if (!hasValue(map, key))
            return 0;
    }
    const QString shopId = Json::detail::toQString(*shopIdValue);
    const QString orderId = textOf(map, "order_id");
    const QString state = textOf(map, "state");
    // A return is refunded in full and leaves what the customer owes or has paid extra as it
    // was: one that books part of its refund as credit or extras is not saved at all.
    const bool carriesCredit = hasValue(map, "creditdata");
    if (state == u"returned" && carriesCredit)
        return 0;

    SqliteTransaction transaction(db);
    // Only a verified order that has not been saved yet is saved, once.
    const QVariant status = db.scalar("SELECT status FROM orders WHERE ordersId = ?", {orderId});
    if (status.isNull() || dbValueText(status) != u"Register")
        return 0;
    // A debt is collected once: a bill whose old credit was settled or changed since its
    // Verify is not saved; verified again, it shows what the customer owes now. A return
    // leaves the credit row alone and needs no check.
    if (state != u"returned" && !creditAsVerified(db, map, shopId))
        return 0;
    const QString invoice = invoiceId(db, shopId, orderId);
    map["invoiceId"] = invoice.toStdString();
    map["isInvoice"] = state == u"purchased" ? "Y" : "N";
    map["tdr"] = 0;

    if (!cart_update(db, orderId, shop) || !order_update(db, map, invoice)
        || !quantity_update(db, map))
        return 0;
    booking_update(db, map);
    std::optional<Creditdata> credit;
    if (carriesCredit)
        credit = Json::read<Creditdata>(map["creditdata"]);
    // A return bill neither pays out nor settles what the customer owes or has paid extra:
    // the open credit stays for a later sale.
    if (state != u"returned")
        setlendingnotes(db, textOf(map, "userId"), shopId, credit, orderId, textOf(map, "empId"));
    transaction.commit();
    return 1;
}

QString CheckoutSave::invoiceId(SqliteConnection &db, const QString &shopId, const QString &orderId)
{
    // The number is drawn for the month the bill is dated in: the order's time, set at its
    // Verify, which the receipt prints and every report and return files the bill under. A
    // bill verified before a month's end and saved after it stays that month's, its number
    // in that month's series.
    QDate dated;
    if (const QVariant time = db.scalar("SELECT time FROM orders WHERE ordersId = ?", {orderId});
        !time.isNull())
        dated = ReportPeriod::localFromStored(dbValueText(time)).date();
    if (!dated.isValid())
        dated = QDate::currentDate();
    const QString month = dated.toString(QStringLiteral("yyyyMM"));
    // Only orders that were given a number count: each Verify books an order of its own, so
    // counting every row would skip one number for each bill verified again or left unsaved,
    // and the month's range of invoices would hold numbers that no bill carries.
    const qint64 count = db.scalar("SELECT COUNT(*) FROM orders WHERE shopId = ? "
                                   "AND (invId IS NOT NULL OR ordersId = ?)",
                                   {shopId, orderId})
                             .toLongLong();
    // A file numbered by every row before holds gaps: the month's numbers still only go up.
    const qint64 greatest = db.scalar("SELECT MAX(CAST(substr(invId, 7) AS INTEGER)) FROM orders "
                                      "WHERE shopId = ? AND invId >= ? AND invId < ?",
                                      {shopId, month, QString(month + u'~')})
                                .toLongLong();
    qint64 sequence = std::max(count == 0 ? 0 : count + 1, greatest + 1);
    for (;;) {
        const QString invoice = month + QString::number(sequence).rightJustified(3, u'0');
        if (db.scalar("SELECT 1 FROM orders WHERE invId = ? AND shopId = ? LIMIT 1",
                      {invoice, shopId})
                .isNull())
            return invoice;
        ++sequence;
    }
}

bool CheckoutSave::cart_update(SqliteConnection &db, const QString &orderId, const LoginResponse &shop)
{
    const QString cartNumber = QString(orderId).remove(CheckoutEngine::orderIdPrefix(shop));
    db.execute("UPDATE cart SET cartId = ? WHERE cartId = ?", {cartNumber, cartNumber});
    return true;
}

bool CheckoutSave::order_update(SqliteConnection &db, const ordered_json &map, const QString &invoice)
{
    db.execute("UPDATE orders SET invId = ?, status = ?, isProductProcess = ?, update_raw = ? "
               "WHERE ordersId = ?",
               {invoice, textOf(map, "state"), QStringLiteral("N"),
                QString::fromUtf8(Json::detail::dump(map)), textOf(map, "order_id")});
    return true;
}

bool CheckoutSave::quantity_update(SqliteConnection &db, const ordered_json &map)
{
    const QVariant raw = db.scalar("SELECT raw FROM orders WHERE ordersId = ?",
                                   {textOf(map, "order_id")});
    if (raw.isNull())
        return true;
    const auto request = Json::fromText<RegisterRequest::Info>(raw.toString().toUtf8());
    if (!request.product)
        return true;
    for (const Product &line : *request.product) {
        if (!line.quantity)
            throw DbError(QStringLiteral("stored order line without quantity"));
        // A line whose product row is gone has no stock to move.
        if (line.pid)
            Stock::changeProductQuantity(db, *line.pid,
                                         line.isReturn == u"Y" ? *line.quantity : -*line.quantity);
    }
    return true;
}

void CheckoutSave::booking_update(SqliteConnection &db, const ordered_json &map)
{
    db.execute("UPDATE user_shop_relation SET total_order = total_order + 1, "
               "total_revenue = total_revenue + ?, last_purchase = CURRENT_TIMESTAMP, "
               "last_seen = CURRENT_TIMESTAMP WHERE authId = ? AND shopId = ?",
               {map.at("total").get<double>(), wholeUserId(map), textOf(map, "shop_id")});
}

void CheckoutSave::setlendingnotes(SqliteConnection &db, const QString &userId, const QString &shopId,
                                   const std::optional<Creditdata> &credit, const QString &orderId,
                                   const QString &empId)
{
    const QString flag = credit ? credit->action : QStringLiteral("N");
    const QString amount = Comman::numberText(credit ? credit->amount : 0.0);
    const QVariant existing = db.scalar(
        "SELECT srNo FROM lending_table WHERE userId = ? AND shopId = ? LIMIT 1", {userId, shopId});
    if (existing.isNull()) {
        db.insert("INSERT INTO lending_table (creditAmount, creditFlag, orderId, shopId, userId, empId) "
                  "VALUES (?, ?, ?, ?, ?, ?)",
                  {amount, flag, orderId, shopId, userId, empId});
        return;
    }
    db.execute("UPDATE lending_table SET creditAmount = ?, creditFlag = ?, orderId = ?, "
               "shopId = ?, userId = ?, empId = ? WHERE userId = ? AND shopId = ?",
               {amount, flag, orderId, shopId, userId, empId, userId, shopId});
}
