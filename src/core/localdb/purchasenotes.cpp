#include "localdb/purchasenotes.h"

#include "common/comman.h"
#include "common/money.h"
#include "localdb/localvalues.h"
#include "records/prn.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>

#include <string>

std::optional<qint64> PurchaseNotes::matchingProduct(SqliteConnection &db, const QString &barcode,
                                                     const QString &shopId, double mrp,
                                                     double purchasePrice, double sellingPrice)
{
    const QVariant id = db.scalar(
        "SELECT productCatelogId FROM product WHERE barcode = ? AND shopId = ? "
        "AND round(price, 2) = ? AND round(purchaseprice, 2) = ? AND round(sellingPrice, 2) = ? "
        "ORDER BY datetime DESC, productCatelogId DESC LIMIT 1",
        {barcode, shopId, round2(mrp), round2(purchasePrice), round2(sellingPrice)});
    if (id.isNull())
        return std::nullopt;
    return id.toLongLong();
}

std::optional<qint64> PurchaseNotes::productOfLine(SqliteConnection &db, const QString &barcode,
                                                  const QString &shopId, double mrp, double purchasePrice,
                                                  double sellingPrice)
{
    const std::optional<qint64> product = matchingProduct(db, barcode, shopId, mrp, purchasePrice, sellingPrice);
    if (product
        && db.scalar("SELECT p.IsActive = 'N' AND EXISTS (SELECT 1 FROM product a WHERE a.barcode = p.barcode "
                     "AND a.shopId = p.shopId AND a.IsActive <> 'N') FROM product p WHERE p.productCatelogId = ?",
                     {*product})
               .toBool())
        return std::nullopt;
    return product;
}

PurchaseNotes::ProductMatch PurchaseNotes::ProductMatch::nameOrBarcode(const QString &name,
                                                                        const QString &barcodePart)
{
    if (name.isEmpty())
        return {"barcode LIKE ?", QString(u'%' + barcodePart + u'%'), barcodePart.isEmpty()};
    return {"productName LIKE ?", QString(u'%' + name + u'%'), false};
}

PurchaseNotes::ProductMatch PurchaseNotes::ProductMatch::code(const QString &code)
{
    // Whatever the case of its letters, as the counter finds it.
    return {"barcode = ? COLLATE NOCASE", code, code.isEmpty()};
}

namespace {
// A received line of the product's shop stands for the product: same barcode and the three
// prices equal once rounded, the pairing of PurchaseNotes::matchingProduct seen from the product.
const char *standsForProduct =
    "SELECT 1 FROM grn WHERE grn.barcode = product.barcode AND grn.shopId = product.shopId "
    "AND round(grn.mrp, 2) = round(product.price, 2) "
    "AND round(grn.purchasePrice, 2) = round(product.purchaseprice, 2) "
    "AND round(grn.sellingPrice, 2) = round(product.sellingPrice, 2)";
}

namespace {
// The columns of a received line that say what the product is, and the product's own column
// each is read from now.
const std::pair<const char16_t *, const char *> storedNow[] = {
    {u"productName", "productName"}, {u"categoryId", "categoryId"},
    {u"gst", "gstPercent"},          {u"cess", "cess"},
    {u"hsnNo", "COALESCE(hsn, '')"}, {u"exp_time", "expiry_date"},
    {u"alertOnProductQuantity", "alertOnProductQuantity"}, {u"rouge", "rouge"},
    {u"measureUnit", "MeasureUnit"}};

double figureOf(const DbRow &row, QStringView column)
{
    return Comman::tryParseDouble(row.text(column)).value_or(0);
}

// A list of texts as SQLite's json_each reads it, bound as one value.
QString jsonList(const QSet<QString> &texts)
{
    QJsonArray list;
    for (const QString &text : texts)
        list.append(text);
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}
}

