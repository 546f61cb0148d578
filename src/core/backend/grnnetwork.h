#pragma once

#include "records/grn.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QObject;

/// The GRN counter's back-end calls.
class GrnPageNetwork
{
public:
    /// POST /api/grn/getSuppliers with {"name", "shopId"}; see PurchaseCalls::getSupplierByName.
    static QCoro::Task<SupplierDetailResponse> getSupplierByName(QObject *context, QString name,
                                                                 std::function<void()> listener = {});
    /// POST /api/grn/getGrnProduct: the name, else the barcode tail, else the whole `barcode`,
    /// with the shop and the distributor. A refused call or a lost connection (after the
    /// dialog, whose "Ok" runs `retryAction`) answers GrnProductResponse::empty().
    static QCoro::Task<GrnProductResponse> getProductByNameOrBarcode(
        QObject *context, QString barcodeTail, std::function<void()> retryAction, QString productName,
        QString distributorId, QString barcode = QString());
    /// getProductByNameOrBarcode, but none when nothing was answered (a refused call, a lost
    /// connection after its dialog), so that a caller tells that from a search that found nothing.
    static QCoro::Task<std::optional<GrnProductResponse>> answeredProducts(
        QObject *context, QString barcodeTail, std::function<void()> retryAction, QString productName,
        QString distributorId, QString barcode = QString());
    /// POST /api/grn/addSuppliers; a status other than 200 throws AddSupplierRefused.
    static QCoro::Task<AddSupplierResponse> addSupplier(AddSupplierRequest request, QObject *context);
};

/// The distributor list's full load.
class AllSuppliersNetwork
{
public:
    /// POST /api/grn/getSupplierDetail; 200 gives the list. Dismissible dialog.
    static QCoro::Task<AllSupplierDetailResponse> getAllSupplier(AllSupplierDetailRequest request,
                                                                 QObject *context);
};

/// The GRN save.
class SaveGrnPageNetwork
{
public:
    /// POST /api/grn/uploadGrn (the note's `empId` always goes as the number 1); 200 gives the
    /// reply; the no-connection dialog's "Ok" runs `retryAction`.
    static QCoro::Task<SaveGrnResponse> saveGrnOnServer(QObject *context, std::function<void()> retryAction,
                                                        SaveGrnNtwArgument argument);
};

/// The GRN history, its details, stock totals and due payment.
class GrnHistoryNetwork
{
public:
    /// POST /api/grn/updateGrnTransactionInfo (a read); "Ok" of its dialog also closes the screen.
    static QCoro::Task<GrnTransactionHistoryResponse> getGrnHistory(GrnTransactionHistoryRequest request,
                                                                    QObject *context);
    /// POST /api/grn/get_grn_products_by_shop.
    static QCoro::Task<GrnTotalStockPurchasePriceResponse> getTotalItemStockPurchasePrice(
        GrnTotalStockPurchasePriceRequest request, QObject *context);
    /// POST /api/grn/grnTransactionInfoBySupplier.
    static QCoro::Task<GrnTransactionHistoryResponse> getSupplierGrnHistory(
        SupplierDetailHistoryRequest request, QObject *context);
    /// POST /api/grn/transactionInfo.
    static QCoro::Task<SingleGrnTransactionDetailResponse> getTransectionDetail(
        SingleGrnTransactionDetailRequest request, QObject *context);
    /// POST /api/grn/grnProductDetailInfo.
    static QCoro::Task<IndividualGrnProductDetailResponse> getIndividualGrnProductDetail(
        IndividualGrnProductDetailRequest request, QObject *context);
    /// POST /api/grn/payDueAmount; only 204 is success and answers 204.
    static QCoro::Task<int> payDueAmount(PayGrnDueAmountRequest request, QObject *context);
};
