#include "checkout/pendingbill.h"

#include "common/errorlog.h"
#include "common/errors.h"
#include "common/pendingwrite.h"
#include "common/preferences.h"
#include "localdb/orderhistory.h"

#include <QJsonObject>
#include <QStringList>

#include <algorithm>

namespace {
QString keyOf(int cartNo)
{
    return QStringLiteral("pending_bill_%1").arg(cartNo);
}
}

QString PendingBill::goodsOf(const std::vector<ProductTableData> &rows)
{
    QStringList lines;
    for (const ProductTableData &row : rows)
        lines << row.catelogId + u'*' + QString::number(row.needQuantity * double(row.count), 'g', 12)
                     + u'@' + QString::number(row.sellingPrice, 'g', 12);
    lines.sort();
    return lines.join(u';');
}

void PendingBill::remember(Preferences &prefs, int cartNo, const QString &orderId,
                           const std::vector<ProductTableData> &rows)
{
    const QJsonObject write{{QStringLiteral("orderId"), orderId}, {QStringLiteral("goods"), goodsOf(rows)}};
    PendingWrite::add(prefs, keyOf(cartNo), write, QStringLiteral("orderId"));
}

void PendingBill::forget(Preferences &prefs, int cartNo)
{
    PendingWrite::keep(prefs, keyOf(cartNo), {});
}

std::vector<PendingBill::Entry> PendingBill::entries(const Preferences &prefs, int cartNo)
{
    std::vector<Entry> pending;
    for (const QJsonObject &o : PendingWrite::entries(prefs, keyOf(cartNo))) {
        const QString orderId = o.value(QStringLiteral("orderId")).toString();
        if (!orderId.isEmpty())
            pending.push_back({orderId, o.value(QStringLiteral("goods")).toString()});
    }
    return pending;
}

bool PendingBill::isPending(const Preferences &prefs, int cartNo, const QString &orderId)
{
    const std::vector<Entry> pending = entries(prefs, cartNo);
    return std::any_of(pending.begin(), pending.end(),
                       [&](const Entry &e) { return e.orderId == orderId; });
}

QCoro::Task<PendingBill::Lookup> PendingBill::lookUp(std::vector<Entry> pending,
                                                     std::vector<ProductTableData> rows, PageReader read)
{
    Lookup result;
    if (pending.empty())
        co_return result;
    try {
        for (int page = 1; page <= pagesRead; ++page) {
            auto reading = read(page);
            const std::vector<OrderHistoryModel::History> bills = co_await std::move(reading);
            for (const OrderHistoryModel::History &bill : bills) {
                if (!bill.order || bill.order->id.isNull())
                    continue;
                const QString id = bill.order->id.toText();
                const auto entry = std::find_if(pending.begin(), pending.end(),
                                                [&](const Entry &e) { return e.orderId == id; });
                if (entry == pending.end())
                    continue;
                result.status = Lookup::Status::saved;
                result.orderId = id;
                result.invoice = bill.order->invoice.isNull() ? QString() : bill.order->invoice.toText();
                result.sameGoods = entry->goods == goodsOf(rows);
                result.bill = bill;
                co_return result;
            }
            if (int(bills.size()) < OrderHistory::pageSize)
                break;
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

QString PendingBillText::repeatRefused(const QString &orderId)
{
    return QStringLiteral("The server did not take this bill again: its first save may have gone "
                          "through. Look for order ")
        + orderId + QStringLiteral(" in the order history before saving it again.");
}