DbRows PurchaseNotes::receivedAndCatalogue(DbRows received, SqliteConnection &db, const ProductMatch &match,
                                           const QString &shopId, const std::optional<QString> &returnTo)
{
    std::string columns;
    for (const auto &[line, product] : storedNow)
        columns += std::string(columns.empty() ? "" : ", ") + product;
    const std::string read = "SELECT " + columns + " FROM product WHERE productCatelogId = ?";
    // Each product once, as the first line that stands for it; a line whose code a product of
    // the shop holds but that stands for none (repriced since) gives way to the products of its
    // code; a line of a code no product of the shop holds is offered as it came.
    DbRows offered;
    offered.reserve(received.size());
    QSet<qint64> offeredProducts;
    QSet<QString> repriced;
    QSet<QString> delivered;
    for (DbRow &row : received) {
        const QString barcode = row.text(u"barcode");
        delivered.insert(barcode);
        const std::optional<qint64> product =
            PurchaseNotes::productOfLine(db, barcode, shopId, figureOf(row, u"mrp"), figureOf(row, u"purchasePrice"),
                                         figureOf(row, u"sellingPrice"));
        const std::optional<DbRow> stored = product ? db.selectFirst(read, {*product}) : std::nullopt;
        if (!stored) {
            if (db.scalar("SELECT 1 FROM product WHERE barcode = ? AND shopId = ? LIMIT 1", {barcode, shopId}).isNull())
                offered.push_back(std::move(row));
            else
                repriced.insert(barcode);
            continue;
        }
        if (offeredProducts.contains(*product))
            continue;
        offeredProducts.insert(*product);
        const QStringList names = row.columns();
        QVariantList values = row.values();
        for (size_t i = 0; i < std::size(storedNow); ++i) {
            const qsizetype at = names.indexOf(QString::fromUtf16(storedNow[i].first));
            if (at >= 0)
                values[at] = stored->values().at(qsizetype(i));
        }
        offered.emplace_back(std::make_shared<const QStringList>(names), std::move(values));
    }
    if (match.blank && repriced.isEmpty() && (!returnTo || delivered.isEmpty()))
        return offered;
    // Goods received: every product the match picks, each batch of a code at its own prices.
    // A return: what the distributor delivered, an older batch of theirs too (a scan of a code
    // they never delivered reads the catalogue afterwards, PurchaseOffers::orCatalogue). Both:
    // the products of a code whose line was repriced since. Only a product no received line of
    // the shop stands for carries its id: a line opened from it is booked onto it at the line's
    // prices. A product without an HSN code offers an empty one, not the text "null".
    std::string picked;
    QVariantList params{shopId};
    if (returnTo) {
        picked = std::string("(barcode IN (SELECT value FROM json_each(?)) AND EXISTS (") + standsForProduct
                 + " AND grn.distributorId = ?)";
        params << jsonList(delivered) << *returnTo;
    } else {
        picked = std::string("(") + (match.blank ? "0" : match.condition);
        if (!match.blank)
            params << match.value;
    }
    picked += ") OR barcode IN (SELECT value FROM json_each(?))";
    params << jsonList(repriced);
    const std::string sql =
        std::string("SELECT productCatelogId AS offeredId, CASE WHEN NOT EXISTS (") + standsForProduct
        + ") THEN productCatelogId END AS productCatelogId, shopId, barcode, productName, purchaseprice AS "
          "purchasePrice, gstPercent AS gst, COALESCE(hsn, '') AS hsnNo, price AS mrp, sellingPrice, categoryId, cess, "
          "expiry_date AS exp_time, alertOnProductQuantity, rouge, MeasureUnit AS measureUnit "
          "FROM product WHERE shopId = ? AND ("
        + picked + ") ORDER BY datetime DESC, productCatelogId DESC";
    for (DbRow &row : db.select(sql, params)) {
        if (!offeredProducts.contains(row.value(u"offeredId").toLongLong()))
            offered.push_back(std::move(row));
    }
    return offered;
}

std::vector<GrnPlan::Stored> PurchaseNotes::productsOfCodes(SqliteConnection &db, const QStringList &codes,
                                                           const QString &shopId)
{
    const std::string sql =
        std::string("SELECT productCatelogId, shopId, datetime, productName, barcode, hsn, categoryId, IsActive, "
                    "quantity, purchaseprice, price, sellingPrice, MeasureUnit, gstPercent, alertOnProductQuantity, "
                    "rouge, cess, expiry_date, EXISTS (")
        + standsForProduct + ") AS received FROM product WHERE barcode = ? AND shopId = ? ORDER BY productCatelogId";
    std::vector<GrnPlan::Stored> stored;
    QStringList read;
    for (const QString &code : codes) {
        if (code.isEmpty() || read.contains(code))
            continue;
        read.append(code);
        for (const DbRow &row : db.select(sql, {code, shopId})) {
            const auto optional = [&](const char16_t *column) -> std::optional<QString> {
                const QVariant v = row.value(column);
                return v.isNull() ? std::nullopt : std::optional(row.text(column));
            };
            GrnPlan::Stored s;
            BillingPage::Products &p = s.product;
            p.productCatelogId = row.text(u"productCatelogId");
            p.shopId = row.text(u"shopId");
            p.datetime = optional(u"datetime");
            p.productName = row.text(u"productName");
            p.barcode = row.text(u"barcode");
            p.hsn = optional(u"hsn");
            p.categoryId = optional(u"categoryId");
            p.IsActive = optional(u"IsActive");
            p.quantity = optional(u"quantity");
            p.purchaseprice = optional(u"purchaseprice");
            p.price = row.text(u"price");
            p.sellingPrice = row.text(u"sellingPrice");
            p.MeasureUnit = row.text(u"MeasureUnit");
            p.gstPercent = optional(u"gstPercent");
            p.alertOnProductQuantity = optional(u"alertOnProductQuantity");
            p.rouge = optional(u"rouge");
            p.cess = optional(u"cess");
            p.expiry_date = optional(u"expiry_date");
            s.received = row.value(u"received").toBool();
            stored.push_back(std::move(s));
        }
    }
    return stored;
}

