#pragma once

#include "localdb/sqliteconnection.h"

#include <QString>

struct SavePrnResponse;
namespace SavePrnModel { struct Info; }

/// Purchase returns in the shop file. Runs on the database worker.
namespace PrnOperations {

/// Lines received from the distributor that can go back to them: per barcode, the lines of
/// its latest entry from that distributor in that shop (with `entrydate`). By name (LIKE, ASCII
/// case ignored) when `name` is not empty, else by barcodes containing `barcodeTail`. Offered
/// as PurchaseNotes::receivedAndCatalogue offers a return to the distributor.
DbRows getProductFromPrnSearch(SqliteConnection &db, const QString &name, const QString &barcodeTail,
                               const QString &distributorId, const QString &shopId);
/// The same for a scanned code: only the barcode equal to it, so a scan never opens another
/// product whose barcode merely contains the code.
DbRows getProductFromPrnSearchbyScan(SqliteConnection &db, const QString &code, const QString &distributorId,
                                     const QString &shopId);

/// One more than the highest return number stored in the lines and the transaction rows.
qint64 nextPrnNumber(SqliteConnection &db);

/// Stores the return in one transaction, numbered inside it: a line per product, the stock
/// of each matching product lowered by its quantity, and the return's transaction row with
/// the due in paise (status 0). Throws (nothing stored) when any of it cannot be stored, or a
/// line matches no product (its stock would not move).
SavePrnResponse prnactivity(SqliteConnection &db, const SavePrnModel::Info &note);
}
