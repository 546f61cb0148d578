#pragma once

#include "localdb/sqliteconnection.h"

#include <QString>
#include <QStringList>

#include <vector>

struct CategoryWiseProductResponse;
struct FavoriteProductsResponse;
struct InsertAddedProductResponse;
struct ProductFav;
struct TopSellingProductResponse;
namespace AddProductWhileBillingPkg { struct Info; }

/// What the counter reads of the catalogue (scan, search, category, favourite and
/// top-selling panels) and the products it creates. Runs on the database worker.
namespace CounterLookups {
DbRows getProductFromSearchbyScan(SqliteConnection &db, const QString &code);
DbRows getProductFromSearch(SqliteConnection &db, const QString &name, const QString &barcode);
CategoryWiseProductResponse getProductsbyCategory(SqliteConnection &db, const QString &categoryId,
                                                  const QString &shopId);
FavoriteProductsResponse getCurrentFavouriteProduct(SqliteConnection &db);
/// Replaces every favourite in one transaction; throws (old list kept) on any failure.
void addfavouriteProduct(SqliteConnection &db, const std::vector<ProductFav> &products,
                         const QString &shopId);
TopSellingProductResponse getTopSellingProducts(SqliteConnection &db, const QString &shopId);
/// The shop's product rows of the given ids, in the ids' order; ids without a row are skipped.
DbRows getProductbyCatelogid(SqliteConnection &db, const QStringList &ids, const QString &shopId);
/// Creates the product of the counter's "+"; throws "Product already exists" when a product of
/// its code (in any letter case) is stored.
InsertAddedProductResponse addProduct(SqliteConnection &db, const AddProductWhileBillingPkg::Info &info);
}
