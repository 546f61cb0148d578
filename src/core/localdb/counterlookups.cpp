/*
 * Looks up products for the counter in the local database, replaces the favourites list and stores
 * a product added while billing. Scan and search hand back raw rows, while the category, favourite
 * and top-selling panels turn theirs into records through one helper. The top-selling list is
 * summed on each call from the JSON of recent orders, and the ranked ids are then read back as
 * product rows.
 */
#include "counterlookups.h"

#include "localdb/catalogueoperations.h"
#include "localdb/localvalues.h"
#include "localdb/productsearchindex.h"
#include "records/checkout.h"
#include "records/counter.h"

#include <QHash>

#include <algorithm>

namespace {
const QString active = QStringLiteral("Y");

std::vector<ProductFav> productsOf(const DbRows &rows)
{
    std::vector<ProductFav> products;
    products.reserve(rows.size());
    for (const DbRow &row : rows)
        products.push_back(LocalValues::recordFromRow<ProductFav>(row));
    return products;
}
}

DbRows CounterLookups::getProductFromSearchbyScan(SqliteConnection &db, const QString &code)
{
    // A label scanned with another case of its letters (a scanner set to capitals) is still its
    // product's code.
    return db.select("SELECT * FROM product WHERE barcode = ? COLLATE NOCASE AND IsActive = ?", {code, active});
}

// A name decides alone when one is given; the barcode counts only for an empty name. The search
// index is asked first, with SQL as the fallback.
DbRows CounterLookups::getProductFromSearch(SqliteConnection &db, const QString &name,
                                            const QString &barcode)
{
    ProductSearchIndex &index = db.attachment<ProductSearchIndex>();
    // An empty optional means the index gave no answer, and the LIKE queries below take over. A
    // list without ids is an answer: it returns no rows and skips those queries.
    if (const auto ids = name.isEmpty() ? index.barcodeEndsWith(barcode) : index.nameContains(name)) {
        DbRows rows;
        rows.reserve(ids->size());
        for (const std::int64_t id : *ids) {
            // Rows are read one by one to keep the order of the index's ids. An id without a
            // product row is left out, so the result can be shorter than the id list.
            if (std::optional<DbRow> row =
                    db.selectFirst("SELECT * FROM product WHERE productCatelogId = ?", {qint64(id)}))
                rows.push_back(std::move(*row));
        }
        return rows;
    }
    // The pattern is open at the front only, so 345 finds 8901345 but not 3458901.
    if (name.isEmpty())
        return db.select("SELECT * FROM product WHERE barcode LIKE ? AND IsActive = ?",
                         {QString(u'%' + barcode), active});
    return db.select("SELECT * FROM product WHERE productName LIKE ? AND IsActive = ?",
                     {QString(u'%' + name + u'%'), active});
}

CategoryWiseProductResponse CounterLookups::getProductsbyCategory(SqliteConnection &db,
                                                                  const QString &categoryId,
                                                                  const QString &shopId)
{
    CategoryWiseProductResponse response;
    response.product_detail = productsOf(
        db.select("SELECT * FROM product WHERE categoryId = ? AND shopId = ?", {categoryId, shopId}));
    return response;
}

FavoriteProductsResponse CounterLookups::getCurrentFavouriteProduct(SqliteConnection &db)
{
    // The product's columns come last, so its values win where the two tables share a name.
    FavoriteProductsResponse response;
    // The inner join leaves out a favourite whose product row is gone. Ordering by rank restores
    // the order addfavouriteProduct was given.
    response.products = productsOf(
        db.select("SELECT * FROM favouriteProduct INNER JOIN product "
                  "ON favouriteProduct.productCatelogId = product.productCatelogId "
                  "ORDER BY favouriteProduct.rank ASC"));
    return response;
}

void CounterLookups::addfavouriteProduct(SqliteConnection &db, const std::vector<ProductFav> &products,
                                         const QString &shopId)
{
    SqliteTransaction transaction(db);
    db.execute("DELETE  FROM favouriteProduct ");
    // Ranks count up from 2 in list order, so three products get 2, 3 and 4. An empty list just
    // leaves the table cleared.
    int rank = 2;
    for (const ProductFav &product : products)
        db.insert("INSERT INTO favouriteProduct (productCatelogId, rank, shopId) VALUES (?, ?, ?)",
                  {LocalValues::orNull(product.productCatelogId), rank++, shopId});
    transaction.commit();
}

