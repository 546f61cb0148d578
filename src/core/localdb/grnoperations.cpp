/*
 * Books goods received and the payments for them into the shop file, and answers the listings
 * built on those rows. grnActivity numbers a note, asks GrnPlan where each line lands, writes the
 * grn lines, adds to or creates products and opens the ledger in grn_Transaction.
 * CleargrnTransaction appends a ledger row per payment instead of changing an earlier one, so a
 * GRN's present due stands on its row with the highest Id. Both writes read what they depend on
 * inside their own transaction, and leaving before commit() stores nothing.
 */
#include "localdb/grnoperations.h"

#include "common/comman.h"
#include "common/measureunits.h"
#include "common/money.h"
#include "grn/duebooking.h"
#include "localdb/localvalues.h"
#include "localdb/purchasenotes.h"
#include "localdb/stock.h"
#include "records/grn.h"

#include <cmath>

namespace {
using LocalValues::orNull;

using PurchaseNotes::RowBuilder;

// %1 takes the match's condition, which holds the one placeholder bound by latestBy. The condition
// picks the barcodes and their latest entryDate; the join then brings every line of that barcode
// and date. If a barcode was entered on the 1st once and on the 5th twice, both lines of the 5th
// come back and the one of the 1st does not.
const char *latestLines =
    "WITH latest AS (SELECT barcode, MAX(entryDate) AS entrydate FROM grn WHERE %1 GROUP BY barcode) "
    "SELECT grn.*, latest.entrydate AS entrydate FROM grn "
    "JOIN latest ON grn.barcode = latest.barcode AND grn.entryDate = latest.entrydate "
    "ORDER BY grn.grnNo";

DbRows latestBy(SqliteConnection &db, const PurchaseNotes::ProductMatch &match, const QString &shopId)
{
    const std::string sql = QString::fromLatin1(latestLines).arg(QLatin1String(match.condition)).toStdString();
    return PurchaseNotes::receivedAndCatalogue(db.select(sql, {match.value}), db, match, shopId);
}

// Written for queries that alias grn_Transaction as t and supplier_detail as s. The supplier has
// to be LEFT JOINed for 'NA' to appear where a ledger row's distributor has no record.
const char *historyColumns =
    "t.grnTransactionId, t.billing_Date, t.grnInvoiceNo, t.total, t.dueAmount, t.distributorId, "
    "t.status, t.settledId, COALESCE(s.name, 'NA') AS name";
}

