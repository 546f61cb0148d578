/*
 * Reads and changes the product table for the catalogue screens. List reads take a page of ids
 * from an in-memory index held by the connection and then fetch the rows by id, except for the
 * damage list, which pages through its own table. Record changes go through one builder that turns
 * the record's JSON keys into assignments, while the flag change has its own statement. The
 * Databasehelper methods at the end hand the same operations to the database worker.
 */
#include "catalogueoperations.h"

#include "json/record.h"
#include "localdb/cataloguepageindex.h"
#include "localdb/counterlookups.h"
#include "localdb/databasehelper.h"
#include "localdb/dbworker.h"
#include "localdb/localvalues.h"
#include "records/catalogue.h"

#include <nlohmann/json.hpp>

namespace {
// A value of a record's JSON form as a statement value: texts as text, numbers as numbers.
QVariant statementValue(const nlohmann::ordered_json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    // Integers are asked for before numbers in general, because is_number is also true for them: 5
    // stays the integer 5, while 5.5 falls through to the double.
    if (value.is_number_integer())
        return qint64(value.get<std::int64_t>());
    if (value.is_number())
        return value.get<double>();
    if (value.is_boolean())
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

// Accepts only ASCII letters, digits and underscores, since a column name cannot be a bound
// parameter and is written into the statement text itself. A name such as gst_percent passes; an
// empty one, or one with a space or a quote, does not.
bool isPlainKey(const std::string &key)
{
    if (key.empty())
        return false;
    for (const char c : key) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    }
    return true;
}

// The "UPDATE product SET …" of a change: the record's non-null keys, then the extra
// assignments; the row is the one of the record's catalogue id, and with `sameBarcode` only
// while it still carries the record's barcode.
int updateFromRecord(SqliteConnection &db, const UpdateProductModel::Info &info,
                     const std::vector<std::pair<std::string, QVariant>> &extra, bool sameBarcode = false)
{
    std::string sql = "UPDATE product SET ";
    QVariantList params;
    bool first = true;
    auto assign = [&](const std::string &column, const QVariant &value) {
        if (!isPlainKey(column))
            throw DbError(QStringLiteral("not a column name: ") + QString::fromStdString(column));
        sql += (first ? "\"" : ", \"") + column + "\" = ?";
        params.append(value);
        first = false;
    };
    const nlohmann::ordered_json fields = Json::write(info);
    for (const auto &[key, value] : fields.items()) {
        if (!value.is_null())
            assign(key, statementValue(value));
    }
    // The extra assignments come after the record's own, because SQLite keeps the rightmost one
    // when a column is set twice. deleteProduct relies on this to override an IsActive in the
    // record.
    for (const auto &[column, value] : extra)
        assign(column, value);
    // Nothing was assigned, so there is no valid SET list to run. The check that follows lets a
    // product that already holds the code keep it, even when other rows share it.
    if (first)
        return 0;
    // A code stands for one product: a change may not give a product another one's code (the
    // rows a GRN keeps of one code at other prices keep theirs).
    if (info.barcode && !info.barcode->isEmpty()
        && !db.selectFirst("SELECT 1 FROM product WHERE productCatelogId = ? AND barcode = ? COLLATE NOCASE",
                           {LocalValues::orNull(info.productCatelogId), *info.barcode})
        && db.selectFirst("SELECT 1 FROM product WHERE barcode = ? COLLATE NOCASE AND productCatelogId IS NOT ? LIMIT 1",
                          {*info.barcode, LocalValues::orNull(info.productCatelogId)}))
        throw DbError(QStringLiteral("Product already exists"));
    // Both conditions test with =, which never holds for NULL in SQL, so a null id or, with
    // `sameBarcode`, a null barcode changes no row.
    sql += " WHERE productCatelogId = ?";
    params.append(LocalValues::orNull(info.productCatelogId));
    if (sameBarcode) {
        sql += " AND barcode = ?";
        params.append(LocalValues::orNull(info.barcode));
    }
    return db.execute(sql, params);
}

DbRow productById(SqliteConnection &db, std::int64_t id, bool &found)
{
    std::optional<DbRow> row = db.selectFirst("SELECT * FROM product WHERE productCatelogId = ?", {qint64(id)});
    found = row.has_value();
    return row ? std::move(*row) : DbRow();
}

// Skips and counts damage entries, not products: an entry whose product is missing still uses up
// its place, so a page may hold fewer than 20 rows.
DbRows damagePage(SqliteConnection &db, std::int64_t skip)
{
    DbRows rows;
    const DbRows entries = db.select(
        "SELECT productCatalogId, quantity FROM damageProduct ORDER BY damageProductId LIMIT ? OFFSET ?",
        {CatalogueOperations::pageSize, qint64(skip)});
    for (const DbRow &entry : entries) {
        std::optional<DbRow> product = db.selectFirst(
            "SELECT * FROM product WHERE productCatelogId = ?", {entry.value(u"productCatalogId")});
        if (!product)
            continue;
        // The damaged amount replaces the stock in a copy of the values: with a stock of 50 and an
        // entry of 3, the answered row shows 3 and the product table is not touched.
        QVariantList values = product->values();
        const qsizetype quantity = product->columns().indexOf(QStringLiteral("quantity"));
        if (quantity >= 0)
            values[quantity] = entry.value(u"quantity");
        rows.emplace_back(std::make_shared<const QStringList>(product->columns()), std::move(values));
    }
    return rows;
}
}

