#include "checkout/pendingbill.h"

#include "common/errorlog.h"
#include "common/errors.h"
#include "common/pendingwrite.h"
#include "common/preferences.h"
#include "localdb/orderhistory.h"
#include "orders/orderfigures.h"

#include "cartstore/database.h"
#include "json/record.h"

#include <nlohmann/json.hpp>

#include <QDateTime>
#include <QJsonObject>
#include <QStringList>

#include <algorithm>
#include <map>

namespace {
using nlohmann::ordered_json;

QString keyOf(int cartNo)
{
    return QStringLiteral("pending_bill_%1").arg(cartNo);
}

std::string utf8(const QString &text)
{
    return text.toStdString();
}

QString textAt(const ordered_json &o, const char *key)
{
    const auto it = o.find(key);
    return it != o.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

double numberAt(const ordered_json &o, const char *key)
{
    const auto it = o.find(key);
    return it != o.end() && it->is_number() ? it->get<double>() : 0.0;
}

ordered_json sentJson(const PendingBill::Sent &sent)
{
    ordered_json rows = ordered_json::array();
    for (const ProductTableData &row : sent.rows)
        rows.push_back(row.toJson());
    ordered_json lines = ordered_json::array();
    for (const Product &line : sent.lines)
        lines.push_back(Json::write(line));
    ordered_json payments = ordered_json::array();
    for (const auto &[mode, amount] : sent.figures.payments)
        payments.push_back(ordered_json::array({utf8(mode), utf8(amount)}));
    const Checkout::BillFigures &f = sent.figures;
    ordered_json o{{"rows", rows},
                   {"figures",
                    {{"subtotal", f.subtotal},
                     {"instantDiscount", f.instantDiscount},
                     {"grandTotal", f.grandTotal},
                     {"roundOff", utf8(f.roundOff)},
                     {"creditAction", utf8(f.creditAction)},
                     {"creditValue", f.creditValue},
                     {"payments", payments}}},
                   {"lines", lines},
                   {"print", sent.printAsked},
                   {"a4", sent.a4Asked}};
    if (sent.reply)
        o["reply"] = Json::write(*sent.reply);
    return o;
}

// Throws when a part does not read: the bill is then kept by its id alone.
PendingBill::Sent sentFrom(const ordered_json &o)
{
    PendingBill::Sent sent;
    for (const ordered_json &row : o.at("rows"))
        sent.rows.push_back(ProductTableData::fromJson(row));
    if (const auto reply = o.find("reply"); reply != o.end() && reply->is_object())
        sent.reply = Json::read<CheckoutResponse>(*reply);
    const ordered_json &f = o.at("figures");
    sent.figures.subtotal = numberAt(f, "subtotal");
    sent.figures.instantDiscount = numberAt(f, "instantDiscount");
    sent.figures.grandTotal = numberAt(f, "grandTotal");
    sent.figures.roundOff = textAt(f, "roundOff");
    sent.figures.creditAction = textAt(f, "creditAction");
    sent.figures.creditValue = numberAt(f, "creditValue");
    for (const ordered_json &pair : f.at("payments"))
        sent.figures.payments.emplace_back(QString::fromStdString(pair.at(0).get<std::string>()),
                                           QString::fromStdString(pair.at(1).get<std::string>()));
    for (const ordered_json &line : o.at("lines"))
        sent.lines.push_back(Json::read<Product>(line));
    sent.printAsked = o.value("print", false);
    sent.a4Asked = o.value("a4", false);
    return sent;
}

bool isStateOfSavedBill(const Json::Value &value)
{
    const QString state = value.isNull() ? QString() : value.toText();
    return state == u"purchased" || state == u"returned";
}

const QString detachedKey = QStringLiteral("detached");
const QString orderIdKey = QStringLiteral("orderId");

// When a history row's bill was made; invalid when its time does not read.
QDateTime timeOfRow(const OrderHistoryModel::History &bill)
{
    if (!bill.order || bill.order->time.isNull())
        return {};
    const QString text = bill.order->time.toText().trimmed();
    for (const QString &format : {QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-dd HH:mm"),
                                  QStringLiteral("dd-MM-yyyy HH:mm:ss"), QStringLiteral("dd-MM-yyyy HH:mm"),
                                  QStringLiteral("yyyy-MM-dd")}) {
        if (const QDateTime at = QDateTime::fromString(text, format); at.isValid())
            return at;
    }
    return QDateTime::fromString(text, Qt::ISODate);
}

// The time before which the history holds none of the bills: the oldest was sent then, less
// the clocks' leeway. Invalid when a bill was not stamped.
QDateTime readBackTo(const std::vector<PendingBill::Entry> &pending)
{
    QDateTime oldest;
    for (const PendingBill::Entry &e : pending) {
        const QDateTime at = PendingWrite::timeOfStamp(e.sentAt);
        if (!at.isValid())
            return {};
        if (!oldest.isValid() || at < oldest)
            oldest = at;
    }
    return oldest.addSecs(-3600LL * PendingBill::hoursBeforeSent);
}

// A saved bill's quantity of each product, by catalogue id.
std::map<QString, double> quantities(const std::vector<ProductTableData> &rows)
{
    std::map<QString, double> byProduct;
    for (const ProductTableData &row : rows)
        byProduct[row.catelogId] += row.needQuantity * double(row.count);
    return byProduct;
}
}

QString PendingBill::goodsOf(const std::vector<ProductTableData> &rows)
{
    std::vector<PendingWrite::Line> goods;
    goods.reserve(rows.size());
    for (const ProductTableData &row : rows)
        goods.push_back({row.catelogId, row.needQuantity * double(row.count), row.sellingPrice});
    return PendingWrite::goodsText(goods);
}

void PendingBill::remember(Preferences &prefs, int cartNo, const QString &orderId,
                           const std::vector<ProductTableData> &rows)
{
    remember(prefs, cartNo, orderId, Sent{rows, std::nullopt, {}, {}, false});
}

void PendingBill::remember(Preferences &prefs, int cartNo, const QString &orderId, Sent sent)
{
    // What was sent is kept as its own JSON text: the reply's numbers keep their form (5 vs 5.0)
    // for the record reader.
    const QJsonObject write{{orderIdKey, orderId},
                            {QStringLiteral("goods"), goodsOf(sent.rows)},
                            {QStringLiteral("sent"), QString::fromStdString(sentJson(sent).dump())}};
    PendingWrite::add(prefs, keyOf(cartNo), PendingWrite::stamped(write), orderIdKey);
}

void PendingBill::forget(Preferences &prefs, int cartNo)
{
    std::vector<QJsonObject> kept = PendingWrite::entries(prefs, keyOf(cartNo));
    std::erase_if(kept, [](const QJsonObject &w) { return !w.value(detachedKey).toBool(); });
    PendingWrite::keep(prefs, keyOf(cartNo), kept);
}

void PendingBill::end(Preferences &prefs, int cartNo, const std::vector<Entry> &bills)
{
    for (const Entry &bill : bills)
        PendingWrite::drop(prefs, keyOf(cartNo), orderIdKey, bill.orderId);
}

void PendingBill::detach(Preferences &prefs, int cartNo)
{
    std::vector<QJsonObject> kept = PendingWrite::entries(prefs, keyOf(cartNo));
    if (kept.empty())
        return;
    for (QJsonObject &w : kept)
        w.insert(detachedKey, true);
    PendingWrite::keep(prefs, keyOf(cartNo), kept);
}

QString PendingBill::goodsText(const Entry &bill)
{
    if (!bill.sent || bill.sent->rows.empty())
        return QStringLiteral("order ") + bill.orderId;
    QStringList goods;
    for (const ProductTableData &row : bill.sent->rows)
        goods << row.productName + QStringLiteral(" \u00D7 ") + QString::number(row.needQuantity * double(row.count));
    return goods.join(QStringLiteral(", "));
}

std::vector<PendingBill::Entry> PendingBill::entries(const Preferences &prefs, int cartNo)
{
    std::vector<Entry> pending;
    for (const QJsonObject &o : PendingWrite::entries(prefs, keyOf(cartNo))) {
        Entry entry{o.value(orderIdKey).toString(), o.value(QStringLiteral("goods")).toString(), std::nullopt,
                    PendingWrite::sentAtOf(o), o.value(detachedKey).toBool()};
        if (entry.orderId.isEmpty())
            continue;
        const QString sentText = o.value(QStringLiteral("sent")).toString();
        if (!sentText.isEmpty()) {
            try {
                entry.sent = sentFrom(ordered_json::parse(sentText.toStdString()));
            } catch (...) {
                // The id alone still keeps the goods from being booked twice.
                ErrorLog::logToFile(QStringLiteral("A kept bill's save does not read: ")
                                    + exceptionText(std::current_exception()));
            }
        }
        pending.push_back(std::move(entry));
    }
    return pending;
}

std::vector<int> PendingBill::cartsWithBills(const Preferences &prefs)
{
    std::vector<int> carts;
    for (int cartNo = 1; cartNo <= lastCartNo; ++cartNo) {
        if (prefs.contains(keyOf(cartNo)))
            carts.push_back(cartNo);
    }
    return carts;
}

bool PendingBill::isPending(const Preferences &prefs, int cartNo, const QString &orderId)
{
    const std::vector<Entry> pending = entries(prefs, cartNo);
    return std::any_of(pending.begin(), pending.end(),
                       [&](const Entry &e) { return e.orderId == orderId; });
}

bool PendingBill::showsSavedBill(const OrderHistoryModel::History &bill)
{
    if (!bill.order)
        return false;
    // A checkout that is never saved carries no invoice number.
    return !OrderFigures::invoiceNumber(*bill.order).isEmpty() || isStateOfSavedBill(bill.order->statusToken);
}

void PendingBill::takeOutBilled(Database &carts, int cartNo, const std::vector<ProductTableData> &billed)
{
    const std::map<QString, double> sold = quantities(billed);
    const std::map<QString, double> held = quantities(carts.getAllCartProduct(cartNo));
    for (const auto &[product, quantity] : held) {
        const auto it = sold.find(product);
        if (it == sold.end())
            continue;
        const double left = quantity - it->second;
        // Quantities are kept to the gram.
        if (left < 0.0005) {
            carts.deleteSingleProductInCart(cartNo, product);
            continue;
        }
        // The amount follows the quantity at the line's own price, its sign (a returned line)
        // and its weight kept.
        const std::vector<ProductTableData> lines = carts.getProductById(product, cartNo);
        if (!lines.empty() && quantity > 0) {
            const double share = left / quantity;
            carts.updateProductQty(cartNo, product, lines.front().needQuantity * share,
                                   lines.front().total * share);
        }
    }
}

QCoro::Task<PendingBill::Lookup> PendingBill::lookUp(std::vector<Entry> pending,
                                                     std::vector<ProductTableData> rows, PageReader read)
{
    Lookup result;
    if (pending.empty())
        co_return result;
    const QDateTime backTo = readBackTo(pending);
    try {
        for (int page = 1;; ++page) {
            // Without the times to tell where the bills were sent, reading on for ever is no
            // answer either.
            if (!backTo.isValid() && page > pagesWithoutTimes) {
                result.status = Lookup::Status::unknown;
                co_return result;
            }
            auto reading = read(page);
            const std::vector<OrderHistoryModel::History> bills = co_await std::move(reading);
            for (const OrderHistoryModel::History &bill : bills) {
                if (!bill.order || bill.order->id.isNull())
                    continue;
                const QString id = bill.order->id.toText();
                const auto entry = std::find_if(pending.begin(), pending.end(),
                                                [&](const Entry &e) { return e.orderId == id; });
                if (entry == pending.end() || !showsSavedBill(bill))
                    continue;
                result.status = Lookup::Status::saved;
                result.orderId = id;
                result.invoice = bill.order->invoice.isNull() ? QString() : bill.order->invoice.toText();
                result.sameGoods = entry->goods == goodsOf(rows);
                result.bill = bill;
                result.sent = entry->sent;
                result.entry = *entry;
                co_return result;
            }
            if (int(bills.size()) < OrderHistory::pageSize)
                break;
            // The pages run newest first: once a whole page is older than the bills, so is
            // every page after it.
            if (backTo.isValid() && std::all_of(bills.begin(), bills.end(), [&](const auto &bill) {
                    const QDateTime at = timeOfRow(bill);
                    return at.isValid() && at < backTo;
                }))
                break;
            if (backTo.isValid() && page >= pagesWithoutTimes * 20) {
                // A history of 200 000 bills since the bill was sent: a loop of a back end
                // that keeps answering full pages, not a shop.
                result.status = Lookup::Status::unknown;
                co_return result;
            }
        }
    } catch (...) {
        ErrorLog::logToFile(QStringLiteral("The order history could not be read to find a bill: ")
                            + exceptionText(std::current_exception()));
        result = Lookup{};
        result.status = Lookup::Status::unknown;
    }
    co_return result;
}

QString PendingBillText::alreadySaved(const PendingBill::Lookup &found)
{
    return found.invoice.isEmpty() || found.invoice == u"null"
        ? QStringLiteral("This bill was already saved: order ") + found.orderId
        : QStringLiteral("This bill was already saved: invoice ") + found.invoice;
}

QString PendingBillText::savedButCartChanged(const PendingBill::Lookup &found)
{
    return alreadySaved(found)
        + QStringLiteral(". The cart was changed after that save and is kept: take the goods of "
                         "that bill out before billing the rest.");
}

QString PendingBillText::savedGoodsTakenOut(const PendingBill::Lookup &found)
{
    return alreadySaved(found)
        + QStringLiteral(".\n\nThe cart was changed after that save. The goods of that bill were "
                         "taken out of the cart; what was added since is still in it. Verify and "
                         "save it as a new bill.");
}

QString PendingBillText::savedAfterCartEmptied(const PendingBill::Lookup &found)
{
    return alreadySaved(found)
        + QStringLiteral(".\n\nThat bill's answer was lost and its cart was emptied afterwards. "
                         "Nothing was taken out of the cart now: what it holds is a new bill.");
}

QString PendingBillText::mayHaveBeenSaved(const std::vector<PendingBill::Entry> &bills)
{
    QStringList lines;
    for (const PendingBill::Entry &bill : bills)
        lines << QStringLiteral("This bill of ") + PendingBill::goodsText(bill)
                + (bill.sentAt.isEmpty() ? QString() : QStringLiteral(" sent at ") + bill.sentAt)
                + QStringLiteral(" may have been saved.");
    return lines.join(u'\n')
        + QStringLiteral("\n\nThe order history could not be read to find out. Cancel anyway and "
                         "forget it? If it was saved, its goods are sold.");
}

QString PendingBillText::repeatRefused(const QString &orderId)
{
    return QStringLiteral("The server did not take this bill again: its first save may have gone "
                          "through. Look for order ")
        + orderId + QStringLiteral(" in the order history before saving it again.");
}
