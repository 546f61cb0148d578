#include "prn/prndata.h"

#include "backend/prnnetwork.h"
#include "backend/shopsession.h"
#include "grn/purchaseoffers.h"
#include "localdb/databasehelper.h"
#include "localdb/localvalues.h"
#include "scanning/counterlookup.h"

namespace PrnData {
namespace {
PrnProductResponse localProducts(const DbRows &rows)
{
    PrnProductResponse response;
    if (rows.empty())
        return response;
    std::vector<PrnProduct::Records> records;
    records.reserve(rows.size());
    for (const DbRow &row : rows)
        records.push_back(LocalValues::recordFromRow<PrnProduct::Records>(row));
    response.records = std::move(records);
    response.count = qint64(rows.size());
    return response;
}
}

QCoro::Task<PrnProductResponse> searchProducts(QObject *context, QString barcodeTail, QString name,
                                               QString distributorId, std::function<void()> onNoConnectionOk)
{
    if (CounterLookup::isLocalMode()) {
        const QString shopId = ShopSession::restore().shopId;
        const DbRows rows =
            co_await Databasehelper::instance().getProductFromPrnSearch(name, barcodeTail, distributorId, shopId);
        co_return localProducts(rows);
    }
    auto call = PrnPageNetwork::answeredProducts(context, barcodeTail, onNoConnectionOk, name,
                                                 std::move(distributorId));
    std::optional<PrnProductResponse> received = co_await std::move(call);
    auto offer = PurchaseOffers::withCatalogue(context, std::move(received), std::move(barcodeTail), std::move(name),
                                               std::move(onNoConnectionOk));
    co_return co_await std::move(offer);
}

QCoro::Task<PrnProductResponse> scanProduct(QObject *context, QString code, QString distributorId,
                                            std::function<void()> onNoConnectionOk)
{
    // Only what this distributor delivered is offered first; a product the shop sells that came
    // by another road (another distributor, the product sheet, the counter's "+") opens its line
    // from the catalogue as a goods-received line does, never as a blank form booked at GST 0.
    std::optional<PrnProductResponse> received;
    if (CounterLookup::isLocalMode()) {
        const QString shopId = ShopSession::restore().shopId;
        const DbRows rows = co_await Databasehelper::instance().getProductFromPrnSearchbyScan(code, distributorId, shopId);
        received = localProducts(rows);
    } else {
        auto call = PrnPageNetwork::answeredProducts(context, QString(), onNoConnectionOk, QString(),
                                                     std::move(distributorId), code);
        received = co_await std::move(call);
    }
    auto offer = PurchaseOffers::orCatalogue(context, std::move(received), std::move(code),
                                             std::move(onNoConnectionOk));
    co_return co_await std::move(offer);
}

QCoro::Task<SavePrnResponse> savePrn(QObject *context, std::function<void()> retry, SavePrnModel::Info note)
{
    if (CounterLookup::isLocalMode())
        co_return co_await Databasehelper::instance().prnactivity(std::move(note));
    SavePrnNtwArgument argument{std::move(note)};
    auto call = SavePrnPageNetwork::savePrnOnServer(context, std::move(retry), std::move(argument));
    co_return co_await std::move(call);
}
}
