#pragma once

#include "records/prn.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QObject;

/// The purchase-return counter's back-end calls: the goods-received calls' variants.
class PrnPageNetwork
{
public:
    /// POST /api/grn/getSuppliers; see PurchaseCalls::getSupplierByName.
    static QCoro::Task<SupplierDetailResponse> getSupplierByName(QObject *context, QString name,
                                                                 std::function<void()> listener = {});
    /// POST /api/prn/prnProduct: the name (with an empty "barcode" as fourth key), else the
    /// barcode tail, else the whole `barcode`, with the shop and the distributor. The reply's
    /// "distributor" list becomes `records`. A refused call or a lost connection (after the
    /// dialog, whose "Ok" runs `retryAction`) answers PrnProductResponse::empty().
    static QCoro::Task<PrnProductResponse> getProductByNameOrBarcode(
        QObject *context, QString barcodeTail, std::function<void()> retryAction, QString productName,
        QString distributorId, QString barcode = QString());
    /// getProductByNameOrBarcode, but none when nothing was answered (a refused call, a lost
    /// connection after its dialog), so that a caller tells that from a search that found nothing.
    static QCoro::Task<std::optional<PrnProductResponse>> answeredProducts(
        QObject *context, QString barcodeTail, std::function<void()> retryAction, QString productName,
        QString distributorId, QString barcode = QString());
    /// POST /api/grn/addSuppliers; a status other than 200 throws AddSupplierRefused.
    static QCoro::Task<AddSupplierResponse> addSupplier(AddSupplierRequest request, QObject *context);
};

/// The return's save.
class SavePrnPageNetwork
{
public:
    /// POST /api/prn/uploadPrn (`empId` the number 1, `invoiceNo` "", `payment` "Cash", every
    /// line's `parentPosition` "1"); 200 gives the reply, any other status fails with "Failed
    /// to create album."; the no-connection dialog's "Ok" runs `retryAction`, then the call
    /// fails with "No Internet connection".
    static QCoro::Task<SavePrnResponse> savePrnOnServer(QObject *context, std::function<void()> retryAction,
                                                        SavePrnNtwArgument argument);
};