qint64 PurchaseNotes::nextNoteNumber(SqliteConnection &db, const std::vector<NumberColumn> &columns)
{
    qint64 highest = 0;
    for (const NumberColumn &c : columns) {
        // Only texts made of digits count: a stray value elsewhere never restarts the series.
        // Ordered by the number, so that an index on it (the GRN and return tables have one) answers at
        // once instead of a scan of the whole table.
        const std::string column(c.column);
        const std::string number = "CAST(" + column + " AS INTEGER)";
        const std::string sql = "SELECT " + number + " FROM " + std::string(c.table) + " WHERE " + column
                                + " != '' AND " + column + " NOT GLOB '*[^0-9]*' ORDER BY " + number
                                + " DESC LIMIT 1";
        const QVariant value = db.scalar(sql);
        if (!value.isNull())
            highest = std::max(highest, value.toLongLong());
    }
    return highest + 1;
}

QString PurchaseNotes::amountText(double value)
{
    // A due that rounds to nothing is stored as 0.0, never as -0.0.
    return Comman::numberText(value == 0 ? 0.0 : value);
}

QString PurchaseNotes::ledgerTime()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

void PurchaseNotes::RowBuilder::add(const char *column, const QVariant &value)
{
    if (value.isNull())
        return;
    columns << QString::fromLatin1(column);
    values << value;
}

template<class Line>
PurchaseNotes::LineFigures PurchaseNotes::figures(const Line &line)
{
    // Goods counted in or out: finite figures, none below zero.
    const auto figure = [](const std::optional<QString> &text, const char *what) {
        const double value = LocalValues::amount(text, what);
        if (value < 0)
            throw DbError(QString::fromLatin1(what) + QStringLiteral(" is below zero: ") + *text);
        return value;
    };
    return {figure(line.quantity, "quantity"), figure(line.mrp, "mrp"), figure(line.purchasePrice, "purchasePrice"),
            figure(line.sellingPrice, "sellingPrice")};
}

template<class Note, class Line>
PurchaseNotes::RowBuilder PurchaseNotes::noteLine(const QString &number, const Note &note, const Line &line)
{
    using LocalValues::orNull;
    const auto textOr = [](const std::optional<QString> &text, const QString &absentOrEmpty) {
        return text && !text->isEmpty() ? *text : absentOrEmpty;
    };
    RowBuilder row;
    row.add("transactionId", number);
    row.add("shopId", orNull(note.shopId));
    row.add("distributorId", orNull(note.distributorId));
    row.add("quantity", orNull(line.quantity));
    row.add("barcode", orNull(line.barcode));
    row.add("productName", orNull(line.productName));
    row.add("purchasePrice", orNull(line.purchasePrice));
    row.add("discount", textOr(line.discount, QStringLiteral("0")));
    row.add("gst", orNull(line.gst));
    row.add("hsnNo", textOr(line.hsnNo, QStringLiteral("0")));
    row.add("mrp", orNull(line.mrp));
    row.add("sellingPrice", orNull(line.sellingPrice));
    row.add("categoryId", orNull(line.categoryId));
    row.add("cess", orNull(line.cess));
    return row;
}

template<class Note>
PurchaseNotes::RowBuilder PurchaseNotes::ledgerRow(const char *idColumn, const QString &number, const Note &note,
                                                   double due)
{
    using LocalValues::orNull;
    RowBuilder row;
    row.add(idColumn, number);
    row.add("shopId", orNull(note.shopId));
    row.add("distributorId", orNull(note.distributorId));
    row.add("stafId", QStringLiteral("1"));
    row.add("total", orNull(note.total));
    row.add("dueAmount", amountText(due));
    row.add("billing_Date", orNull(note.InvoiceDate));
    return row;
}

template PurchaseNotes::LineFigures PurchaseNotes::figures(const SaveGrnModel::Products &);
template PurchaseNotes::LineFigures PurchaseNotes::figures(const SavePrnModel::Products &);
template PurchaseNotes::RowBuilder PurchaseNotes::noteLine(const QString &, const SaveGrnModel::Info &,
                                                           const SaveGrnModel::Products &);
template PurchaseNotes::RowBuilder PurchaseNotes::noteLine(const QString &, const SavePrnModel::Info &,
                                                           const SavePrnModel::Products &);
template PurchaseNotes::RowBuilder PurchaseNotes::ledgerRow(const char *, const QString &, const SaveGrnModel::Info &,
                                                            double);
template PurchaseNotes::RowBuilder PurchaseNotes::ledgerRow(const char *, const QString &, const SavePrnModel::Info &,
                                                            double);
