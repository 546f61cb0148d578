// The stand-in's answers to the distributor and goods-received calls: the texts the shop file
// gives, with each save and payment one transaction and GRN numbers never shared.

#include "standinrequest.h"
#include "standinstore.h"

#include "common/comman.h"
#include "common/measureunits.h"
#include "common/money.h"

#include <QDateTime>

#include <nlohmann/json.hpp>

using json = nlohmann::ordered_json;

namespace {

using StandinRequest::text;
using StandinRequest::info;

// Gives no value for a text that isn't a number, so callers can tell that from a real 0.
std::optional<double> number(const QString &t)
{
    return Comman::tryParseDouble(t);
}

// A row as the shop file's records carry it: every value a text, null for SQL NULL.
json rowJson(const StandinDb::Row &row, std::initializer_list<const char *> columns)
{
    json out = json::object();
    for (const char *c : columns) {
        const auto it = row.find(QString::fromLatin1(c));
        if (it == row.end() || !it->second)
            out[c] = nullptr;
        else
            out[c] = it->second->toStdString();
    }
    return out;
}

// Wraps rows in the reply shape the list calls share. No rows give an empty array and a count of
// 0, not an error.
json list(const std::vector<StandinDb::Row> &rows, std::initializer_list<const char *> columns)
{
    json records = json::array();
    for (const auto &row : rows)
        records.push_back(rowJson(row, columns));
    return {{"records", records}, {"count", records.size()}};
}

StandinReply bad()
{
    return StandinStore::reply(400, {{"message", "Bad request"}});
}

// Makes a typed text match literally inside LIKE, and works only where the statement says ESCAPE
// '\'. The backslash must be doubled first, or the ones added for % and _ would be doubled too.
// "50%" becomes "50\%".
QString likeEscaped(QString t)
{
    t.replace(u'\\', QStringLiteral("\\\\"));
    t.replace(u'%', QStringLiteral("\\%"));
    t.replace(u'_', QStringLiteral("\\_"));
    return t;
}

// rowJson looks these names up with their exact case, so they have to be spelled as the query
// returns them; a misspelt one would quietly go out as null.
const std::initializer_list<const char *> supplierColumns{"supplierId", "shopId", "mobile", "name",
                                                         "GSTIN", "address", "landLine", "email"};
// Leaves out measureUnit, which grnProducts adds itself with its own default.
const std::initializer_list<const char *> lineColumns{
    "grnNo", "invoiceNo", "distributorId", "shopId", "barcode", "productName", "quantity", "purchasePrice",
    "discount", "gst", "hsnNo", "mrp", "sellingPrice", "categoryId", "cess", "entryDate", "flag", "exp_time",
    "invoiceDate", "transactionId", "alertOnProductQuantity", "rouge", "productType"};
const std::initializer_list<const char *> historyColumns{"grnTransactionId", "billing_Date", "grnInvoiceNo", "total",
                                                        "dueAmount", "distributorId", "status", "settledId",
                                                        "name"};

// Negative zero equals 0, so the test swaps it for a plain zero and no "-0" can be stored.
QString amountText(double v)
{
    return Comman::numberText(v == 0 ? 0.0 : v);
}

// 1 means money is still owed, 0 settled and 2 overpaid. The exact test against 0 relies on the
// callers passing a due rounded by round2, since a leftover fraction would turn a settled GRN into
// 1 or 2.
int status(double due)
{
    return due > 0 ? 1 : (due == 0 ? 0 : 2);
}

QString now()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

// An empty name is refused because the pattern would become '%%' and match all the shop's
// suppliers. LIKE ignores the case of ASCII letters.
StandinReply suppliersByName(StandinStore &store, const json &request)
{
    const json &f = info(request);
    const QString name = text(f, "name");
    if (name.isEmpty())
        return bad();
    return StandinStore::reply(200, list(store.db().query(
                                             "SELECT * FROM grn_supplier WHERE shopId = ? AND name LIKE '%' || ? || "
                                             "'%' ESCAPE '\\' ORDER BY supplierId",
                                             {text(f, "shopId"), likeEscaped(name)}),
                                         supplierColumns));
}

StandinReply allSuppliers(StandinStore &store, const json &request)
{
    return StandinStore::reply(200, list(store.db().query("SELECT * FROM grn_supplier WHERE shopId = ? ORDER BY supplierId",
                                                          {text(info(request), "shopId")}),
                                         supplierColumns));
}

StandinReply addSupplier(StandinStore &store, const json &request)
{
    const json &f = info(request);
    // The table's NOT NULL doesn't stop an empty text, so the four required fields are checked
    // here.
    for (const char *key : {"shopId", "name", "mobile", "GSTIN"}) {
        if (text(f, key).isEmpty())
            return StandinStore::reply(400, {{"message", "Bad request"}});
    }
    store.db().exec("INSERT INTO grn_supplier (shopId, name, mobile, GSTIN, address, landLine, email) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?)",
                    {text(f, "shopId"), text(f, "name"), text(f, "mobile"), text(f, "GSTIN"), text(f, "address"),
                     text(f, "landLine"), text(f, "email")});
    // The new supplierId goes out as "distributorId", the name under which GRN lines and ledger
    // rows refer to it.
    return StandinStore::reply(200, {{"distributorId", QString::number(store.db().lastInsertId()).toStdString()}});
}

// Finds the most recent receipt of each matching barcode. If both keys are sent, "productName"
// wins and the barcode is ignored.
StandinReply grnProducts(StandinStore &store, const json &request)
{
    const json &f = info(request);
    QString condition;
    QString value;
    if (f.contains("productName")) {
        condition = QStringLiteral("productName LIKE '%' || ? || '%' ESCAPE '\\'");
        value = likeEscaped(text(f, "productName"));
    } else if (f.contains("barcode")) {
        const QString code = text(f, "barcode");
        // A five-digit tail searches barcodes; a longer code is a scan, its letters in any case.
        condition = code.size() == 5 ? QStringLiteral("barcode LIKE '%' || ? || '%' ESCAPE '\\'")
                                     : QStringLiteral("barcode = ? COLLATE NOCASE");
        // Escaped only for LIKE; in the = comparison added backslashes would count as part of the
        // code.
        value = code.size() == 5 ? likeEscaped(code) : code;
    } else {
        return bad();
    }
    // The inner query finds each barcode's latest entry time and the join fetches the lines that
    // carry it. Times are kept to the second, so a barcode entered twice within one second gives
    // two records. The condition is one of the fixed texts above, and what the user typed is bound
    // as a parameter.
    const std::string sql =
        QString("WITH latest AS (SELECT barcode, MAX(entryDate) AS entrydate FROM grn_line WHERE shopId = ? AND " + condition
         + " GROUP BY barcode) SELECT grn_line.*, latest.entrydate AS entrydate FROM grn_line JOIN latest "
           "ON grn_line.barcode = latest.barcode AND grn_line.entryDate = latest.entrydate ORDER BY grnNo")
            .toStdString();
    const auto rows = store.db().query(sql.c_str(), {text(f, "shopId"), value});
    if (rows.empty())
        return StandinStore::reply(200, {{"message", "No product found"}});
    json records = json::array();
    for (const auto &row : rows) {
        json r = rowJson(row, lineColumns);
        // "entrydate" and the "entryDate" of lineColumns differ only in case but are separate
        // keys, both in the row map and in the reply.
        r["entrydate"] = row.at(QStringLiteral("entrydate")).value_or(QString()).toStdString();
        r["measureUnit"] = row.at(QStringLiteral("measureUnit")).value_or(QStringLiteral("NA")).toStdString();
        records.push_back(r);
    }
    return StandinStore::reply(200, {{"records", records}, {"count", records.size()}});
}

// Saves a delivery: for each product one grn_line and a raised stock or a new product, then one
// ledger row with what was paid and what is due. A return or throw before the commit undoes all of
// it, so a bad third line also takes back the first two and their stock.
StandinReply uploadGrn(StandinStore &store, const json &request)
{
    const json &f = info(request);
    const auto total = number(text(f, "total"));
    const auto paid = number(text(f, "paid"));
    const auto products = f.find("products");
    if (!total || !paid || products == f.end() || !products->is_array() || products->empty())
        return StandinStore::reply(400, {{"success", "error"}, {"message", "Bad request"}});
    const QString shopId = text(f, "shopId");
    StandinDb::Transaction transaction(store.db());
    // Looks across all shops, so no two shops share a number; with 41 as the highest this GRN
    // becomes 42. The cast compares as numbers, since as texts "9" is above "10". Payments repeat
    // a GRN's number in the ledger and so don't raise it.
    const auto highest = store.db().query("SELECT COALESCE(MAX(CAST(grnTransactionId AS INTEGER)), 0) AS n FROM grn_ledger");
    const qint64 number = highest.at(0).at(QStringLiteral("n")).value_or(QStringLiteral("0")).toLongLong() + 1;
    const QString grnNo = QString::number(number);
    for (const json &line : *products) {
        // The local variable number hides the function of that name, hence the leading ::.
        const auto quantity = ::number(text(line, "quantity"));
        if (!quantity || text(line, "productName").isEmpty() || text(line, "barcode").isEmpty())
            return StandinStore::reply(400, {{"success", "error"}, {"message", "Bad line"}});
        store.db().exec("INSERT INTO grn_line (transactionId, flag, invoiceNo, invoiceDate, shopId, distributorId, "
                        "quantity, barcode, productName, purchasePrice, discount, gst, hsnNo, mrp, sellingPrice, "
                        "categoryId, cess, exp_time, alertOnProductQuantity, rouge, productType, measureUnit, entryDate) "
                        "VALUES (?, 'grn', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'None', ?, "
                        "datetime('now','localtime'))",
                        {grnNo, text(f, "invoiceNo"), text(f, "InvoiceDate"), shopId, text(f, "distributorId"),
                         text(line, "quantity"), text(line, "barcode"), text(line, "productName"),
                         text(line, "purchasePrice"), text(line, "discount"), text(line, "gst"), text(line, "hsnNo"),
                         text(line, "mrp"), text(line, "sellingPrice"), text(line, "categoryId"), text(line, "cess"),
                         text(line, "exp_time"), text(line, "alertOnProductQuantity"), text(line, "rouge"),
                         text(line, "measureUnit")});
        // Looked up afresh for each line, so a barcode listed twice adds up: 5 creates the
        // product, and 3 more find it and make 8.
        const auto existing = store.db().query("SELECT quantity FROM product WHERE shopId = ? AND barcode = ?",
                                               {shopId, text(line, "barcode")});
        if (!existing.empty()) {
            // A stock that is null or no number counts as 0. Of a product that exists only the
            // quantity changes; the line's prices are kept in grn_line alone.
            const double stock = ::number(existing[0].at(QStringLiteral("quantity")).value_or(QString())).value_or(0);
            // Received stock changes no product's on-sale flag.
            store.db().exec("UPDATE product SET quantity = ? WHERE shopId = ? AND barcode = ?",
                            {Comman::numberText(stock + *quantity), shopId, text(line, "barcode")});
        } else {
            // Loose goods received are sold by measure, as the shop file stores them.
            const MeasureUnits::Stored measure = MeasureUnits::stored(text(line, "measureUnit"));
            // Several fields change names on the way: mrp becomes price, gst gstPercent, hsnNo hsn
            // and exp_time expiry_date. The one measure flag fills both isMeasurable and
            // openStock.
            store.db().exec("INSERT INTO product (shopId, barcode, productName, categoryId, price, sellingPrice, "
                            "purchaseprice, quantity, gstPercent, hsn, MeasureUnit, cess, rouge, "
                            "alertOnProductQuantity, expiry_date, isMeasurable, openStock, weight) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                            {shopId, text(line, "barcode"), text(line, "productName"), text(line, "categoryId"),
                             text(line, "mrp"), text(line, "sellingPrice"), text(line, "purchasePrice"),
                             text(line, "quantity"), text(line, "gst"), text(line, "hsnNo"), text(line, "measureUnit"),
                             text(line, "cess"), text(line, "rouge"), text(line, "alertOnProductQuantity"),
                             text(line, "exp_time"), measure.flag, measure.flag, QString::number(measure.weight)});
        }
    }
    // Rounded because a difference of two doubles can leave a tiny rest, which status would take
    // for a debt. A total of 250 with 100 paid leaves 150 and status 1.
    const double due = round2(*total - *paid);
    // The first ledger row of this GRN; payDue adds later ones under the same number. settledId
    // isn't listed, so it takes the table's default.
    store.db().exec("INSERT INTO grn_ledger (grnTransactionId, shopId, distributorId, stafId, grnInvoiceNo, total, "
                    "paidAmount, dueAmount, paymentMode, chequeNo, billing_Date, getDate, status) "
                    "VALUES (?, ?, ?, '1', ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    {grnNo, shopId, text(f, "distributorId"), text(f, "invoiceNo"), text(f, "total"), text(f, "paid"),
                     amountText(due), text(f, "payment"), text(f, "chequeNo"), text(f, "InvoiceDate"), now(),
                     std::int64_t(status(due))});
    transaction.commit();
    return StandinStore::reply(200, {{"success", "ok"}, {"grnNo", grnNo.toStdString()}});
}