// Reads at most 30 purchased orders of the last ten days, so in a busy shop the ranking covers a
// shorter time. Orders still in "Register" or saved as "returned" do not count.
TopSellingProductResponse CounterLookups::getTopSellingProducts(SqliteConnection &db, const QString &shopId)
{
    // `time` is "YYYY-MM-DD HH:MM:SS" in UTC, so comparing it with a date keeps every order of
    // that day and after, and lets the index serve the range.
    const DbRows orders = db.select(
        "SELECT raw FROM orders WHERE shopId = ? AND status = ? AND time >= date('now', '-10 days') "
        "ORDER BY time DESC LIMIT 30",
        {shopId, QStringLiteral("purchased")});
    QStringList ids;
    // `ids` keeps the order of first appearance, `totals` the summed quantities. With A 2 and B 5
    // in the newest order and A 4 in an older one, the totals are 6 and 5, so A leads.
    QHash<QString, double> totals;
    for (const DbRow &order : orders) {
        const auto request = Json::fromText<RegisterRequest::Info>(order.text(u"raw").toUtf8());
        if (!request.product)
            continue;
        for (const Product &line : *request.product) {
            // One stored line without pid or quantity ends the whole lookup, whereas an order
            // without a product list is passed over.
            if (!line.pid || !line.quantity)
                throw DbError(QStringLiteral("stored order line without pid or quantity"));
            if (!totals.contains(*line.pid))
                ids.append(*line.pid);
            totals[*line.pid] += *line.quantity;
        }
    }
    // Equal totals keep the order in which the products first appear (newest order first).
    std::stable_sort(ids.begin(), ids.end(),
                     [&](const QString &a, const QString &b) { return totals[a] > totals[b]; });
    TopSellingProductResponse response;
    response.product_detail = productsOf(getProductbyCatelogid(db, ids, shopId));
    return response;
}

DbRows CounterLookups::getProductbyCatelogid(SqliteConnection &db, const QStringList &ids,
                                             const QString &shopId)
{
    DbRows rows;
    // One query for each id keeps the caller's ranking; a single query with IN would not promise
    // the rows in that order.
    for (const QString &id : ids) {
        if (std::optional<DbRow> row = db.selectFirst(
                "SELECT * FROM product WHERE productCatelogId = ? AND shopId = ?", {id, shopId}))
            rows.push_back(std::move(*row));
    }
    return rows;
}

InsertAddedProductResponse CounterLookups::addProduct(SqliteConnection &db,
                                                      const AddProductWhileBillingPkg::Info &info)
{
    CatalogueOperations::refuseStoredCode(db, info.barcode);
    // Columns and values pair up by position, so a column added to one list needs its value at the
    // same place in the other.
    const qint64 id = db.insertRow(
        "product",
        {QStringLiteral("shopId"), QStringLiteral("MeasureUnit"), QStringLiteral("barcode"),
         QStringLiteral("categoryId"), QStringLiteral("discount"), QStringLiteral("empId"),
         QStringLiteral("gstPercent"), QStringLiteral("homeDelivery"), QStringLiteral("isAdded"),
         QStringLiteral("isMeasurable"), QStringLiteral("openStock"), QStringLiteral("productName"),
         QStringLiteral("sellingPrice"), QStringLiteral("price"), QStringLiteral("weight")},
        {LocalValues::orNull(info.shopId), LocalValues::orNull(info.MeasureUnit), LocalValues::orNull(info.barcode),
         LocalValues::orNull(info.categoryId), LocalValues::orNull(info.discount), LocalValues::orNull(info.empId),
         LocalValues::orNull(info.gstPercent), LocalValues::orNull(info.homeDelivery), LocalValues::orNull(info.isAdded),
         LocalValues::orNull(info.isMeasurable), LocalValues::orNull(info.openStock),
         LocalValues::orNull(info.productName), LocalValues::orNull(info.sellingPrice), LocalValues::orNull(info.price),
         LocalValues::orNull(info.weight)});
    InsertAddedProductResponse response;
    // The insert's own rowid is the new row's key, so no other insert can be read instead.
    if (id > 0)
        response.catelogId = QString::number(id);
    return response;
}
