#pragma once

#include "cartstore/prnproducttable.h"
#include "records/prn.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

class QObject;

/// The purchase-return screens' reads and writes in both data modes: the shop file when the
/// preference "Y" holds "Y", otherwise the back end; both answer the same records. The
/// distributor search and the addition of a distributor are those of goods received
/// (GrnData). Failures reach the caller.
namespace PrnData {

/// Lines received from the distributor, by name or barcode tail (one of them empty), offered in
/// both modes as what the distributor delivered, as stored now (PurchaseOffers::Batches::delivered;
/// on the back end PurchaseOffers::withCatalogue). Nothing found gives a reply without records;
/// the back end's refusal gives the empty reply; a catalogue that cannot be read throws
/// PurchaseOffers::CatalogueUnread.
QCoro::Task<PrnProductResponse> searchProducts(QObject *context, QString barcodeTail, QString name,
                                               QString distributorId,
                                               std::function<void()> onNoConnectionOk = {});
/// The latest line of that (cleaned) code from the distributor, offered as searchProducts
/// offers it; when none, the catalogue's products of it, in both modes
/// (PurchaseOffers::orCatalogue). Nothing found gives a reply without count, or the back end's
/// reply as it came; the back end's refusal gives the empty reply; a catalogue that cannot be
/// read throws PurchaseOffers::CatalogueUnread.
QCoro::Task<PrnProductResponse> scanProduct(QObject *context, QString code, QString distributorId,
                                            std::function<void()> onNoConnectionOk = {});

/// The words that refuse a return any of whose `lines` stands for no product of the shop as the
/// catalogue holds it now (its code and three prices, PurchaseOffers::standsFor): its save would
/// move no stock. None when each stands for one. Reads each code of the lines once; a catalogue
/// that cannot be read throws PurchaseOffers::CatalogueUnread.
QCoro::Task<std::optional<QString>> linesOfNoProduct(QObject *context, std::vector<PrnProductTableData> lines);

/// Saves the return; the caller tests SavePrnResponse::saved().
QCoro::Task<SavePrnResponse> savePrn(QObject *context, std::function<void()> retry, SavePrnModel::Info note);
}
