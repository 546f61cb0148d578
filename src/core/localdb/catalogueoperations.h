#pragma once

#include "localdb/sqliteconnection.h"

#include <QSet>
#include <QString>

#include <optional>

struct Field;
namespace InsertProduct { struct Info; }
namespace ShopProductInfoModel { struct Info; }
namespace ShopProductInfoUpdateModel { struct Info; }
namespace UpdateProductModel { struct Info; }

/// The catalogue screens' local reads and writes. Runs on the database worker. Column names
/// come only from the records' own key tables; every value is a bound parameter.
namespace CatalogueOperations {
/// Rows in a page of the catalogue's lists.
constexpr int pageSize = 20;

/// One page (20 rows, page number `offset` from 1) of the list named by `type`:
/// "damageProduct" (each damage entry as its product, the damaged quantity as its stock;
/// entries without a product are skipped), "lowInventry", "inActive", "homeDeliveryOff";
/// otherwise the products of `categoryId` (inactive ones too) or, without one, the active
/// products. Rows in ascending key; the shop id is not a filter.
DbRows getAllProduct(SqliteConnection &db, const ShopProductInfoModel::Info &info);
/// Active products whose name contains the value ("productName") or whose barcode ends with
/// it (any other name); ASCII letters without regard to case.
DbRows getProduct(SqliteConnection &db, const Field &field);
/// Inserts the record's non-null keys as a new product ("isAdded" "Z"); answers its key.
/// Throws "Product already exists" when its code is stored (see codeStored).
qint64 createItem(SqliteConnection &db, const InsertProduct::Info &info);
/// Whether a product of the code (active or not, in any letter case, as a scan finds codes) is
/// stored: a code stands for one product, in the shop file as on the back end, so a new
/// product of a stored code is refused and an import passes its row by.
bool codeStored(SqliteConnection &db, const QString &code);
/// Throws DbError "Product already exists" when a product of the code is stored.
void refuseStoredCode(SqliteConnection &db, const std::optional<QString> &code);
/// Sets the record's non-null keys on the product of its catalogue id; rows changed.
int updateProduct(SqliteConnection &db, const UpdateProductModel::Info &info);
/// The edit screen's save: as updateProduct, but only on the product the screen was opened
/// for, the one with both the record's catalogue id and its barcode (a catalogue id alone may
/// have come from elsewhere, such as the back end, and name another product here).
int editProduct(SqliteConnection &db, const UpdateProductModel::Info &info);
/// As updateProduct, and the product ends inactive whatever the record's IsActive holds.
int deleteProduct(SqliteConnection &db, const UpdateProductModel::Info &info);
/// Sets IsActive to `flag` (and the shop id when given) on the product; rows changed.
/// The barcodes that start with `prefix`, read through the barcode index.
QSet<QString> barcodesStartingWith(SqliteConnection &db, const QString &prefix);
int deleteProductBy(SqliteConnection &db, const ShopProductInfoUpdateModel::Info &info,
                    const QString &flag);
}