namespace GrnOperations {

DbRows getAllSupplier(SqliteConnection &db, const QString &shopId)
{
    return db.select("SELECT * FROM supplier_detail WHERE shopId = ? ORDER BY supplierId", {shopId});
}

DbRows getSupplierbyName(SqliteConnection &db, const QString &text)
{
    // The wildcards go into the bound value, not the SQL text. An empty text becomes "%%", which
    // matches every name that is not NULL.
    return db.select("SELECT * FROM supplier_detail WHERE name LIKE ? ORDER BY supplierId",
                     {QString(u'%' + text + u'%')});
}

qint64 addSupplier(SqliteConnection &db, const AddSupplier::Info &info)
{
    RowBuilder row;
    row.add("shopId", orNull(info.shopId));
    row.add("name", orNull(info.name));
    row.add("mobile", orNull(info.mobile));
    row.add("GSTIN", orNull(info.GSTIN));
    row.add("address", orNull(info.address));
    row.add("landLine", orNull(info.landLine));
    row.add("email", orNull(info.email));
    // The insert's own row id: another insert can never be answered in its place.
    return db.insertRow("supplier_detail", row.columns, row.values, true);
}

DbRows getProductFromGrnSearch(SqliteConnection &db, const QString &name, const QString &barcode,
                               const QString &shopId)
{
    return latestBy(db, PurchaseNotes::ProductMatch::nameOrBarcode(name, barcode), shopId);
}

DbRows getProductFromGrnSearchbyScan(SqliteConnection &db, const QString &code, const QString &shopId)
{
    return latestBy(db, PurchaseNotes::ProductMatch::code(code), shopId);
}

qint64 nextGrnNumber(SqliteConnection &db)
{
    // Both tables are asked because a number found in either one is taken. grnActivity calls this
    // inside its transaction, so the number is read and used in the same unit of work.
    return PurchaseNotes::nextNoteNumber(db, {{"grn", "transactionId"},
                                              {"grn_Transaction", "grnTransactionId"}});
}

int dueStatus(double due)
{
    // 153.50 gives 1, 0 gives 0 and -20 gives 2. The exact comparison with 0 suits the due of
    // grnActivity, which round2 has already brought to paise. NaN fails both tests and would come
    // out as 2, which is why grnActivity rejects a due that is not finite first.
    return due > 0 ? 1 : (due == 0 ? 0 : 2);
}

SaveGrnResponse grnActivity(SqliteConnection &db, const SaveGrnModel::Info &note,
                            const std::optional<std::vector<GrnPlan::Stored>> &shown)
{
    // Parsed before the transaction opens, so an unreadable total or paid amount throws before
    // anything is read or written.
    const double total = LocalValues::amount(note.total, "total");
    const double paid = LocalValues::amount(note.paid, "paid");
    const QString shopId = note.shopId.value_or(QString());

    SqliteTransaction transaction(db);
    const qint64 number = nextGrnNumber(db);
    const QString numberText = QString::number(number);

    // Where each line lands is the plan's, from the products as they are inside this
    // transaction; a plan shown from products that have changed since books nothing.
    QStringList codes;
    // One key per line, in line order, even for a line without a barcode: targets[i] and
    // note.products[i] are later read with the same index, so skipping a line here would book
    // goods onto the wrong product.
    std::vector<GrnPlan::Key> keys;
    for (const SaveGrnModel::Products &line : note.products) {
        const auto [quantity, mrp, purchasePrice, sellingPrice] = PurchaseNotes::figures(line);
        const QString barcode = line.barcode.value_or(QString());
        // Read as the plan shown read them (GrnPlan::codesOf): a line without a code has none.
        if (!barcode.isEmpty())
            codes.append(barcode);
        keys.push_back({barcode, line.productCatelogId, mrp, purchasePrice, sellingPrice});
    }
    const std::vector<GrnPlan::Stored> stored = PurchaseNotes::productsOfCodes(db, codes, shopId);
    // Without a shown plan there is nothing to compare, and the note is booked on the products as
    // just read.
    if (shown && !GrnPlan::sameStored(*shown, stored))
        throw DbError(GrnPlan::changedSinceShown);
    const std::vector<GrnPlan::Target> targets = GrnPlan::targets(keys, stored, GrnPlan::Mode::shopFile);
    // The ids of products created by this note, by line index; 0 for a line that created none.
    // Later lines find here the product an earlier line made.
    std::vector<qint64> made(note.products.size(), 0);

    for (size_t i = 0; i < note.products.size(); ++i) {
        const SaveGrnModel::Products &line = note.products[i];
        const GrnPlan::Target &target = targets[i];
        // Taken again from the same line, so the figures booked are those the plan's key was built
        // from.
        const auto [quantity, mrp, purchasePrice, sellingPrice] = PurchaseNotes::figures(line);

        RowBuilder grn = PurchaseNotes::noteLine(numberText, note, line);
        grn.add("flag", QStringLiteral("grn"));
        grn.add("invoiceNo", orNull(note.invoiceNo));
        grn.add("invoiceDate", orNull(note.InvoiceDate));
        grn.add("alertOnProductQuantity", orNull(line.alertOnProductQuantity));
        grn.add("rouge", orNull(line.rouge));
        // The line's own expiry, as the back end keeps it (none is "2099-01-01").
        grn.add("exp_time", line.exp_time && !line.exp_time->isEmpty() ? *line.exp_time : QStringLiteral("2099-01-01"));
        grn.add("productType", QStringLiteral("None"));
        grn.add("measureUnit", orNull(line.measureUnit));
        db.insertRow("grn", grn.columns, grn.values);

        // A product never received takes the line's prices (GrnPlan: one added at the counter
        // holds a purchase price of 0); once received, a new price combination is a product of
        // its own, which a later line of those prices lands on. The product carries the code
        // its line is stored with: a missing one is "0" there, never the empty text a product
        // added at the counter offers. A row taken off sale takes the goods only while nothing
        // of its code is on sale, and keeps its flag.
        const QString hsn = line.hsnNo && !line.hsnNo->isEmpty() ? *line.hsnNo : QStringLiteral("0");
        const std::optional<qint64> product = target.productId ? std::optional(target.productId->toLongLong())
                                              : target.madeBy >= 0 && size_t(target.madeBy) < i
                                                  ? std::optional(made[size_t(target.madeBy)])
                                                  : std::nullopt;
        if (product) {
            RowBuilder set;
            // Prices change just where the plan says so; otherwise the line adds stock and the
            // product keeps its own.
            if (target.takesPrices) {
                set.add("price", round2(mrp));
                set.add("purchaseprice", round2(purchasePrice));
                set.add("sellingPrice", round2(sellingPrice));
            }
            // These are overwritten whether or not prices are taken, so when several lines land on
            // one product the last line's values remain.
            set.add("categoryId", orNull(line.categoryId));
            set.add("gstPercent", orNull(line.gst));
            set.add("hsn", hsn);
            set.add("cess", orNull(line.cess));
            set.add("alertOnProductQuantity", orNull(line.alertOnProductQuantity));
            set.add("rouge", orNull(line.rouge));
            set.add("expiry_date", orNull(line.exp_time));
            set.add("MeasureUnit", orNull(line.measureUnit));
            // The stock fragment comes first in the SET and its placeholder takes quantity, so
            // quantity must stay first in values. The other columns follow in set's order, and the
            // product id is bound last for the WHERE.
            QString sql = QStringLiteral("UPDATE product SET %1").arg(QLatin1String(Stock::movedStock));
            QVariantList values{quantity};
            for (qsizetype c = 0; c < set.columns.size(); ++c) {
                sql += QStringLiteral(", ") + set.columns[c] + QStringLiteral(" = ?");
                values << set.values[c];
            }
            sql += QStringLiteral(" WHERE productCatelogId = ?");
            values << *product;
            db.execute(sql.toStdString(), values);
        } else {
            RowBuilder created;
            created.add("productName", orNull(line.productName));
            created.add("barcode", orNull(line.barcode));
            created.add("categoryId", orNull(line.categoryId));
            // A new product starts with the received quantity itself, to three decimals; there is
            // no earlier stock to add to.
            created.add("quantity", round3(quantity));
            created.add("discount", orNull(line.discount));
            created.add("cess", orNull(line.cess));
            created.add("alertOnProductQuantity", orNull(line.alertOnProductQuantity));
            created.add("rouge", orNull(line.rouge));
            created.add("empId", orNull(line.empId));
            created.add("MeasureUnit", orNull(line.measureUnit));
            // Loose goods received are sold by measure, as the upload forms make them.
            const MeasureUnits::Stored measure = MeasureUnits::stored(line.measureUnit.value_or(QString()));
            created.add("isMeasurable", measure.flag);
            created.add("openStock", measure.flag);
            created.add("weight", measure.weight);
            created.add("gstPercent", orNull(line.gst));
            created.add("hsn", hsn);
            created.add("expiry_date", orNull(line.exp_time));
            created.add("shopId", orNull(note.shopId));
            created.add("price", Comman::formatDouble(mrp));
            created.add("purchaseprice", Comman::formatDouble(purchasePrice));
            created.add("sellingPrice", Comman::formatDouble(sellingPrice));
            // Kept for later lines whose madeBy names this one.
            made[i] = db.insertRow("product", created.columns, created.values);
        }
    }

    // The due in paise: 354 − 200.50 leaves 153.50, not a rupee figure.
    const double due = round2(total - paid);
    // Subtracting or rounding very large amounts can overflow even when each is finite, and
    // dueStatus would still give such a due a status. The throw comes before commit(), so the
    // lines and products written above are dropped too.
    if (!std::isfinite(due))
        throw DbError(QStringLiteral("the due of the GRN is not a finite number"));
    // The GRN's first ledger row, under the same number as its lines; payments later add rows with
    // this grnTransactionId.
    RowBuilder ledger = PurchaseNotes::ledgerRow("grnTransactionId", numberText, note, due);
    ledger.add("grnInvoiceNo", orNull(note.invoiceNo));
    ledger.add("paidAmount", orNull(note.paid));
    ledger.add("paymentMode", orNull(note.payment));
    ledger.add("chequeNo", orNull(note.chequeNo));
    ledger.add("getDate", PurchaseNotes::ledgerTime());
    ledger.add("status", dueStatus(due));
    db.insertRow("grn_Transaction", ledger.columns, ledger.values);
    transaction.commit();

    SaveGrnResponse response;
    response.success = QStringLiteral("ok");
    response.grnNo = numberText;
    return response;
}

DbRows updateGrnTransactionInfo(SqliteConnection &db, const QString &shopId)
{
    // Reads only, despite the name. MAX(Id) per grnTransactionId keeps the newest ledger row of
    // each GRN: with a first row of due 153.50 and a later one of due 0, the GRN is listed once,
    // with due 0. Id also settles the order of GRNs that share a billing_Date.
    const std::string sql = std::string("SELECT ") + historyColumns
                            + " FROM grn_Transaction t LEFT JOIN supplier_detail s ON s.supplierId = t.distributorId "
                              "WHERE t.Id IN (SELECT MAX(Id) FROM grn_Transaction GROUP BY grnTransactionId) "
                              "AND t.shopId = ? ORDER BY t.billing_Date DESC, t.Id DESC";
    return db.select(sql, {shopId});
}

DbRows grnTransactionInfobySupplier(SqliteConnection &db, const QString &shopId, const QString &supplierId)
{
    // The distributor is tested on the GRN's newest ledger row, since older rows are already left
    // out by the MAX(Id) subquery.
    return db.select(
        "SELECT t.Id, t.status, t.grnTransactionId, t.billing_Date, t.grnInvoiceNo, t.total, t.dueAmount, "
        "t.distributorId, COALESCE(s.name, 'NA') AS name "
        "FROM grn_Transaction t LEFT JOIN supplier_detail s ON s.supplierId = t.distributorId "
        "WHERE t.Id IN (SELECT MAX(Id) FROM grn_Transaction GROUP BY grnTransactionId) "
        "AND t.shopId = ? AND t.distributorId = ? ORDER BY t.billing_Date DESC, t.Id DESC",
        {shopId, supplierId});
}

DbRows singleGrnTransactionInfo(SqliteConnection &db, const QString &grnNumber)
{
    // The whole ledger of one GRN in the order it was booked: the row of grnActivity first, then
    // one per payment.
    return db.select("SELECT * FROM grn_Transaction WHERE grnTransactionId = ? ORDER BY Id", {grnNumber});
}

DbRows grnProductDetailInfo(SqliteConnection &db, const QString &grnNumber)
{
    // In this table the note's number is transactionId, and grnNo orders the lines.
    // SaveGrnResponse::grnNo, by contrast, holds the note's number, which is what belongs in
    // grnNumber.
    return db.select("SELECT * FROM grn WHERE transactionId = ? ORDER BY grnNo", {grnNumber});
}

GrnStock getGrnProductStock(SqliteConnection &db)
{
    // An aggregate without GROUP BY gives one row even for an empty table, where SUM is NULL;
    // COALESCE turns that into 0. The purchaseprice answered is a value, not a unit price: 10 at
    // 25.50 and 2 at 100 give 455, with quantity 12 and count 2.
    const std::optional<DbRow> row = db.selectFirst(
        "SELECT COALESCE(SUM(quantity * purchasePrice), 0.0) AS purchaseprice, "
        "COALESCE(SUM(quantity), 0.0) AS quantity, COUNT(*) AS count FROM grn");
    GrnStock stock;
    if (row) {
        // Sums of many lines, to the paisa and to the gram as the lines were.
        stock.purchaseprice = round2(row->value(u"purchaseprice").toDouble());
        stock.quantity = round3(row->value(u"quantity").toDouble());
        stock.count = row->value(u"count").toLongLong();
    }
    return stock;
}

DueBooking::Outcome CleargrnTransaction(SqliteConnection &db, const PayGrnDueAmount::Info &payment)
{
    // Called for the check alone: an amount that cannot be read throws here, before the
    // transaction opens.
    LocalValues::amount(payment.dueAmount, "dueAmount");
    LocalValues::amount(payment.paid, "paid");
    // The due is read inside the write that books the payment: a payment booked meanwhile (at
    // another computer on this shop file) is never left out of the due written.
    SqliteTransaction transaction(db);
    // The newest row is found by GRN number first and must then belong to the payment's shop; if
    // it does not, no row comes back and judge is given no due.
    const std::optional<DbRow> latest = db.selectFirst(
        "SELECT dueAmount FROM grn_Transaction WHERE Id = (SELECT MAX(Id) FROM grn_Transaction "
        "WHERE grnTransactionId = ?) AND shopId = ?",
        {orNull(payment.grnTransactionId), orNull(payment.shopId)});
    DueBooking::Outcome booking =
        DueBooking::judge(payment, latest ? std::optional<QString>(latest->text(u"dueAmount")) : std::nullopt);
    // Returning here leaves the transaction uncommitted, and nothing has been written yet. The
    // caller gets judge's outcome unchanged.
    if (!booking.booked())
        return booking;
    const double due = LocalValues::amount(booking.due, "dueAmount");
    // A new row, not an update, so the earlier dues and payments stay readable. Having the highest
    // Id, it becomes the row the listings show and the next payment is judged against.
    RowBuilder ledger;
    ledger.add("grnTransactionId", orNull(payment.grnTransactionId));
    ledger.add("shopId", orNull(payment.shopId));
    ledger.add("distributorId", orNull(payment.distributorId));
    ledger.add("grnInvoiceNo", orNull(payment.invoiceNo));
    ledger.add("total", orNull(payment.total));
    ledger.add("billing_Date", orNull(payment.InvoiceDate));
    ledger.add("stafId", QStringLiteral("1"));
    ledger.add("paymentMode", orNull(payment.payment));
    ledger.add("paidAmount", orNull(payment.paid));
    ledger.add("dueAmount", booking.due);
    ledger.add("chequeNo", orNull(payment.chequeNo));
    ledger.add("getDate", PurchaseNotes::ledgerTime());
    ledger.add("status", dueStatus(due));
    // An id below 1 means no row was added; the transaction then ends without commit and the
    // caller is told that the payment was not booked.
    if (db.insertRow("grn_Transaction", ledger.columns, ledger.values) < 1)
        return {DueBooking::Outcome::Kind::NotBooked, {}};
    transaction.commit();
    return booking;
}
}
