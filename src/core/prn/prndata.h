#pragma once

#include "records/prn.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

class QObject;

/// The purchase-return screens' reads and writes in both data modes: the shop file when the
/// preference "Y" holds "Y", otherwise the back end; both answer the same records. The
/// distributor search and the addition of a distributor are those of goods received
/// (GrnData). Failures reach the caller.
namespace PrnData {

/// Lines received from the distributor, by name or barcode tail (one of them empty), followed
/// in both modes by the session shop's catalogue products of that search that no received line
/// stands for, in the same records (on the back end PurchaseOffers::withCatalogue). Nothing
/// found gives a reply without records; the back end's refusal gives the empty reply.
QCoro::Task<PrnProductResponse> searchProducts(QObject *context, QString barcodeTail, QString name,
                                               QString distributorId,
                                               std::function<void()> onNoConnectionOk = {});
/// The latest line of that (cleaned) code from the distributor; when none, the catalogue's
/// products of it, in both modes (PurchaseOffers::orCatalogue). Nothing found gives a reply
/// without count, or the back end's reply as it came; the back end's refusal gives the empty
/// reply.
QCoro::Task<PrnProductResponse> scanProduct(QObject *context, QString code, QString distributorId,
                                            std::function<void()> onNoConnectionOk = {});

/// Saves the return; the caller tests SavePrnResponse::saved().
QCoro::Task<SavePrnResponse> savePrn(QObject *context, std::function<void()> retry, SavePrnModel::Info note);
}
