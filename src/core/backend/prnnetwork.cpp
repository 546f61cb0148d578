/*
 * Runs the purchase-return counter's calls through PurchaseCalls, adding only what differs from
 * goods received: the search's path, name-search body and list key, and the save's path and
 * employee id. Both product searches share one variant, so they send the same body and differ only
 * in how they report an unanswered call.
 */
#include "backend/prnnetwork.h"

#include "backend/purchasecalls.h"

QCoro::Task<SupplierDetailResponse> PrnPageNetwork::getSupplierByName(QObject *context, QString name,
                                                                      std::function<void()> listener)
{
    return PurchaseCalls::getSupplierByName(context, std::move(name), std::move(listener));
}

namespace {
PurchaseCalls::SearchVariant productSearch()
{
    // Order matters: path, nameSearchSendsBarcode, listKey. With "distributor" as the list key,
    // listAsRecords moves that list to "records" before PrnProductResponse reads it. The key is
    // kept as a bare pointer that another thread reads later, so it must stay a string literal.
    return {QStringLiteral("/api/prn/prnProduct"), true, "distributor"};
}
}

QCoro::Task<PrnProductResponse> PrnPageNetwork::getProductByNameOrBarcode(
    QObject *context, QString barcodeTail, std::function<void()> retryAction, QString productName,
    QString distributorId, QString barcode)
{
    return PurchaseCalls::searchReceivedAs<PrnProductResponse>(productSearch(), context, std::move(barcodeTail),
                                                           std::move(retryAction), std::move(productName),
                                                           std::move(distributorId), std::move(barcode));
}

QCoro::Task<std::optional<PrnProductResponse>> PrnPageNetwork::answeredProducts(
    QObject *context, QString barcodeTail, std::function<void()> retryAction, QString productName,
    QString distributorId, QString barcode)
{
    return PurchaseCalls::searchAnsweredAs<PrnProductResponse>(productSearch(), context, std::move(barcodeTail),
                                                           std::move(retryAction), std::move(productName),
                                                           std::move(distributorId), std::move(barcode));
}

QCoro::Task<AddSupplierResponse> PrnPageNetwork::addSupplier(AddSupplierRequest request, QObject *context)
{
    return PurchaseCalls::addSupplier(std::move(request), context);
}

QCoro::Task<SavePrnResponse> SavePrnPageNetwork::savePrnOnServer(QObject *context,
                                                                 std::function<void()> retryAction,
                                                                 SavePrnNtwArgument argument)
{
    // Must come before Json::toText below, which fixes the body; `argument` is this call's own
    // copy, so the caller's note is unchanged.
    argument.info.empId = 1;
    auto save = PurchaseCalls::saveNote(QStringLiteral("/api/prn/uploadPrn"), Json::toText(argument), context,
                                        std::move(retryAction));
    const QByteArray body = co_await std::move(save);
    co_return Json::fromText<SavePrnResponse>(body);
}
