/*
 * Books damaged stock in two passes: the quantities are parsed and checked first, then a single
 * transaction writes a damage row and a stock change per entry. The Databasehelper method runs
 * this as a worker job and turns the outcome into a status number.
 */
#include "damageoperations.h"

#include "common/comman.h"
#include "common/errorlog.h"
#include "localdb/databasehelper.h"
#include "localdb/dbworker.h"
#include "localdb/localstatus.h"
#include "localdb/localvalues.h"
#include "localdb/sqliteconnection.h"
#include "localdb/stock.h"
#include "records/damagedstock.h"

#include <cmath>

std::optional<double> DamageOperations::damagedQuantity(const QString &text)
{
    const std::optional<double> quantity = Comman::tryParseAmount(text.trimmed());
    // NaN compares false with everything, so `<= 0` alone would let it through; the finite check
    // stops it.
    if (!quantity || !std::isfinite(*quantity) || *quantity <= 0)
        return std::nullopt;
    return quantity;
}

bool DamageOperations::insertdamageProducts(SqliteConnection &db, const std::vector<ProductDam> &entries)
{
    if (entries.empty())
        return false;
    // Every quantity is checked before the first write, so a bad one in the last row cannot
    // leave the earlier rows booked.
    std::vector<double> quantities;
    quantities.reserve(entries.size());
    for (const ProductDam &entry : entries) {
        const std::optional<double> quantity = damagedQuantity(entry.quantity.value_or(QString()));
        if (!quantity)
            return false;
        quantities.push_back(*quantity);
    }
    SqliteTransaction transaction(db);
    for (size_t i = 0; i < entries.size(); ++i) {
        const ProductDam &entry = entries[i];
        const QString productId = entry.productCatalogId.value_or(QString());
        // A null scalar means no such product. Returning here skips the commit, so the rows and
        // stock changes of earlier entries are dropped too.
        if (db.scalar("SELECT 1 FROM product WHERE productCatelogId = ?", {productId}).isNull())
            return false;
        db.insert("INSERT INTO damageProduct (productCatalogId, empid, quantity, shopId) VALUES (?, ?, ?, ?)",
                  {productId, QStringLiteral("1"), quantities[i], LocalValues::orNull(entry.shopId)});
        // The change is signed: a quantity of 2.5 is passed as -2.5. A product listed twice, with
        // 2 and 3, is lowered by 5 in total.
        Stock::changeProductQuantity(db, productId, -quantities[i]);
    }
    transaction.commit();
    return true;
}

QCoro::Task<int> Databasehelper::insertdamageProducts(std::vector<ProductDam> entries)
{
    // The job owns the entries, since it may run after this call has returned.
    return m_worker->run([entries = std::move(entries)](SqliteConnection &db) {
        try {
            return LocalStatus::stored(DamageOperations::insertdamageProducts(db, entries));
        } catch (const DbError &error) {
            // Rolled back: nothing of the bookings stays, and the screen offers another try.
            ErrorLog::logToFile(QStringLiteral("Damaged stock not booked: ") + error.text());
            return LocalStatus::stored(false);
        }
    });
}
