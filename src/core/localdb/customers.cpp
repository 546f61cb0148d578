/*
 * Finds or registers a customer by mobile number, reads what the customer has bought and owes at a
 * shop, and searches and updates customer rows. Registering draws a fresh checkout id on each call
 * from a counter shared by the threads of the process. The purchase summary and the open credit
 * come from rows kept per customer and shop, which CheckoutSave updates when a bill is saved.
 */
#include "customers.h"

#include "common/comman.h"
#include "common/money.h"
#include "localdb/localstatus.h"
#include "localdb/localvalues.h"
#include "localdb/sqliteconnection.h"
#include "reports/reportperiod.h"
#include "records/checkout.h"
#include "records/counter.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>

namespace {
QString textOrEmpty(const QVariant &value)
{
    return value.isNull() ? QString() : dbValueText(value);
}

// Keeps NULL apart from an empty text, which textOrEmpty does not.
std::optional<QString> optionalText(const QVariant &value)
{
    return value.isNull() ? std::nullopt : std::optional<QString>(dbValueText(value));
}
}

// The id is the clock in milliseconds, pushed up where needed so that ids keep rising within one
// run of the program. If the last was 1000 and the clock still reads 1000, or was set back to 900,
// the next is 1001.
std::int64_t Customers::newAuthId()
{
    static std::atomic<std::int64_t> last{0};
    std::int64_t now = QDateTime::currentMSecsSinceEpoch();
    std::int64_t previous = last.load();
    for (;;) {
        const std::int64_t next = std::max(now, previous + 1);
        // A failed exchange loads the currently stored value into `previous`, so the next round
        // goes above an id another thread has just taken.
        if (last.compare_exchange_weak(previous, next))
            return next;
    }
}

QVariantMap Customers::registerUser(SqliteConnection &db, const RegisterRequest::Info &request)
{
    const QString shopId = request.shop_id.value_or(QString());
    const QString paymode = getPaymentMode(db, shopId);
    const QString mobile = request.mobile.value_or(QString()).trimmed();
    // `mobile` has integer affinity, so the typed text is compared as a number.
    const std::optional<DbRow> row = db.selectFirst(
        "SELECT userId, name, address, gst_no, changeable FROM user WHERE mobile = ?", {mobile});
    const std::int64_t authId = newAuthId();
    QVariantMap answer;
    // A known customer is a normal outcome despite the responsecode "500": the answer still
    // carries the user id and a fresh authiD, and it alone brings the stored details and the
    // payment mode.
    if (row) {
        answer.insert(QStringLiteral("userid"), row->value(u"userId").toLongLong());
        answer.insert(QStringLiteral("authiD"), qint64(authId));
        answer.insert(QStringLiteral("name"), textOrEmpty(row->value(u"name")));
        answer.insert(QStringLiteral("address"), textOrEmpty(row->value(u"address")));
        answer.insert(QStringLiteral("gst_no"), textOrEmpty(row->value(u"gst_no")));
        answer.insert(QStringLiteral("updateName"), textOrEmpty(row->value(u"changeable")));
        answer.insert(QStringLiteral("paymodes"), paymode);
        answer.insert(QStringLiteral("message"), QStringLiteral("already exist"));
        answer.insert(QStringLiteral("responsecode"), QStringLiteral("500"));
        return answer;
    }
    const int otp = static_cast<int>(QRandomGenerator::global()->bounded(10000));
    const qint64 userId = db.insert(
        "INSERT INTO user (mobile, authId, otp, gender, shopId) VALUES (?, ?, ?, ?, ?)",
        {mobile, QString::number(authId), otp, QStringLiteral("male"),
         LocalValues::orNull(request.shop_id)});
    answer.insert(QStringLiteral("userid"), userId);
    answer.insert(QStringLiteral("authiD"), qint64(authId));
    answer.insert(QStringLiteral("responsecode"), QStringLiteral("200"));
    return answer;
}

QString Customers::getPaymentMode(SqliteConnection &db, const QString &shopId)
{
    const std::optional<DbRow> row = db.selectFirst(
        "SELECT paymentMode.paymentMode FROM payment_modes "
        "JOIN paymentMode ON payment_modes.paymodeId = paymentMode.payModeId "
        "WHERE payment_modes.shopId = ?",
        {shopId});
    // A shop without a payment mode answers the word null as text, not an empty string.
    return row ? dbValueText(row->values().at(0)) : QStringLiteral("null");
}