// Payments add rows, so the row with the highest Id for a GRN holds its current due and status.
// The text ends inside the WHERE clause, with a space, so that callers can add "AND ..." or "ORDER
// BY ...". Its one parameter, the shop, comes first. A row without a known supplier is kept under
// the name 'NA'.
const char *latestLedger =
    "SELECT t.*, COALESCE(s.name, 'NA') AS name FROM grn_ledger t LEFT JOIN grn_supplier s "
    "ON s.supplierId = t.distributorId WHERE t.Id IN (SELECT MAX(Id) FROM grn_ledger GROUP BY grnTransactionId) "
    "AND t.shopId = ? ";

StandinReply history(StandinStore &store, const json &request)
{
    const std::string sql = std::string(latestLedger) + "ORDER BY t.billing_Date DESC, t.Id DESC";
    return StandinStore::reply(200, list(store.db().query(sql.c_str(), {text(info(request), "shopId")}), historyColumns));
}

StandinReply supplierHistory(StandinStore &store, const json &request)
{
    const json &f = info(request);
    // The supplier's placeholder follows the shop's, so the values below must be given in that
    // order.
    const std::string sql = std::string(latestLedger) + "AND t.distributorId = ? ORDER BY t.billing_Date DESC, t.Id DESC";
    return StandinStore::reply(200, list(store.db().query(sql.c_str(), {text(f, "shopId"), text(f, "supplierId")}),
                                         historyColumns));
}

