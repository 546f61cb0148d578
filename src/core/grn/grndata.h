#pragma once

#include "grn/duebooking.h"
#include "grn/grnplan.h"
#include "records/grn.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

class Database;
class QObject;

/// The goods-received screens' reads and writes in both data modes: the shop file when the
/// preference "Y" holds "Y", otherwise the back end; both answer the same records. `context`
/// is the calling screen, over which a back-end call opens its no-connection dialog. Failures
/// reach the caller.
namespace GrnData {

bool isLocalMode();

/// Distributors whose name contains the text (the counters' distributor field and the
/// distributor list's search).
QCoro::Task<SupplierDetailResponse> searchSuppliers(QObject *context, QString text,
                                                    std::function<void()> onNoConnectionOk = {});
/// The session shop's distributors.
QCoro::Task<AllSupplierDetailResponse> allSuppliers(QObject *context);
/// Stores a new distributor; the answer carries its id, or none when it was not stored.
QCoro::Task<AddSupplierResponse> addSupplier(QObject *context, AddSupplier::Info info);

/// Lines received before, by name or barcode tail (one of them empty), offered in both modes as
/// the products they stand for are stored now, beside every other product of the session shop's
/// catalogue that the search finds, each batch of a code at its own prices (on the back end
/// PurchaseOffers::withCatalogue). Nothing found gives a reply without records; the back end's
/// refusal gives GrnProductResponse::empty(); a catalogue that cannot be read throws
/// PurchaseOffers::CatalogueUnread.
QCoro::Task<GrnProductResponse> searchProducts(QObject *context, QString barcodeTail, QString name,
                                               QString distributorId,
                                               std::function<void()> onNoConnectionOk = {});
/// The latest line of that code, its letters in any case, offered as searchProducts offers it,
/// with every product of the code (PurchaseOffers::orCatalogue). Nothing found gives a reply
/// without count, or the back end's reply as it came; the back end's refusal gives
/// GrnProductResponse::empty(); a catalogue that cannot be read throws
/// PurchaseOffers::CatalogueUnread.
QCoro::Task<GrnProductResponse> scanProduct(QObject *context, QString code, QString distributorId,
                                            std::function<void()> onNoConnectionOk = {});

/// The products of the codes as stored now, as a GRN's plan reads them (GrnPlan::Stored): the
/// shop file's of each code exactly, or the session shop's that the counter's look-up of each
/// code finds on the back end, each once. A read that fails throws.
QCoro::Task<std::vector<GrnPlan::Stored>> storedNow(QObject *context, QStringList codes);

/// Saves the note; the caller tests SaveGrnResponse::saved(). With `shown` (the products its
/// plan was made from), the shop file books nothing when they changed since
/// (GrnPlan::changedSinceShown).
QCoro::Task<SaveGrnResponse> saveGrn(QObject *context, std::function<void()> retry, SaveGrnModel::Info note,
                                     std::optional<std::vector<GrnPlan::Stored>> shown = std::nullopt);

QCoro::Task<GrnTransactionHistoryResponse> history(QObject *context);
QCoro::Task<GrnTransactionHistoryResponse> supplierHistory(QObject *context, QString supplierId);
QCoro::Task<GrnTotalStockPurchasePriceResponse> stockTotals(QObject *context);
/// The GRN's ledger rows; locally a row without a staff name shows "admin".
QCoro::Task<SingleGrnTransactionDetailResponse> transactionDetail(QObject *context, QString grnNumber);
QCoro::Task<IndividualGrnProductDetailResponse> productDetail(QObject *context, QString grnNumber);
/// A barcode for a product saved without one: the shop's prefix of this minute and a number
/// drawn until the code is in neither the GRN cart nor the catalogue of the data mode (its
/// inactive products included).
QCoro::Task<QString> generatedBarcode(QObject *context, QString shopId, Database &carts);

/// Books one payment of a GRN's due against the due as it stands when it is booked
/// (DueBooking::judge): in the shop file inside the write that books it; on the back end read
/// just before sending, the body carrying the due as read. Its `dueAmount` is the due the person
/// was shown; a due moved since is answered, with nothing booked.
QCoro::Task<DueBooking::Outcome> payDue(QObject *context, PayGrnDueAmount::Info payment);
}
