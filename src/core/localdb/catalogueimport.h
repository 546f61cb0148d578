#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <string>
#include <string_view>

class SqliteConnection;
struct Allinfo;
struct Category;
struct ProductFav;

/// The spreadsheet import's batch of products, the login's copy of the categories, and the
/// category and HSN lookups of the reports. Runs on the database worker.
namespace CatalogueImport {
/// Inserts every row as a new product in one transaction; throws (nothing stored) when a row
/// lacks a value, holds a text that is not a number or a GST rate that no product form offers.
/// A row whose product the catalogue already holds is passed by, for an import never changes
/// a product: a row of a code stored before (in any letter case, whatever its shape), or a row
/// whose name the shop holds, letter case and blanks aside, under any code (a row of a code of
/// its own too: its code is then said not stored). Rows of the same sheet count as stored once
/// inserted, and a row without a code (`Allinfo::codeMade`) names the product of a row with a
/// code of the same name. Answers those rows as
/// "<name> (<code>)", the code the product is stored with (and ", stored as <its name>" when
/// that name is another), followed by the figures the row would have changed (": its new
/// sale price 47 was not applied"), in sheet order.
QStringList AllProduct(SqliteConnection &db, const Allinfo &sheet);
/// Replaces the rows of the shops the records belong to by the records, in one transaction.
/// Throws when the categories have no list of records.
void createCategory(SqliteConnection &db, const Category &categories);
/// The name a category id goes by, as an SQL expression over `idExpression` (NULL when the id
/// has no row). The table has no key and can hold an id more than once; the copy stored first
/// names it, in every report alike.
std::string categoryNameSql(std::string_view idExpression);
/// The name of the category id; throws when it has no row.
QString getCategoryNameById(SqliteConnection &db, const QString &categoryId);
/// The names of the ids that have a row, read in one query; named as getCategoryNameById does.
QMap<QString, QString> getCategoryNameByIds(SqliteConnection &db, const QStringList &categoryIds);
/// Every stored category's name by its id, named as getCategoryNameById does.
QMap<QString, QString> categoryNames(SqliteConnection &db);
ProductFav getProductbyhsngst(SqliteConnection &db, const QString &hsn, const QString &gst,
                              const QString &shopId);
}
