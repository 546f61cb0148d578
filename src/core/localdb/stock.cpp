/*
 * Keeps the quantity column of product: reads it, overwrites it or moves it by a signed change,
 * and books damaged goods against it. Relative moves go through the movedStock assignment, so
 * SQLite adds and rounds in one statement, while an absolute write is rounded here first. The
 * damage booking joins its insert and its stock change in one transaction.
 */
#include "stock.h"

#include "common/comman.h"
#include "common/money.h"
#include "localdb/localvalues.h"
#include "localdb/sqliteconnection.h"
#include "records/damagedstock.h"

#include <nlohmann/json.hpp>

#include <string>

double Stock::getProductQuantity(SqliteConnection &db, const QString &productId)
{
    const std::optional<DbRow> row =
        db.selectFirst("SELECT quantity FROM product WHERE productCatelogId = ?", {productId});
    if (!row)
        throw DbError(QStringLiteral("no product with id ") + productId);
    return LocalValues::number(row->text(u"quantity"), "quantity");
}

DbRows Stock::heldProduct(SqliteConnection &db, const QString &productId, const QString &barcode)
{
    return barcode.isEmpty() ? db.select("SELECT * FROM product WHERE productCatelogId = ?", {productId})
                             : db.select("SELECT * FROM product WHERE productCatelogId = ? AND barcode = ?",
                                         {productId, barcode});
}

void Stock::setProductQuantity(SqliteConnection &db, const QString &productId, double quantity)
{
    db.execute("UPDATE product SET quantity = ? WHERE productCatelogId = ?", {round3(quantity), productId});
}

void Stock::changeProductQuantity(SqliteConnection &db, const QString &productId, double change)
{
    db.execute(std::string("UPDATE product SET ") + movedStock + " WHERE productCatelogId = ?",
               {change, productId});
}

bool Stock::insertdamageProduct(SqliteConnection &db, const ProductDam &entry)
{
    // Read before the transaction opens, so a quantity that is not a number throws before anything
    // is written.
    const double quantity = LocalValues::amount(entry.quantity, "quantity");
    const QString productId = entry.productCatalogId.value_or(QString());
    SqliteTransaction transaction(db);
    // An unknown product returns here without the commit, ahead of both writes.
    if (db.scalar("SELECT 1 FROM product WHERE productCatelogId = ?", {productId}).isNull())
        return false;
    db.insert("INSERT INTO damageProduct (productCatalogId, empid, quantity, shopId) VALUES (?, ?, ?, ?)",
              {productId, QStringLiteral("1"), *entry.quantity,
               LocalValues::orNull(entry.shopId)});
    // Negated because the shared update adds: 0.25 damaged out of 1.5 leaves 1.25.
    changeProductQuantity(db, productId, -quantity);
    transaction.commit();
    return true;
}
