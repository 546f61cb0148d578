// The stand-in's answers to the purchase-return calls: the lines received from a distributor
// offered for return, and the save, which stores the return and lowers the matching stock in
// one transaction, numbering returns as the shop file does.

#include "standinrequest.h"
#include "standinstore.h"

#include "common/comman.h"
#include "common/money.h"

#include <nlohmann/json.hpp>

using json = nlohmann::ordered_json;

namespace {

using StandinRequest::text;
using StandinRequest::info;

// Makes typed text match literally in a LIKE pattern; it works only with ESCAPE '\' in the query.
// The backslash has to be doubled first: done last, it would also double the ones put before % and
// _, and those would be wildcards again. "5%_a" becomes "5\%\_a".
QString likeEscaped(QString t)
{
    t.replace(u'\\', QStringLiteral("\\\\"));
    t.replace(u'%', QStringLiteral("\\%"));
    t.replace(u'_', QStringLiteral("\\_"));
    return t;
}

// The save reports failure through a success field holding "error" as well as the 400 status; the
// product list's own refusal carries just a message.
StandinReply refused(const char *message)
{
    return StandinStore::reply(400, {{"success", "error"}, {"message", message}});
}

// Each name is both the column looked up in the row and the key in the reply, so the spelling and
// case matter. The lowercase entrydate at the end is the alias for the newest date in the query,
// equal to the line's entryDate through the join.
const char *const lineColumns[] = {"grnNo", "invoiceNo", "distributorId", "shopId", "barcode", "productName",
                                   "quantity", "purchasePrice", "discount", "gst", "hsnNo", "mrp",
                                   "sellingPrice", "categoryId", "cess", "entryDate", "flag", "exp_time",
                                   "invoiceDate", "transactionId", "alertOnProductQuantity", "rouge",
                                   "productType", "entrydate"};

// The back end answers the list under "distributor".
StandinReply prnProducts(StandinStore &store, const json &request)
{
    const json &f = info(request);
    QString condition;
    QString value;
    // A product name wins when both fields are sent. Only fixed SQL text goes into condition; what
    // the user typed is bound as a parameter.
    if (!text(f, "productName").isEmpty()) {
        condition = QStringLiteral("productName LIKE '%' || ? || '%' ESCAPE '\\'");
        value = likeEscaped(text(f, "productName"));
    } else if (!text(f, "barcode").isEmpty()) {
        const QString code = text(f, "barcode");
        // A five-digit tail searches barcodes; a longer code is a scan of that code, its letters in
        // any case.
        condition = code.size() == 5 ? QStringLiteral("barcode LIKE '%' || ? || '%' ESCAPE '\\'")
                                     : QStringLiteral("barcode = ? COLLATE NOCASE");
        // Escaping belongs to the LIKE form alone: in the equality test an added backslash would
        // count as part of the code and prevent a match.
        value = code.size() == 5 ? likeEscaped(code) : code;
    } else {
        return StandinStore::reply(400, {{"message", "Bad request"}});
    }
    // Narrows the received lines to this shop, distributor and search, then keeps those with the
    // newest entryDate of their barcode. A barcode received on 2026-01-05 and 2026-03-02 is
    // offered from the March line only, while two lines sharing that newest date both stay.
    const std::string sql =
        QString("WITH offered AS (SELECT * FROM grn_line WHERE shopId = ? AND distributorId = ? AND " + condition
                + "), latest AS (SELECT barcode, MAX(entryDate) AS entrydate FROM offered GROUP BY barcode) "
                  "SELECT offered.*, latest.entrydate AS entrydate FROM offered JOIN latest "
                  "ON offered.barcode = latest.barcode AND offered.entryDate = latest.entrydate ORDER BY grnNo")
            .toStdString();
    // The values follow the order of the question marks: shop, distributor, then the one inside
    // condition.
    const auto rows = store.db().query(sql.c_str(), {text(f, "shopId"), text(f, "distributorId"), value});
    json records = json::array();
    for (const auto &row : rows) {
        json r = json::object();
        for (const char *c : lineColumns) {
            const auto it = row.find(QString::fromLatin1(c));
            // A column that is absent and one that is NULL both become JSON null, so each record
            // carries the full set of keys; other values go out as strings.
            r[c] = it == row.end() || !it->second ? json() : json(it->second->toStdString());
        }
        records.push_back(r);
    }
    return StandinStore::reply(200, {{"distributor", records}, {"count", records.size()}});
}

// Saves one return: a prn_line row per product, lower stock where a product matches, and one
// prn_ledger row for the whole. The request's head is checked before the transaction opens, the
// lines as they are written.
StandinReply uploadPrn(StandinStore &store, const json &request)
{
    const json &f = info(request);
    const auto total = Comman::tryParseDouble(text(f, "total"));
    const auto products = f.find("products");
    const QString shopId = text(f, "shopId");
    if (!total || shopId.isEmpty() || text(f, "distributorId").isEmpty() || products == f.end()
        || !products->is_array() || products->empty())
        return refused("Bad request");
    StandinDb::Transaction transaction(store.db());
    // The ids are stored as text, and as text "9" sorts above "10", so without the cast the
    // highest would stick at 9 and 10 would be given out again. An empty ledger yields 0, making
    // the first return 1. The count runs across all shops.
    const auto highest = store.db().query("SELECT COALESCE(MAX(CAST(prnTransactionId AS INTEGER)), 0) AS n FROM prn_ledger");
    const QString prnNo =
        QString::number(highest.at(0).at(QStringLiteral("n")).value_or(QStringLiteral("0")).toLongLong() + 1);
    for (const json &line : *products) {
        // The parsed numbers serve for checking, matching and the stock sum; the line itself is
        // stored with the text as it was sent.
        const auto quantity = Comman::tryParseDouble(text(line, "quantity"));
        const auto mrp = Comman::tryParseDouble(text(line, "mrp"));
        const auto pp = Comman::tryParseDouble(text(line, "purchasePrice"));
        const auto sp = Comman::tryParseDouble(text(line, "sellingPrice"));
        if (!quantity || !mrp || !pp || !sp || text(line, "barcode").isEmpty())
            return refused("Bad line"); // the transaction rolls back: nothing of the return stays
        // The return's number goes into transactionId. The table's own prnNo column is a separate
        // row counter that SQLite fills in.
        store.db().exec("INSERT INTO prn_line (transactionId, shopId, distributorId, quantity, barcode, productName, "
                        "purchasePrice, discount, gst, hsnNo, mrp, sellingPrice, categoryId, cess, entryDate) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, datetime('now','localtime'))",
                        {prnNo, shopId, text(f, "distributorId"), text(line, "quantity"), text(line, "barcode"),
                         text(line, "productName"), text(line, "purchasePrice"), text(line, "discount"),
                         text(line, "gst"), text(line, "hsnNo"), text(line, "mrp"), text(line, "sellingPrice"),
                         text(line, "categoryId"), text(line, "cess")});
        // The product the line stands for: same barcode and prices to two decimals.
        const auto match = store.db().query(
            "SELECT productCatelogId, quantity FROM product WHERE shopId = ? AND barcode = ? "
            "AND round(CAST(price AS REAL), 2) = ? AND round(CAST(purchaseprice AS REAL), 2) = ? "
            "AND round(CAST(sellingPrice AS REAL), 2) = ?",
            {shopId, text(line, "barcode"), round2(*mrp), round2(*pp), round2(*sp)});
        // Without a matching product the line is still saved and no stock changes. If several
        // match, just the first is lowered.
        if (!match.empty()) {
            // Stock is read afresh for each line, so two lines for the same product add up: 10
            // less 2 is saved as 8, and a following line of 3 leaves 5. Missing or unreadable
            // stock counts as 0.
            const double stock =
                Comman::tryParseDouble(match[0].at(QStringLiteral("quantity")).value_or(QString())).value_or(0);
            store.db().exec("UPDATE product SET quantity = ? WHERE productCatelogId = ?",
                            {Comman::numberText(stock - *quantity),
                             match[0].at(QStringLiteral("productCatelogId")).value_or(QString())});
        }
    }
    // Written once, after the lines have passed. The total is kept as sent, while dueAmount starts
    // as that total rounded to two decimals; a result of zero is replaced by a plain 0.0 so that a
    // negative zero, as from -0.001, doesn't show its sign.
    store.db().exec("INSERT INTO prn_ledger (prnTransactionId, shopId, distributorId, stafId, total, dueAmount, "
                    "status, billing_Date) VALUES (?, ?, ?, '1', ?, ?, 0, ?)",
                    {prnNo, shopId, text(f, "distributorId"), text(f, "total"),
                     Comman::numberText(round2(*total) == 0 ? 0.0 : round2(*total)), text(f, "InvoiceDate")});
    // Must come after the last write, since leaving the function without it undoes the lines, the
    // stock changes and the ledger row together.
    transaction.commit();
    return StandinStore::reply(200, {{"success", "ok"}, {"prnNo", prnNo.toStdString()}});
}
}

