#include "checkout/pendingbill.h"

#include "checkout/keptbill.h"
#include "checkout/paymentmath.h"

#include "common/comman.h"
#include "common/errorlog.h"
#include "common/errors.h"
#include "common/pendingwrite.h"
#include "common/preferences.h"
#include "orders/orderfigures.h"

#include "json/record.h"

#include <nlohmann/json.hpp>

#include <QDateTime>
#include <QJsonObject>
#include <QStringList>

#include <algorithm>
#include <map>
#include <cmath>

namespace {
using nlohmann::ordered_json;

QString keyOf(int cartNo)
{
    return QStringLiteral("pending_bill_%1").arg(cartNo);
}

// The orders sent from a cart during its sale, whether or not their bills are still kept.
QString sentKeyOf(int cartNo)
{
    return QStringLiteral("sent_bills_%1").arg(cartNo);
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

ordered_json figuresJson(const Checkout::BillFigures &f)
{
    ordered_json payments = ordered_json::array();
    for (const auto &[mode, amount] : f.payments)
        payments.push_back(ordered_json::array({utf8(mode), utf8(amount)}));
    return {{"subtotal", f.subtotal},
            {"instantDiscount", f.instantDiscount},
            {"grandTotal", f.grandTotal},
            {"roundOff", utf8(f.roundOff)},
            {"creditAction", utf8(f.creditAction)},
            {"creditValue", f.creditValue},
            {"payments", payments}};
}

Checkout::BillFigures figuresFrom(const ordered_json &f)
{
    Checkout::BillFigures figures;
    figures.subtotal = numberAt(f, "subtotal");
    figures.instantDiscount = numberAt(f, "instantDiscount");
    figures.grandTotal = numberAt(f, "grandTotal");
    figures.roundOff = textAt(f, "roundOff");
    figures.creditAction = textAt(f, "creditAction");
    figures.creditValue = numberAt(f, "creditValue");
    for (const ordered_json &pair : f.at("payments"))
        figures.payments.emplace_back(QString::fromStdString(pair.at(0).get<std::string>()),
                                      QString::fromStdString(pair.at(1).get<std::string>()));
    return figures;
}

ordered_json figuresListJson(const std::vector<Checkout::BillFigures> &list)
{
    ordered_json out = ordered_json::array();
    for (const Checkout::BillFigures &f : list)
        out.push_back(figuresJson(f));
    return out;
}

// Throws when an entry does not read.
std::vector<Checkout::BillFigures> figuresListFrom(const ordered_json &list)
{
    std::vector<Checkout::BillFigures> out;
    for (const ordered_json &f : list)
        out.push_back(figuresFrom(f));
    return out;
}

ordered_json sentJson(const PendingBill::Sent &sent)
{
    ordered_json rows = ordered_json::array();
    for (const ProductTableData &row : sent.rows)
        rows.push_back(row.toJson());
    ordered_json lines = ordered_json::array();
    for (const Product &line : sent.lines)
        lines.push_back(Json::write(line));
    ordered_json o{{"rows", rows},
                   {"figures", figuresJson(sent.figures)},
                   {"lines", lines},
                   {"print", sent.printAsked},
                   {"a4", sent.a4Asked},
                   {"mobile", utf8(sent.mobile)},
                   {"skipped", sent.skipped}};
    if (sent.reply)
        o["reply"] = Json::write(*sent.reply);
    if (!sent.earlier.empty())
        o["earlier"] = figuresListJson(sent.earlier);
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
    sent.figures = figuresFrom(o.at("figures"));
    if (const auto earlier = o.find("earlier"); earlier != o.end() && earlier->is_array())
        sent.earlier = figuresListFrom(*earlier);
    for (const ordered_json &line : o.at("lines"))
        sent.lines.push_back(Json::read<Product>(line));
    sent.printAsked = o.value("print", false);
    sent.a4Asked = o.value("a4", false);
    if (o.contains("mobile")) {
        sent.mobile = textAt(o, "mobile");
        sent.skipped = o.value("skipped", false);
    } else if (sent.reply) {
        // Kept before the customer was: the reply names the mobile it was verified for, the
        // placeholder one for a bill without a customer number.
        const QString mobile = sent.reply->mobile.value_or(QString());
        sent.skipped = mobile == RegisterRequest::skippedMobile;
        sent.mobile = sent.skipped || mobile == u"null" ? QString() : mobile;
    }
    return sent;
}

bool isStateOfSavedBill(const Json::Value &value)
{
    const QString state = value.isNull() ? QString() : value.toText();
    return state == u"purchased" || state == u"returned";
}

// An older version marked a kept bill so once its cart was emptied by hand.
const QString emptiedKey = QStringLiteral("detached");
const QString orderIdKey = QStringLiteral("orderId");

QJsonObject sentOrderJson(const PendingBill::SentOrder &order)
{
    return {{orderIdKey, order.orderId},
            {QStringLiteral("goods"), order.goods},
            {QStringLiteral("sends"), QString::fromStdString(figuresListJson(order.sends).dump())}};
}

PendingBill::SentOrder sentOrderFrom(const QJsonObject &o)
{
    PendingBill::SentOrder order{o.value(orderIdKey).toString(), o.value(QStringLiteral("goods")).toString()};
    const QString sends = o.value(QStringLiteral("sends")).toString();
    if (sends.isEmpty())
        return order;
    try {
        order.sends = figuresListFrom(ordered_json::parse(sends.toStdString()));
    } catch (...) {
        // The order is still known as sent; only the earlier figures are not.
        ErrorLog::logToFile(QStringLiteral("A sent order's figures do not read: ")
                            + exceptionText(std::current_exception()));
    }
    return order;
}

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

// The amount a stored payment split holds for a mode: a number or a text of one; 0 when absent.
double recordedAmount(const Json::Value &value)
{
    const ordered_json &v = value.json();
    if (v.is_number())
        return v.get<double>();
    if (v.is_string())
        return PaymentMath::amountValue(QString::fromStdString(v.get<std::string>())).value_or(0);
    return 0;
}

// Whether a send paid each of the modes the stored split records as the split holds it.
bool paidAsRecorded(const Checkout::BillFigures &f, const PaymentModes &modes)
{
    const std::pair<const char *, const Json::Value *> recorded[] = {{"Paytm", &modes.Paytm},
                                                                     {"Google Pay", &modes.GooglePay},
                                                                     {"PhonePe", &modes.PhonePe},
                                                                     {"Cash", &modes.Cash},
                                                                     {"Card", &modes.Card}};
    for (const auto &[mode, value] : recorded) {
        double paid = 0;
        for (const auto &[m, amount] : f.payments) {
            if (m == QLatin1String(mode))
                paid += PaymentMath::amountValue(amount).value_or(0);
        }
        if (std::abs(paid - recordedAmount(*value)) >= 0.005)
            return false;
    }
    return true;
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

PendingBill::SentOrder PendingBill::sentOrderOf(const QString &orderId, const Sent &sent)
{
    SentOrder order{orderId, goodsOf(sent.rows), sent.earlier};
    order.sends.push_back(sent.figures);
    return order;
}

std::vector<Checkout::BillFigures> PendingBill::earlierSends(const std::vector<Entry> &kept,
                                                             const std::vector<SentOrder> &sent,
                                                             const QString &orderId)
{
    const auto noted = std::find_if(sent.begin(), sent.end(), [&](const SentOrder &o) { return o.orderId == orderId; });
    if (noted != sent.end() && !noted->sends.empty())
        return noted->sends;
    for (const Entry &bill : kept) {
        if (bill.orderId != orderId || !bill.sent)
            continue;
        std::vector<Checkout::BillFigures> earlier = bill.sent->earlier;
        earlier.push_back(bill.sent->figures);
        return earlier;
    }
    return {};
}

PendingBill::Entry PendingBill::noteSend(std::vector<Entry> &kept, std::vector<SentOrder> &sent,
                                         const QString &orderId, Sent send)
{
    // The same order sent again: the back end books whichever send reaches it first, so the
    // figures of every send stay known, also of one whose note ended as not found.
    std::vector<Checkout::BillFigures> earlier = earlierSends(kept, sent, orderId);
    earlier.insert(earlier.end(), send.earlier.begin(), send.earlier.end());
    send.earlier = std::move(earlier);
    Entry entry{orderId, goodsOf(send.rows)};
    entry.sent = std::move(send);
    const SentOrder order = sentOrderOf(orderId, *entry.sent);
    // As the stored lists take a write: in the place of the order's earlier one, or last.
    const auto place = [&](auto &list, const auto &item) {
        const auto same = std::find_if(list.begin(), list.end(), [&](const auto &o) { return o.orderId == orderId; });
        if (same != list.end())
            *same = item;
        else
            list.push_back(item);
    };
    place(kept, entry);
    place(sent, order);
    return entry;
}

void PendingBill::remember(Preferences &prefs, int cartNo, const QString &orderId, Sent sent)
{
    std::vector<Entry> kept = entries(prefs, cartNo);
    std::vector<SentOrder> orders = sentOrders(prefs, cartNo);
    const Entry entry = noteSend(kept, orders, orderId, std::move(sent));
    // What was sent is kept as its own JSON text: the reply's numbers keep their form (5 vs 5.0)
    // for the record reader.
    QJsonObject write{{orderIdKey, orderId},
                      {QStringLiteral("goods"), entry.goods},
                      {QStringLiteral("sent"), QString::fromStdString(sentJson(*entry.sent).dump())}};
    // The shop file books the bill or not within its save; a back end may book it later.
    PendingWrite::add(prefs, keyOf(cartNo), PendingWrite::stampedSend(write), orderIdKey);
    PendingWrite::add(prefs, sentKeyOf(cartNo), sentOrderJson(sentOrderOf(orderId, *entry.sent)), orderIdKey);
}

void PendingBill::forget(Preferences &prefs, int cartNo)
{
    PendingWrite::keep(prefs, keyOf(cartNo), {});
    PendingWrite::keep(prefs, sentKeyOf(cartNo), {});
}

bool PendingBill::wasSent(const Preferences &prefs, int cartNo, const QString &orderId)
{
    return KeptBill::wasSent(sentOrders(prefs, cartNo), orderId);
}

bool PendingBill::sentWith(const Preferences &prefs, int cartNo, const QString &orderId,
                           const std::vector<ProductTableData> &rows)
{
    return KeptBill::sentWith(sentOrders(prefs, cartNo), orderId, goodsOf(rows));
}

std::vector<PendingBill::SentOrder> PendingBill::sentOrders(const Preferences &prefs, int cartNo)
{
    std::vector<SentOrder> sent;
    for (const QJsonObject &o : PendingWrite::entries(prefs, sentKeyOf(cartNo)))
        sent.push_back(sentOrderFrom(o));
    for (const QJsonObject &o : PendingWrite::entries(prefs, keyOf(cartNo))) {
        const QString orderId = o.value(orderIdKey).toString();
        const auto known = std::find_if(sent.begin(), sent.end(), [&](const SentOrder &s) { return s.orderId == orderId; });
        // Sent by a version that kept no goods with the list: the kept bill's goods stand for it.
        if (known == sent.end())
            sent.push_back({orderId, o.value(QStringLiteral("goods")).toString()});
        else if (known->goods.isEmpty())
            known->goods = o.value(QStringLiteral("goods")).toString();
    }
    return sent;
}

void PendingBill::notBooked(Preferences &prefs, int cartNo, const QString &orderId)
{
    PendingWrite::drop(prefs, keyOf(cartNo), orderIdKey, orderId);
    PendingWrite::drop(prefs, sentKeyOf(cartNo), orderIdKey, orderId);
}

bool PendingBill::mayStillLand(const std::vector<Entry> &bills, const QDateTime &now)
{
    return std::any_of(bills.begin(), bills.end(),
                       [&](const Entry &e) { return e.mayLandUntil.isValid() && now < e.mayLandUntil; });
}

void PendingBill::freeFigures(Preferences &prefs, int cartNo)
{
    std::vector<QJsonObject> kept = PendingWrite::entries(prefs, keyOf(cartNo));
    for (QJsonObject &o : kept)
        o.insert(QStringLiteral("figuresFree"), true);
    PendingWrite::keep(prefs, keyOf(cartNo), kept);
}

void PendingBill::end(Preferences &prefs, int cartNo, const std::vector<Entry> &bills)
{
    for (const Entry &bill : bills)
        PendingWrite::drop(prefs, keyOf(cartNo), orderIdKey, bill.orderId);
}

bool PendingBill::standsFor(const Entry &bill, const std::vector<ProductTableData> &rows)
{
    return !bill.goods.isEmpty() && bill.goods == goodsOf(rows);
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
                    PendingWrite::sentAtOf(o)};
        entry.mayLandUntil = PendingWrite::mayLandUntil(o);
        entry.figuresFree = o.value(QStringLiteral("figuresFree")).toBool();
        // Its cart was emptied, and may have been filled again with the same goods since.
        if (o.value(emptiedKey).toBool())
            entry.goods.clear();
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

std::vector<Checkout::BillFigures> PendingBill::bookedFigures(const Lookup &found)
{
    if (!found.sent)
        return {};
    std::vector<Checkout::BillFigures> sends = found.sent->earlier;
    sends.push_back(found.sent->figures);
    std::vector<Checkout::BillFigures> fitting;
    if (found.bill && found.bill->order) {
        const OrderHistoryModel::Order &order = *found.bill->order;
        const double discount = OrderFigures::textOrZero(order.instantDiscount);
        const auto fits = [&](const Checkout::BillFigures &f) {
            return std::abs(f.instantDiscount - discount) < 0.005
                && (std::abs(f.grandTotal - order.total) < 0.005 || std::abs(f.subtotal - order.total) < 0.005)
                && (!found.bill->paymentModes || paidAsRecorded(f, *found.bill->paymentModes));
        };
        std::copy_if(sends.begin(), sends.end(), std::back_inserter(fitting), fits);
    }
    // A row that fits none of them (a back end that books its own way) tells nothing either.
    if (fitting.empty())
        fitting = std::move(sends);
    // Sends of the same figures are one candidate.
    std::vector<Checkout::BillFigures> distinct;
    for (const Checkout::BillFigures &f : fitting) {
        if (std::none_of(distinct.begin(), distinct.end(), [&](const Checkout::BillFigures &d) {
                return KeptBill::Words::bookedOtherwise({d}, f).isEmpty();
            }))
            distinct.push_back(f);
    }
    return distinct;
}

std::optional<Checkout::BillFigures> PendingBill::endsWith(const Lookup &found)
{
    const std::vector<Checkout::BillFigures> booked = bookedFigures(found);
    if (booked.size() != 1)
        return std::nullopt;
    return booked.front();
}

bool PendingBill::showsSavedBill(const OrderHistoryModel::History &bill)
{
    if (!bill.order)
        return false;
    // A checkout that is never saved carries no invoice number.
    return !OrderFigures::invoiceNumber(*bill.order).isEmpty() || isStateOfSavedBill(bill.order->statusToken);
}

QCoro::Task<PendingBill::Lookup> PendingBill::lookUp(std::vector<Entry> pending, PageReader read)
{
    Lookup result;
    if (pending.empty())
        co_return result;
    const QDateTime backTo = readBackTo(pending);
    // The rows found saved, by the index of their bill in `pending`.
    std::map<std::size_t, OrderHistoryModel::History> saved;
    try {
        for (int page = 1;; ++page) {
            // Without the times to tell where the bills were sent, reading on for ever is no
            // answer either.
            if (!backTo.isValid() && page > pagesWithoutTimes) {
                result.status = Lookup::Status::unknown;
                break;
            }
            auto reading = read(page);
            const std::vector<OrderHistoryModel::History> bills = co_await std::move(reading);
            // Only an empty page ends the history: a page shorter than ours may be all a back
            // end gives at a time.
            if (bills.empty())
                break;
            for (const OrderHistoryModel::History &bill : bills) {
                if (!bill.order || bill.order->id.isNull())
                    continue;
                const QString id = bill.order->id.toText();
                const auto entry = std::find_if(pending.begin(), pending.end(),
                                                [&](const Entry &e) { return e.orderId == id; });
                if (entry != pending.end() && showsSavedBill(bill))
                    saved.emplace(std::size_t(entry - pending.begin()), bill);
            }
            // One found saved, the others may be too (a cart billed anew while its first save was
            // on its way): they are read for back to when they were sent, as far as that is known.
            if (!saved.empty() && (!backTo.isValid() || saved.size() == pending.size()))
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
                break;
            }
        }
    } catch (...) {
        ErrorLog::logToFile(QStringLiteral("The order history could not be read to find a bill: ")
                            + exceptionText(std::current_exception()));
        result.status = Lookup::Status::unknown;
    }
    if (!saved.empty()) {
        // What was found saved is known, whatever a later page did.
        const auto toldOf = [&](const auto &hit) {
            const OrderHistoryModel::History &bill = hit.second;
            return Lookup::AlsoBooked{bill.order->id.toText(),
                                      bill.order->invoice.isNull() ? QString() : bill.order->invoice.toText(),
                                      pending[hit.first]};
        };
        // The last sent of them is the bill the cart stands for now.
        const auto last = std::prev(saved.end());
        const Lookup::AlsoBooked found = toldOf(*last);
        result = Lookup{};
        result.status = Lookup::Status::saved;
        result.orderId = found.orderId;
        result.invoice = found.invoice;
        result.bill = last->second;
        result.sent = found.entry.sent;
        result.entry = found.entry;
        for (auto hit = saved.begin(); hit != last; ++hit)
            result.alsoBooked.push_back(toldOf(*hit));
        co_return result;
    }
    // A save the back end has not booked yet may still be booked: not being in the history
    // is not "not saved" until then.
    if (result.status == Lookup::Status::notSaved && mayStillLand(pending, QDateTime::currentDateTime())) {
        result.status = Lookup::Status::unknown;
        result.notFoundYet = true;
    }
    co_return result;
}

QString PendingBillText::invoiceOrOrder(const QString &invoice, const QString &orderId)
{
    return invoice.isEmpty() || invoice == u"null" ? QStringLiteral("order ") + orderId
                                                   : QStringLiteral("invoice ") + invoice;
}

QString PendingBillText::alreadySaved(const PendingBill::Lookup &found)
{
    return QStringLiteral("This bill was already saved: ") + invoiceOrOrder(found.invoice, found.orderId);
}

QString PendingBillText::foundAtLogout(const std::vector<FoundAtLogout> &found)
{
    QStringList lines;
    for (const FoundAtLogout &bill : found)
        lines << QStringLiteral("Cart %1: ").arg(bill.cartNo)
                + (bill.saved ? QString(QStringLiteral("saved, ") + bill.invoice + QStringLiteral(": ") + bill.goods + u'.')
                              : QString(QStringLiteral("not saved: ") + bill.goods
                                        + QStringLiteral(". Nothing of it was booked.")))
            + (bill.more.isEmpty() ? QString() : u' ' + bill.more);
    return QStringLiteral("The bills whose save got no answer were looked up:\n") + lines.join(u'\n');
}

std::vector<PendingBillText::FoundAtLogout> PendingBillText::foundOfCart(int cartNo, const PendingBill::Lookup &found,
                                                                         const std::vector<PendingBill::Entry> &bills)
{
    std::vector<FoundAtLogout> named;
    switch (found.status) {
    case PendingBill::Lookup::Status::saved:
        for (const PendingBill::Lookup::AlsoBooked &also : found.alsoBooked)
            named.push_back({cartNo, true, invoiceOrOrder(also.invoice, also.orderId), PendingBill::goodsText(also.entry)});
        named.push_back({cartNo, true, invoiceOrOrder(found.invoice, found.orderId),
                         found.entry ? PendingBill::goodsText(*found.entry) : QStringLiteral("order ") + found.orderId});
        break;
    case PendingBill::Lookup::Status::notSaved:
        for (const PendingBill::Entry &bill : bills)
            named.push_back({cartNo, false, QString(), PendingBill::goodsText(bill)});
        break;
    case PendingBill::Lookup::Status::unknown:
        break;
    }
    return named;
}

QString PendingBillText::savedButCartChanged(const PendingBill::Lookup &found)
{
    return alreadySaved(found)
        + QStringLiteral(". The cart was changed after that save and is kept: take the goods of "
                         "that bill out before billing the rest.");
}

QString PendingBillText::billsText(const std::vector<PendingBill::Entry> &bills)
{
    QStringList goods;
    for (const PendingBill::Entry &bill : bills)
        goods << PendingBill::goodsText(bill);
    return (bills.size() > 1 ? QStringLiteral("the bills of ") : QStringLiteral("the bill of "))
        + goods.join(QStringLiteral("; "));
}

QString PendingBillText::customerAndPayment(const PendingBill::Sent &sent)
{
    if (!sent.reply)
        return QString();
    QString whom;
    if (sent.skipped || sent.mobile.isEmpty()) {
        whom = QStringLiteral("without a customer number");
    } else {
        const QString name = shownCustomerText(sent.reply->customer_name);
        whom = QStringLiteral("for ") + sent.mobile + (name.isEmpty() ? QString() : QStringLiteral(" (") + name + u')');
    }
    QStringList paid;
    for (const auto &[mode, amount] : sent.figures.payments) {
        const std::optional<double> value = PaymentMath::amountValue(amount);
        if (!value || *value != 0)
            paid << mode + u' ' + amount;
    }
    const double credit = std::abs(sent.figures.creditValue);
    QString creditText;
    if (sent.figures.creditAction == u"CR")
        creditText = Comman::formatDouble(credit) + QStringLiteral(" on credit");
    else if (sent.figures.creditAction == u"P")
        creditText = Comman::formatDouble(credit) + QStringLiteral(" as extras");
    QString how;
    if (!paid.isEmpty())
        how = QStringLiteral(", paid ") + paid.join(QStringLiteral(", "))
            + (creditText.isEmpty() ? QString() : QStringLiteral(", with ") + creditText);
    else if (!creditText.isEmpty())
        how = QStringLiteral(", with ") + creditText;
    return QStringLiteral("It was sent ") + whom + how + u'.';
}

namespace {
// The kept bills found not saved, whom they were sent for and how they were paid, and where
// their goods are; the choices follow.
QString notSavedHead(const std::vector<PendingBill::Entry> &bills, const QString &where)
{
    // The cart holds what the last of them was sent with.
    const QString customer = bills.empty() || !bills.back().sent
        ? QString()
        : PendingBillText::customerAndPayment(*bills.back().sent);
    return PendingBillText::notSavedLead(bills)
        + (bills.size() > 1 ? QStringLiteral(" Their goods are still in ") : QStringLiteral(" Its goods are still in "))
        + where + u'.' + (customer.isEmpty() ? QString() : u' ' + customer) + QStringLiteral("\n\n");
}

// What "Bill them now" brings back beside the goods: the customer and payment told, when kept.
QString withWhatWasSent(const std::vector<PendingBill::Entry> &bills)
{
    return bills.empty() || !bills.back().sent || !bills.back().sent->reply
        ? QString()
        : QStringLiteral(" with that customer and payment");
}
}

QString PendingBillText::notSavedLead(const std::vector<PendingBill::Entry> &bills)
{
    QString what = billsText(bills);
    if (!what.isEmpty())
        what[0] = what[0].toUpper();
    const QString sentAt = bills.empty() ? QString() : bills.front().sentAt;
    return what + (sentAt.isEmpty() ? QString() : QStringLiteral(" (sent ") + sentAt + u')')
        + (bills.size() > 1 ? QStringLiteral(" were not saved: they are not in the order history.")
                            : QStringLiteral(" was not saved: it is not in the order history."));
}

QString PendingBillText::notSaved(const std::vector<PendingBill::Entry> &bills)
{
    return notSavedHead(bills, QStringLiteral("this cart"))
        + billNowChoice + QStringLiteral(": the cart stays as it is") + withWhatWasSent(bills)
        + QStringLiteral(", to be saved again.\n")
        + takeOutChoice + QStringLiteral(": the cart is emptied for the next customer.");
}

QString PendingBillText::notSavedAtLogout(const std::vector<PendingBill::Entry> &bills, int cartNo,
                                          const QString &cartNow)
{
    const QString cart = QStringLiteral("cart %1").arg(cartNo);
    if (!cartNow.isEmpty())
        // Changed since it was sent: the bill as sent would leave what was added unbilled.
        return KeptBill::Words::notSavedCartChanged(bills, cartNow, false, QStringLiteral("Cart %1").arg(cartNo))
            + QStringLiteral("\n\n") + billNowChoice + QStringLiteral(": the logout stops, and ") + cart
            + QStringLiteral(" opens to verify and save all of it as a new bill.\n") + takeOutChoice
            + QStringLiteral(": the logout goes on and empties the cart: its goods are billed nowhere.");
    return notSavedHead(bills, cart)
        + billNowChoice + QStringLiteral(": the logout stops, and ") + cart + QStringLiteral(" opens")
        + withWhatWasSent(bills) + QStringLiteral(", to be saved again.\n")
        + takeOutChoice + QStringLiteral(": the logout goes on and empties the cart.");
}

QString PendingBillText::repeatRefused(const QString &orderId, const QString &words)
{
    return QStringLiteral("The server did not take this bill again")
        + (words.isEmpty() ? QString() : QStringLiteral(" (\u201C") + words + QStringLiteral("\u201D)"))
        + QStringLiteral(": its first save may have gone through, with the figures it was sent with then. Look for "
                         "order ")
        + orderId
        + QStringLiteral(" in the order history. This counter no longer shows the bill verified. Verify looks it up "
                         "first: found saved, its sale ends; otherwise you are asked what to do with its goods.");
}

QString PendingBillText::verifiedAsSent(const QString &orderId)
{
    return QStringLiteral("This bill was sent before as order ") + orderId
        + QStringLiteral(": it stays that order, and Save sends it again, so that it is booked once.");
}