// Sums over received lines, not over present stock. Lines of 10 at 2.5 and 4 at 5 give a price of
// 45, a stock of 14 and 2 items. COALESCE turns the null sums of a shop without lines into 0.
StandinReply stockTotals(StandinStore &store, const json &request)
{
    const auto rows = store.db().query(
        "SELECT COALESCE(SUM(CAST(quantity AS REAL) * CAST(purchasePrice AS REAL)), 0.0) AS price, "
        "COALESCE(SUM(CAST(quantity AS REAL)), 0.0) AS stock, COUNT(*) AS items FROM grn_line WHERE shopId = ?",
        {text(info(request), "shopId")});
    // A query of aggregates without GROUP BY returns exactly one row, even for no lines, so at(0)
    // holds.
    const auto value = [&](const char *c) { return rows.at(0).at(QString::fromLatin1(c)).value_or(QString()); };
    return StandinStore::reply(200, {{"Total_Purchase_Price", Comman::numberText(value("price").toDouble()).toStdString()},
                                     {"Total_Item_In_GRN", value("items").toStdString()},
                                     {"Total_Stock_In_GRN", Comman::numberText(value("stock").toDouble()).toStdString()}});
}

// Lists every ledger row of one GRN, the save first and then the payments in the order made. The
// number alone is enough, because uploadGrn counts across shops.
StandinReply transactionInfo(StandinStore &store, const json &request)
{
    const auto rows = store.db().query(
        "SELECT t.*, 'admin' AS name FROM grn_ledger t WHERE grnTransactionId = ? ORDER BY Id",
        {text(info(request), "grnTransactionId")});
    return StandinStore::reply(200, list(rows, {"grnTransactionId", "stafId", "paidAmount", "dueAmount", "paymentMode",
                                                "chequeNo", "billing_Date", "status", "settledId", "Id", "name"}));
}

