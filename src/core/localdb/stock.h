#pragma once

#include "localdb/sqliteconnection.h"

#include <QString>

#include <optional>

struct ProductDam;

/// Stock levels (the `quantity` of a product) and damaged stock. Runs on the database worker.
namespace Stock {
/// The assignment that moves the stock by a bound change (the one parameter). Stock is kept
/// to the gram: 0.1 kg received and then 0.2 kg is 0.3, not the 0.30000000000000004 binary
/// adding leaves, and no later sale, return or damage drifts it further.
inline constexpr const char *movedStock = "quantity = ROUND(quantity + ?, 3)";

/// Throws when no product has the id.
double getProductQuantity(SqliteConnection &db, const QString &productId);
/// The row of the product of that id, while it carries `barcode` (any barcode when empty); no
/// row without such a product.
DbRows heldProduct(SqliteConnection &db, const QString &productId, const QString &barcode);
/// Writes the stock to the gram.
void setProductQuantity(SqliteConnection &db, const QString &productId, double quantity);
/// Moves a product's stock by `change` in one statement (no read before the write).
void changeProductQuantity(SqliteConnection &db, const QString &productId, double change);
/// Books the entry and lowers the stock in one transaction; false (nothing stored) when the
/// product does not exist. Throws when the quantity is not a number.
bool insertdamageProduct(SqliteConnection &db, const ProductDam &entry);
}