QVariantMap Customers::getusershoppinginfo(SqliteConnection &db, const QString &shopId,
                                           const QString &userId)
{
    // The authId column of this table is matched with the user id here, as it is in
    // CheckoutSave::booking_update, which adds up the totals.
    const std::optional<DbRow> row = db.selectFirst(
        "SELECT total_order, total_revenue, last_purchase, created_time FROM user_shop_relation "
        "WHERE authId = ? AND shopId = ?",
        {userId, shopId});
    QVariantMap summary;
    if (!row)
        return summary;
    const std::optional<double> orders = Comman::tryParseDouble(row->text(u"total_order"));
    const std::optional<double> revenue = Comman::tryParseDouble(row->text(u"total_revenue"));
    summary.insert(QStringLiteral("Total"), LocalValues::orNull(orders));
    summary.insert(QStringLiteral("TotalPrices"), LocalValues::orNull(revenue));
    // The last purchase is stored by SQLite's CURRENT_TIMESTAMP, in UTC; the first visit is
    // stored in local time, and the card shows both side by side.
    summary.insert(QStringLiteral("MaxDate"), ReportPeriod::localTextFromStored(row->text(u"last_purchase")));
    summary.insert(QStringLiteral("MinDate"), row->text(u"created_time"));
    double average = 0.0;
    if (orders && revenue) {
        // No saved order yet gives 0 / 0, which is not above 0.
        const double quotient = *revenue / *orders;
        // Revenue 1000 over 4 orders gives 250; a quotient below 0 leaves the average at 0.
        if (quotient > 0)
            average = round2(quotient);
    }
    summary.insert(QStringLiteral("AvgPurchasedPrice"), average);
    return summary;
}

CreditNote Customers::getusersCreditNote(SqliteConnection &db, const QString &userId,
                                         const QString &shopId)
{
    const std::optional<DbRow> row = db.selectFirst(
        "SELECT creditAmount, creditFlag, orderId FROM lending_table WHERE userId = ? AND shopId = ?",
        {userId, shopId});
    CreditNote note;
    if (!row)
        return note;
    const std::optional<double> amount = Comman::tryParseDouble(row->text(u"creditAmount"));
    // A settled credit keeps its row, because CheckoutSave::setlendingnotes writes the amount 0
    // instead of deleting it. Zero must therefore read as no credit, or the save's check would
    // refuse a bill without `pastCredit`.
    if (!amount || *amount == 0)
        return note;
    CheckoutWithregisterModel::Records record;
    record.creditAmount = *amount;
    record.creditFlag = optionalText(row->value(u"creditFlag"));
    record.orderId = optionalText(row->value(u"orderId"));
    note.records = std::vector{record};
    note.count = 1;
    return note;
}

CustomerSearchResponse Customers::searchCustomer(SqliteConnection &db, const CustomerSearchPkj::Info &info)
{
    // Both searches match the beginning, so 98 finds 9812 but not 1298. A userName that is present
    // decides, even an empty one. With neither given, the pattern is a bare %, which matches every
    // stored mobile.
    const DbRows rows = info.userName
        ? db.select("SELECT mobile, name FROM user WHERE name LIKE ?", {QString(*info.userName + u'%')})
        : db.select("SELECT mobile, name FROM user WHERE mobile LIKE ?",
                    {QString(info.mobile.value_or(QString()) + u'%')});
    std::vector<Users> users;
    users.reserve(rows.size());
    for (const DbRow &row : rows)
        users.push_back(Users{row.text(u"mobile"), row.text(u"name")});
    CustomerSearchResponse response;
    response.users = std::move(users);
    return response;
}

int Customers::update_user_table(SqliteConnection &db, const QString &userId, const QString &name,
                                 const QString &address)
{
    // Both fields are overwritten, so an empty name or address replaces the stored one. An unknown
    // userId changes no row, and the result is made from that count.
    return LocalStatus::fromRowsChanged(
        db.execute("UPDATE user SET name = ?, address = ? WHERE userId = ?", {name, address, userId}));
}
