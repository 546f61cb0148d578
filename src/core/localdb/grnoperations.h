#pragma once

#include "grn/grnplan.h"
#include "localdb/sqliteconnection.h"

#include <QString>

struct SaveGrnResponse;
namespace AddSupplier { struct Info; }
namespace PayGrnDueAmount { struct Info; }
namespace DueBooking { struct Outcome; }
namespace SaveGrnModel { struct Info; }

/// The three sums over every received line.
struct GrnStock
{
    double purchaseprice = 0;
    double quantity = 0;
    qint64 count = 0;
};

/// Distributors and goods-received notes in the shop file. Runs on the database worker.
namespace GrnOperations {
// Distributors.
DbRows getAllSupplier(SqliteConnection &db, const QString &shopId);
/// Every shop's distributors whose name contains the text (LIKE, ASCII case ignored).
DbRows getSupplierbyName(SqliteConnection &db, const QString &text);
/// Inserts the record's present fields; answers the new row's id.
qint64 addSupplier(SqliteConnection &db, const AddSupplier::Info &info);

// Products received before, in any shop: per barcode, the lines of its latest entry (with
// `entrydate`), offered with the products of the shop `shopId`'s catalogue as
// PurchaseNotes::receivedAndCatalogue offers goods received.
/// By name when `name` is not empty, else by barcodes containing `barcode`.
DbRows getProductFromGrnSearch(SqliteConnection &db, const QString &name, const QString &barcode,
                               const QString &shopId);
DbRows getProductFromGrnSearchbyScan(SqliteConnection &db, const QString &code, const QString &shopId);

/// The note numbers of goods received: one more than the highest in the lines and the ledger.
qint64 nextGrnNumber(SqliteConnection &db);

/// Stores the note in one transaction: a line per product, each landing where GrnPlan::targets
/// places it over the products of its code as they are inside the transaction (stock added to
/// the matching product, or the product created, sold by measure when its unit is a measure),
/// and the ledger's first row with the due in paise. A line that names a catalogue product
/// never received (`productCatelogId`, same shop and barcode) is booked onto that product,
/// which takes the line's prices. With `shown`, the products the plan shown to the clerk was
/// made from: when they are no longer as read (their stock aside), nothing is stored and it
/// throws GrnPlan::changedSinceShown. Throws (nothing stored) when any of it cannot be stored.
SaveGrnResponse grnActivity(SqliteConnection &db, const SaveGrnModel::Info &note,
                            const std::optional<std::vector<GrnPlan::Stored>> &shown = std::nullopt);

// The ledger and the received lines.
DbRows updateGrnTransactionInfo(SqliteConnection &db, const QString &shopId);
DbRows grnTransactionInfobySupplier(SqliteConnection &db, const QString &shopId, const QString &supplierId);
DbRows singleGrnTransactionInfo(SqliteConnection &db, const QString &grnNumber);
DbRows grnProductDetailInfo(SqliteConnection &db, const QString &grnNumber);
GrnStock getGrnProductStock(SqliteConnection &db);
/// Appends one payment to the ledger (new due in paise, the cheque number kept) when the GRN's
/// due, read inside the same transaction, is still the payment's `dueAmount`
/// (DueBooking::judge); otherwise writes nothing and answers the due as it stands. Throws,
/// writing nothing, when the due or the amount is not a number.
DueBooking::Outcome CleargrnTransaction(SqliteConnection &db, const PayGrnDueAmount::Info &payment);

/// 1 while a due remains, 0 when settled, 2 when overpaid.
int dueStatus(double due);
}
