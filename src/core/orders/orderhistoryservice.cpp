/*
 * Serves past bills page by page from the local database or the back end, choosing by the stored
 * mode at each call. Both sources pass through rowsOf, which turns an answer without a list into a
 * PosError. A search filters in the local query, but against the back end it scans unfiltered
 * pages and applies matches to each bill. The caller continues a search by passing nextPage back
 * in.
 */
#include "orders/orderhistoryservice.h"

#include "backend/orderhistorynetwork.h"
#include "common/errors.h"
#include "common/preferences.h"
#include "localdb/databasehelper.h"
#include "localdb/orderhistory.h"

namespace {
bool localMode()
{
    return Preferences::instance().getString(PrefKey::localMode, QStringLiteral("N"))
           == QLatin1String("Y");
}

std::vector<OrderHistoryModel::History> rowsOf(OrderHistoryResponse response)
{
    // An empty list is a valid answer; searchPage reads it as the end of the back end's history.
    if (!response.history)
        throw PosError(QStringLiteral("The order history answer has no \"history\" list."));
    return std::move(*response.history);
}
}

QCoro::Task<std::vector<OrderHistoryModel::History>> OrderHistoryService::historyPage(QObject *context,
                                                                                       int page)
{
    if (localMode()) {
        auto local = Databasehelper::instance().getShopHistory(page);
        auto response = co_await std::move(local);
        co_return rowsOf(std::move(response));
    }
    auto remote = OrderHistoryPageNetwork::getShopOrderHistory(context, page);
    auto response = co_await std::move(remote);
    co_return rowsOf(std::move(response));
}

bool OrderHistoryService::matches(const OrderHistoryModel::History &bill, const QString &text,
                                  const QString &field)
{
    if (field == OrderHistory::invoiceKey)
        return bill.order && !bill.order->invoice.isNull() && bill.order->invoice.toText() == text;
    if (field == OrderHistory::orderIdKey)
        return bill.order && !bill.order->id.isNull() && bill.order->id.toText() == text;
    // Any field other than the two order keys is compared with the mobile number.
    return bill.user && bill.user->mobile == text;
}

QCoro::Task<OrderHistoryService::SearchPage> OrderHistoryService::searchPage(QPointer<QObject> context,
                                                                               int page, QString text,
                                                                               QString field,
                                                                               std::function<bool()> wanted)
{
    SearchPage result;
    if (localMode()) {
        auto local = Databasehelper::instance().getparticularShopHistory(page, text, field);
        auto response = co_await std::move(local);
        result.rows = rowsOf(std::move(response));
        result.nextPage = page + 1;
        result.last = int(result.rows.size()) < OrderHistory::pageSize;
        co_return result;
    }
    // Noted at the start because a null pointer later could mean either that no context was given
    // or that it has since been destroyed.
    const bool forScreen = !context.isNull();
    const auto goOn = [&] { return (!forScreen || context) && (!wanted || wanted()); };
    int next = page;
    while (result.pagesRead < maxScanPages && goOn()) {
        auto remote = OrderHistoryPageNetwork::getShopOrderHistory(context.data(), next);
        auto response = co_await std::move(remote);
        std::vector<OrderHistoryModel::History> rows = rowsOf(std::move(response));
        // Starting at page 3, with bills on 3 and 4 and none on 5, the result is pagesRead 2,
        // nextPage 5 and last true.
        if (rows.empty()) {
            result.last = true; // the end of the history, not a page of it
            break;
        }
        ++result.pagesRead;
        ++next;
        for (auto &bill : rows) {
            if (matches(bill, text, field))
                result.rows.push_back(std::move(bill));
        }
        // Tested after the whole page is filtered, so rows may exceed pageSize. Stopping mid-page
        // would lose matches, since the next request starts on the following page.
        if (int(result.rows.size()) >= OrderHistory::pageSize)
            break;
    }
    result.nextPage = next;
    co_return result;
}