// The GRN's number is in transactionId; the column called grnNo is the id of the single line and
// only sets the order.
StandinReply productDetail(StandinStore &store, const json &request)
{
    return StandinStore::reply(200, list(store.db().query("SELECT * FROM grn_line WHERE transactionId = ? ORDER BY grnNo",
                                                          {text(info(request), "grnTransactionId")}),
                                         lineColumns));
}

// As the back end does, the new due is the body's "dueAmount" less the amount paid: the program
// reads the GRN's due just before it sends, and the body carries the due as read.
StandinReply payDue(StandinStore &store, const json &request)
{
    // A payment is a new ledger row that repeats the GRN's number, and the earlier rows stay as
    // they were. It becomes the row that latestLedger picks.
    const json &f = info(request);
    const auto due = number(text(f, "dueAmount"));
    const auto paid = number(text(f, "paid"));
    if (!due || !paid || text(f, "grnTransactionId").isEmpty())
        return bad();
    // A due of 150 with 50 paid leaves 100 and status 1; paying 100 more leaves 0 and status 0.
    // Paying beyond the due is accepted and gives a negative due with status 2.
    const double left = round2(*due - *paid);
    StandinDb::Transaction transaction(store.db());
    store.db().exec("INSERT INTO grn_ledger (grnTransactionId, shopId, distributorId, stafId, grnInvoiceNo, total, "
                    "paidAmount, dueAmount, paymentMode, billing_Date, getDate, status) "
                    "VALUES (?, ?, ?, '1', ?, ?, ?, ?, ?, ?, ?, ?)",
                    {text(f, "grnTransactionId"), text(f, "shopId"), text(f, "distributorId"), text(f, "invoiceNo"),
                     text(f, "total"), text(f, "paid"), amountText(left), text(f, "payment"), text(f, "InvoiceDate"),
                     now(), std::int64_t(status(left))});
    transaction.commit();
    return StandinStore::empty(204);
}
}

