#include "localdb/prnoperations.h"

#include "common/money.h"
#include "localdb/databasehelper.h"
#include "localdb/dbworker.h"
#include "localdb/localvalues.h"
#include "localdb/purchasenotes.h"
#include "localdb/stock.h"
#include "records/prn.h"

#include <string>

namespace {
using LocalValues::orNull;

// The latest entry of each barcode among the distributor's lines in the shop, then the catalogue
// products PurchaseNotes::receivedAndCatalogue offers a return to that distributor; the match's
// value is bound after the distributor and the shop.
DbRows latestFromDistributor(SqliteConnection &db, const PurchaseNotes::ProductMatch &match,
                             const QString &distributorId, const QString &shopId)
{
    const std::string sql =
        std::string("WITH offered AS (SELECT * FROM grn WHERE distributorId = ? AND shopId = ? AND ")
        + match.condition
        + "), latest AS (SELECT barcode, MAX(entryDate) AS entrydate FROM offered GROUP BY barcode) "
          "SELECT offered.*, latest.entrydate AS entrydate FROM offered "
          "JOIN latest ON offered.barcode = latest.barcode AND offered.entryDate = latest.entrydate "
          "ORDER BY offered.grnNo";
    return PurchaseNotes::receivedAndCatalogue(db.select(sql, {distributorId, shopId, match.value}), db, match,
                                              shopId, distributorId);
}
}

namespace PrnOperations {

DbRows getProductFromPrnSearch(SqliteConnection &db, const QString &name, const QString &barcodeTail,
                               const QString &distributorId, const QString &shopId)
{
    return latestFromDistributor(db, PurchaseNotes::ProductMatch::nameOrBarcode(name, barcodeTail), distributorId,
                                 shopId);
}

DbRows getProductFromPrnSearchbyScan(SqliteConnection &db, const QString &code, const QString &distributorId,
                                     const QString &shopId)
{
    return latestFromDistributor(db, PurchaseNotes::ProductMatch::code(code), distributorId, shopId);
}

qint64 nextPrnNumber(SqliteConnection &db)
{
    return PurchaseNotes::nextNoteNumber(db, {{"PRN", "transactionId"}, {"prn_Transaction", "prnTransactionId"}});
}

SavePrnResponse prnactivity(SqliteConnection &db, const SavePrnModel::Info &note)
{
    const double total = LocalValues::amount(note.total, "total");
    const QString shopId = note.shopId.value_or(QString());

    SqliteTransaction transaction(db);
    // Numbered inside the write transaction: two saves can never share a number, and a
    // one-line first return does not make the second one "1" again.
    const QString numberText = QString::number(nextPrnNumber(db));

    for (const SavePrnModel::Products &line : note.products) {
        const auto [quantity, mrp, purchasePrice, sellingPrice] = PurchaseNotes::figures(line);
        const PurchaseNotes::RowBuilder prn = PurchaseNotes::noteLine(numberText, note, line);
        db.insertRow("PRN", prn.columns, prn.values);

        // A line whose prices match no product would move no stock: the return is refused
        // whole (its screen says so before it is sent). A return changes nothing of the product
        // but its stock: the line's category is the one it was offered with, which the
        // catalogue may have changed since.
        const QString barcode = line.barcode.value_or(QString());
        const auto product = PurchaseNotes::matchingProduct(db, barcode, shopId, mrp, purchasePrice, sellingPrice);
        if (!product)
            throw DbError(line.productName.value_or(QString()) + QStringLiteral(" (barcode ") + barcode
                          + QStringLiteral(") stands for no product at its prices: no stock would move"));
        db.execute(std::string("UPDATE product SET ") + Stock::movedStock + " WHERE productCatelogId = ?",
                   {-quantity, *product});
    }

    // The due keeps its paise, as a GRN's does: 99.5 stays 99.5.
    PurchaseNotes::RowBuilder row = PurchaseNotes::ledgerRow("prnTransactionId", numberText, note, round2(total));
    row.add("status", 0);
    db.insertRow("prn_Transaction", row.columns, row.values);
    transaction.commit();

    SavePrnResponse response;
    response.success = QStringLiteral("ok");
    response.prnNo = numberText;
    return response;
}
}

QCoro::Task<DbRows> Databasehelper::getProductFromPrnSearch(QString name, QString barcodeTail,
                                                            QString distributorId, QString shopId)
{
    return m_worker->run([name, barcodeTail, distributorId, shopId](SqliteConnection &db) {
        return PrnOperations::getProductFromPrnSearch(db, name, barcodeTail, distributorId, shopId);
    });
}

QCoro::Task<DbRows> Databasehelper::getProductFromPrnSearchbyScan(QString code, QString distributorId,
                                                                  QString shopId)
{
    return m_worker->run([code, distributorId, shopId](SqliteConnection &db) {
        return PrnOperations::getProductFromPrnSearchbyScan(db, code, distributorId, shopId);
    });
}

QCoro::Task<SavePrnResponse> Databasehelper::prnactivity(SavePrnModel::Info note)
{
    return m_worker->run([note](SqliteConnection &db) { return PrnOperations::prnactivity(db, note); });
}
