/*
 * Carries the GRN calls: supplier and product lookups, saving a note, the history and the payment
 * of a due amount. The lookups by name or barcode, the adding of a supplier and the save go
 * through PurchaseCalls; the supplier list and the history use ApiClient directly, the history
 * with a form from historyForm. saveGrnOnServer and payDueAmount are coroutines because they work
 * on the awaited reply; the other calls hand on the task they are given.
 */
#include "backend/grnnetwork.h"

#include "backend/apiclient.h"
#include "backend/purchasecalls.h"

QCoro::Task<SupplierDetailResponse> GrnPageNetwork::getSupplierByName(QObject *context, QString name,
                                                                      std::function<void()> listener)
{
    return PurchaseCalls::getSupplierByName(context, std::move(name), std::move(listener));
}

namespace {
// Both product searches take their settings from here, so they ask the same address and differ
// only in how the answer is handed back.
PurchaseCalls::SearchVariant productSearch()
{
    return {QStringLiteral("/api/grn/getGrnProduct"), false, "records"};
}
}

// Name, distributor and barcode are all QString, so the compiler does not notice when two of them
// are swapped; keep the order the same here, in answeredProducts and in PurchaseCalls.
QCoro::Task<GrnProductResponse> GrnPageNetwork::getProductByNameOrBarcode(
    QObject *context, QString barcodeTail, std::function<void()> retryAction, QString productName,
    QString distributorId, QString barcode)
{
    return PurchaseCalls::searchReceivedAs<GrnProductResponse>(productSearch(), context, std::move(barcodeTail),
                                                           std::move(retryAction), std::move(productName),
                                                           std::move(distributorId), std::move(barcode));
}

// Runs the same search as getProductByNameOrBarcode, but the result may be empty, so callers must
// test the optional before they use it.
QCoro::Task<std::optional<GrnProductResponse>> GrnPageNetwork::answeredProducts(
    QObject *context, QString barcodeTail, std::function<void()> retryAction, QString productName,
    QString distributorId, QString barcode)
{
    return PurchaseCalls::searchAnsweredAs<GrnProductResponse>(productSearch(), context, std::move(barcodeTail),
                                                           std::move(retryAction), std::move(productName),
                                                           std::move(distributorId), std::move(barcode));
}

QCoro::Task<AddSupplierResponse> GrnPageNetwork::addSupplier(AddSupplierRequest request, QObject *context)
{
    return PurchaseCalls::addSupplier(std::move(request), context);
}

QCoro::Task<AllSupplierDetailResponse> AllSuppliersNetwork::getAllSupplier(AllSupplierDetailRequest request,
                                                                           QObject *context)
{
    // The request is turned into JSON before this function returns, so the task does not depend on
    // the parameter.
    CallForm form = CallForm::reading();
    form.reaction = NoConnection::dismissible;
    form.context = context;
    return ApiClient::postFor<AllSupplierDetailResponse>(QStringLiteral("/api/grn/getSupplierDetail"),
                                                         Json::toText(request), std::move(form));
}

QCoro::Task<SaveGrnResponse> SaveGrnPageNetwork::saveGrnOnServer(QObject *context,
                                                                 std::function<void()> retryAction,
                                                                 SaveGrnNtwArgument argument)
{
    // Overwrites whatever the caller put there, and has to come before Json::toText, which fixes
    // the body. The argument is the coroutine's own copy.
    argument.info.empId = 1;
    auto save = PurchaseCalls::saveNote(QStringLiteral("/api/grn/uploadGrn"), Json::toText(argument),
                                        context, std::move(retryAction));
    // The save gives the raw body, which is parsed only after it has arrived; if the save throws,
    // the exception goes to the caller and nothing is parsed.
    const QByteArray body = co_await std::move(save);
    co_return Json::fromText<SaveGrnResponse>(body);
}

namespace {
// The history's calls read, but for the payment of a due amount.
CallForm historyForm(QObject *context, NoConnection reaction = NoConnection::closeOnly)
{
    // Starts as a form for reading, so a call that changes data must reset that part itself, as
    // payDueAmount does.
    CallForm form = CallForm::reading();
    form.reaction = reaction;
    form.context = context;
    return form;
}
}

// Unlike the other history calls it asks for closeTwo: after a lost connection, "Ok" closes the
// dialog and also the screen under it.
QCoro::Task<GrnTransactionHistoryResponse> GrnHistoryNetwork::getGrnHistory(
    GrnTransactionHistoryRequest request, QObject *context)
{
    return ApiClient::postFor<GrnTransactionHistoryResponse>(
        QStringLiteral("/api/grn/updateGrnTransactionInfo"), Json::toText(request),
        historyForm(context, NoConnection::closeTwo));
}

QCoro::Task<GrnTotalStockPurchasePriceResponse> GrnHistoryNetwork::getTotalItemStockPurchasePrice(
    GrnTotalStockPurchasePriceRequest request, QObject *context)
{
    return ApiClient::postFor<GrnTotalStockPurchasePriceResponse>(
        QStringLiteral("/api/grn/get_grn_products_by_shop"), Json::toText(request), historyForm(context));
}

// Fills the same record as getGrnHistory from another address, but keeps the default closeOnly, so
// the screen stays open after a lost connection.
QCoro::Task<GrnTransactionHistoryResponse> GrnHistoryNetwork::getSupplierGrnHistory(
    SupplierDetailHistoryRequest request, QObject *context)
{
    return ApiClient::postFor<GrnTransactionHistoryResponse>(
        QStringLiteral("/api/grn/grnTransactionInfoBySupplier"), Json::toText(request), historyForm(context));
}

QCoro::Task<SingleGrnTransactionDetailResponse> GrnHistoryNetwork::getTransectionDetail(
    SingleGrnTransactionDetailRequest request, QObject *context)
{
    return ApiClient::postFor<SingleGrnTransactionDetailResponse>(
        QStringLiteral("/api/grn/transactionInfo"), Json::toText(request), historyForm(context));
}

QCoro::Task<IndividualGrnProductDetailResponse> GrnHistoryNetwork::getIndividualGrnProductDetail(
    IndividualGrnProductDetailRequest request, QObject *context)
{
    return ApiClient::postFor<IndividualGrnProductDetailResponse>(
        QStringLiteral("/api/grn/grnProductDetailInfo"), Json::toText(request), historyForm(context));
}

// Takes the context and the close-only dialog from historyForm, then replaces the settings meant
// for reading, since a payment changes data.
QCoro::Task<int> GrnHistoryNetwork::payDueAmount(PayGrnDueAmountRequest request, QObject *context)
{
    CallForm form = historyForm(context);
    // Has to be cleared by hand, because historyForm builds on CallForm::reading().
    form.readOnly = false;
    form.variant = Variant::statusOnSuccess;
    // Only 204 is a success, so a normal return gives 204 and another status reaches the caller as
    // an exception. No body is parsed.
    form.statuses = {204};
    QString path = QStringLiteral("/api/grn/payDueAmount");
    QByteArray body = Json::toText(request);
    const ApiReply reply = co_await ApiClient::post(std::move(path), std::move(body), std::move(form));
    co_return reply.result;
}