DbRows CatalogueOperations::getAllProduct(SqliteConnection &db, const ShopProductInfoModel::Info &info)
{
    const std::int64_t pageNumber = info.offset.value_or(1);
    // Page 1 skips nothing and page 3 skips 40 rows; a page number of 0 or below reads the first
    // page.
    const std::int64_t skip = std::max<std::int64_t>(pageNumber - 1, 0) * pageSize;
    const QString type = info.type.value_or(QString());
    if (type == u"damageProduct")
        return damagePage(db, skip);
    ProductList list = ProductList::active;
    // The type is looked at before the category, so a category id counts only when no listed type
    // matches. An id that is present but empty still selects the category list.
    if (type == u"lowInventry")
        list = ProductList::lowStock;
    else if (type == u"inActive")
        list = ProductList::inactive;
    else if (type == u"homeDeliveryOff")
        list = ProductList::homeDeliveryOff;
    else if (info.categoryId)
        list = ProductList::category;
    const std::vector<std::int64_t> ids = db.attachment<CataloguePageIndex>().page(
        list, info.categoryId.value_or(QString()), skip, pageSize);
    DbRows rows;
    rows.reserve(ids.size());
    for (const std::int64_t id : ids) {
        bool found = false;
        DbRow row = productById(db, id, found);
        if (found)
            rows.push_back(std::move(row));
    }
    return rows;
}

DbRows CatalogueOperations::getProduct(SqliteConnection &db, const Field &field)
{
    const QString value = field.value.value_or(QString());
    if (field.name == QStringLiteral("productName"))
        return CounterLookups::getProductFromSearch(db, value, QString());
    return CounterLookups::getProductFromSearch(db, QString(), value);
}

// An empty code never counts as stored, so several products may go without one.
bool CatalogueOperations::codeStored(SqliteConnection &db, const QString &code)
{
    return !code.isEmpty()
           && db.selectFirst("SELECT 1 FROM product WHERE barcode = ? COLLATE NOCASE LIMIT 1", {code}).has_value();
}

void CatalogueOperations::refuseStoredCode(SqliteConnection &db, const std::optional<QString> &code)
{
    if (code && codeStored(db, *code))
        throw DbError(QStringLiteral("Product already exists"));
}

qint64 CatalogueOperations::createItem(SqliteConnection &db, const InsertProduct::Info &info)
{
    // The check comes before the insert, so a refused record adds no row.
    refuseStoredCode(db, info.barcode);
    QStringList columns;
    QVariantList values;
    const nlohmann::ordered_json fields = Json::write(info);
    for (const auto &[key, value] : fields.items()) {
        if (value.is_null())
            continue;
        columns.append(QString::fromStdString(key));
        values.append(statementValue(value));
    }
    return db.insertRow("product", columns, values, true);
}