// Amounts and quantities are TEXT columns, which is why the queries cast them before they add or
// compare. IF NOT EXISTS keeps the data of an existing file, but it also means that a column added
// here won't reach a table already there.
void registerGrnRoutes(StandinStore &store)
{
    store.db().script(R"(
CREATE TABLE IF NOT EXISTS grn_supplier (
  supplierId INTEGER PRIMARY KEY AUTOINCREMENT, shopId TEXT NOT NULL, name TEXT NOT NULL, mobile TEXT NOT NULL,
  GSTIN TEXT NOT NULL, email TEXT, landLine TEXT, address TEXT);
CREATE TABLE IF NOT EXISTS grn_line (
  grnNo INTEGER PRIMARY KEY AUTOINCREMENT, invoiceNo TEXT, distributorId TEXT, shopId TEXT, barcode TEXT NOT NULL,
  productName TEXT NOT NULL, quantity TEXT, purchasePrice TEXT, discount TEXT, gst TEXT, hsnNo TEXT, mrp TEXT,
  sellingPrice TEXT, categoryId TEXT, cess TEXT, entryDate TEXT, flag TEXT, exp_time TEXT, invoiceDate TEXT,
  transactionId TEXT, alertOnProductQuantity TEXT, rouge TEXT, productType TEXT, measureUnit TEXT);
CREATE TABLE IF NOT EXISTS grn_ledger (
  Id INTEGER PRIMARY KEY AUTOINCREMENT, grnTransactionId TEXT NOT NULL, shopId TEXT NOT NULL, distributorId TEXT,
  stafId TEXT, grnInvoiceNo TEXT, total TEXT, paidAmount TEXT, dueAmount TEXT, paymentMode TEXT, chequeNo TEXT,
  billing_Date TEXT, getDate TEXT, status TEXT, settledId TEXT NOT NULL DEFAULT '0');
)");
    store.route(QStringLiteral("/api/grn/getSuppliers"), suppliersByName);
    store.route(QStringLiteral("/api/grn/getSupplierDetail"), allSuppliers);
    store.route(QStringLiteral("/api/grn/addSuppliers"), addSupplier);
    store.route(QStringLiteral("/api/grn/getGrnProduct"), grnProducts);
    store.route(QStringLiteral("/api/grn/uploadGrn"), uploadGrn);
    // Despite its path this call only reads: it returns the shop's GRNs, each with its latest
    // ledger row.
    store.route(QStringLiteral("/api/grn/updateGrnTransactionInfo"), history);
    store.route(QStringLiteral("/api/grn/grnTransactionInfoBySupplier"), supplierHistory);
    store.route(QStringLiteral("/api/grn/get_grn_products_by_shop"), stockTotals);
    store.route(QStringLiteral("/api/grn/transactionInfo"), transactionInfo);
    store.route(QStringLiteral("/api/grn/grnProductDetailInfo"), productDetail);
    store.route(QStringLiteral("/api/grn/payDueAmount"), payDue);
}
