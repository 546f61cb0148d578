#pragma once

#include <QString>

class SqliteConnection;
struct ProductDam;

/// Stock levels (the `quantity` of a product) and damaged stock. Runs on the database worker.
namespace Stock {
/// Throws when no product has the id.
double getProductQuantity(SqliteConnection &db, const QString &productId);
void setProductQuantity(SqliteConnection &db, const QString &productId, double quantity);
/// Moves a product's stock by `change` in one statement (no read before the write).
void changeProductQuantity(SqliteConnection &db, const QString &productId, double change);
/// Books the entry and lowers the stock in one transaction; false (nothing stored) when the
/// product does not exist. Throws when the quantity is not a number.
bool insertdamageProduct(SqliteConnection &db, const ProductDam &entry);
}