int CatalogueOperations::updateProduct(SqliteConnection &db, const UpdateProductModel::Info &info)
{
    return updateFromRecord(db, info, {});
}

// Passing true adds the barcode to the WHERE clause, so 0 rows changed may also mean that the id
// exists but carries another barcode.
int CatalogueOperations::editProduct(SqliteConnection &db, const UpdateProductModel::Info &info)
{
    return updateFromRecord(db, info, {}, true);
}

int CatalogueOperations::deleteProduct(SqliteConnection &db, const UpdateProductModel::Info &info)
{
    return updateFromRecord(db, info, {{"IsActive", QStringLiteral("N")}});
}

// Writes the flag as given, so the same statement can also turn a product back on. Without a shop
// id that column is left out and the stored shop stays.
int CatalogueOperations::deleteProductBy(SqliteConnection &db, const ShopProductInfoUpdateModel::Info &info,
                                         const QString &flag)
{
    if (info.shopId)
        return db.execute("UPDATE product SET IsActive = ?, shopId = ? WHERE productCatelogId = ?",
                          {flag, *info.shopId, LocalValues::orNull(info.productCatelogId)});
    return db.execute("UPDATE product SET IsActive = ? WHERE productCatelogId = ?",
                      {flag, LocalValues::orNull(info.productCatelogId)});
}

QSet<QString> CatalogueOperations::barcodesStartingWith(SqliteConnection &db, const QString &prefix)
{
    QSet<QString> codes;
    if (prefix.isEmpty())
        return codes;
    // A range on the index: every text that starts with the prefix sorts between the prefix
    // and the prefix with its last character raised by one.
    QString upper = prefix;
    // Raises the last character to get the first text beyond the range: prefix 890 gives 891, so
    // 8901 and 89099 are read and 891 is not. It needs a non-empty prefix, which the early return
    // ensures.
    upper[upper.size() - 1] = QChar(upper.at(upper.size() - 1).unicode() + 1);
    for (const DbRow &row : db.select("SELECT barcode FROM product WHERE barcode >= ? AND barcode < ?",
                                      {prefix, upper}))
        codes.insert(row.text(u"barcode"));
    return codes;
}

// The lambda holds its own copy of the argument, because the worker may run it after this function
// has returned; the methods below do the same.
QCoro::Task<QSet<QString>> Databasehelper::barcodesStartingWith(QString prefix)
{
    return m_worker->run(
        [prefix](SqliteConnection &db) { return CatalogueOperations::barcodesStartingWith(db, prefix); });
}

QCoro::Task<DbRows> Databasehelper::getAllProduct(ShopProductInfoModel::Info info)
{
    return m_worker->run([info](SqliteConnection &db) { return CatalogueOperations::getAllProduct(db, info); });
}

QCoro::Task<DbRows> Databasehelper::getProduct(Field field)
{
    return m_worker->run([field](SqliteConnection &db) { return CatalogueOperations::getProduct(db, field); });
}

QCoro::Task<qint64> Databasehelper::createItem(InsertProduct::Info info)
{
    return m_worker->run([info](SqliteConnection &db) { return CatalogueOperations::createItem(db, info); });
}

QCoro::Task<int> Databasehelper::updateProduct(UpdateProductModel::Info info)
{
    return m_worker->run([info](SqliteConnection &db) { return CatalogueOperations::updateProduct(db, info); });
}

QCoro::Task<int> Databasehelper::editProduct(UpdateProductModel::Info info)
{
    return m_worker->run([info](SqliteConnection &db) { return CatalogueOperations::editProduct(db, info); });
}

QCoro::Task<int> Databasehelper::deleteProduct(UpdateProductModel::Info info)
{
    return m_worker->run([info](SqliteConnection &db) { return CatalogueOperations::deleteProduct(db, info); });
}

QCoro::Task<int> Databasehelper::deleteProductBy(ShopProductInfoUpdateModel::Info info, QString flag)
{
    return m_worker->run(
        [info, flag](SqliteConnection &db) { return CatalogueOperations::deleteProductBy(db, info, flag); });
}