// Creates the two return tables before the routes that use them are added. IF NOT EXISTS lets this
// run on each start and keeps returns already saved. The save doesn't set settledId, so new ledger
// rows take its default '0'.
void registerPrnRoutes(StandinStore &store)
{
    store.db().script(R"(
CREATE TABLE IF NOT EXISTS prn_line (
  prnNo INTEGER PRIMARY KEY AUTOINCREMENT, transactionId TEXT NOT NULL, shopId TEXT NOT NULL, distributorId TEXT,
  quantity TEXT, barcode TEXT NOT NULL, productName TEXT, purchasePrice TEXT, discount TEXT, gst TEXT, hsnNo TEXT,
  mrp TEXT, sellingPrice TEXT, categoryId TEXT, cess TEXT, entryDate TEXT);
CREATE TABLE IF NOT EXISTS prn_ledger (
  Id INTEGER PRIMARY KEY AUTOINCREMENT, prnTransactionId TEXT NOT NULL, shopId TEXT NOT NULL, distributorId TEXT,
  stafId TEXT, total TEXT, dueAmount TEXT, status TEXT, settledId TEXT NOT NULL DEFAULT '0', billing_Date TEXT);
)");
    store.route(QStringLiteral("/api/prn/prnProduct"), prnProducts);
    store.route(QStringLiteral("/api/prn/uploadPrn"), uploadPrn);
}
