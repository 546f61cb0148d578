#include "prn/prndata.h"

#include "backend/prnnetwork.h"
#include "backend/shopsession.h"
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
    auto call = PrnPageNetwork::getProductByNameOrBarcode(context, std::move(barcodeTail),
                                                          std::move(onNoConnectionOk), std::move(name),
                                                          std::move(distributorId));
    co_return co_await std::move(call);
}

QCoro::Task<PrnProductResponse> scanProduct(QObject *context, QString code, QString distributorId,
                                            std::function<void()> onNoConnectionOk)
{
    if (CounterLookup::isLocalMode()) {
        const QString shopId = ShopSession::restore().shopId;
        const DbRows rows = co_await Databasehelper::instance().getProductFromPrnSearchbyScan(code, distributorId, shopId);
        co_return localProducts(rows);
    }
    auto call = PrnPageNetwork::getProductByNameOrBarcode(context, QString(), std::move(onNoConnectionOk), QString(),
                                                          std::move(distributorId), std::move(code));
    co_return co_await std::move(call);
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
