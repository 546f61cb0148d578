#pragma once

#include "localdb/sqliteconnection.h"

#include <QString>

#include <optional>
#include <string_view>
#include <vector>

/// What goods received and purchase returns share in the shop file: finding the catalogue
/// product a received or returned line stands for, and numbering a note. Runs on the database
/// worker, inside the caller's transaction.
namespace PurchaseNotes {

/// The product a line stands for: same barcode and shop, and MRP, purchase price and selling
/// price equal once both sides are rounded to two decimals; of several, the newest (latest
/// `datetime`, then the highest id). Active and inactive products both count.
std::optional<qint64> matchingProduct(SqliteConnection &db, const QString &barcode, const QString &shopId,
                                      double mrp, double purchasePrice, double sellingPrice);

/// A column that holds note numbers, as table and column (fixed names of the program).
struct NumberColumn
{
    std::string_view table;
    std::string_view column;
};

/// The next note number: one more than the highest whole number held in any of the columns
/// (1 when none holds one). Call it inside the write transaction that stores the note, so two
/// saves can never take the same number.
qint64 nextNoteNumber(SqliteConnection &db, const std::vector<NumberColumn> &columns);

/// The stored form of an amount: its shortest text with ".0" on whole values ("153.5", "0.0").
QString amountText(double value);

/// The local date and time of a ledger row: "yyyy-MM-dd HH:mm:ss.zzz".
QString ledgerTime();
}
