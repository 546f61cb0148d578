#include "catalogueimport.h"

#include "common/measureunits.h"
#include "localdb/localvalues.h"
#include "localdb/sqliteconnection.h"
#include "records/counter.h"
#include "records/productimport.h"
#include "records/session.h"

#include <QSet>

namespace {
QVariant required(const std::optional<QString> &text, const char *what)
{
    if (!text)
        throw DbError(QStringLiteral("import row without ") + QLatin1String(what));
    return *text;
}
}

void CatalogueImport::AllProduct(SqliteConnection &db, const Allinfo &sheet)
{
    SqliteTransaction transaction(db);
    for (const SaveGrnModel::Products &line : sheet.products) {
        const std::optional<std::int64_t> gst =
            LocalValues::wholeNumber(required(line.gst, "gst").toString());
        if (!gst)
            throw DbError(QStringLiteral("import row with a GST rate that is not whole: ") + *line.gst);
        const QVariant unit = required(line.measureUnit, "measureUnit");
        // Loose goods are sold by measure, as the upload forms make them.
        const MeasureUnits::Stored measure = MeasureUnits::stored(unit.toString());
        db.insert("INSERT INTO product (shopId, MeasureUnit, barcode, categoryId, gstPercent, "
                  "quantity, isAdded, productName, sellingPrice, price, purchaseprice, hsn, "
                  "expiry_date, isMeasurable, openStock, weight) "
                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                  {LocalValues::orNull(sheet.shopId), unit,
                   required(line.barcode, "barcode"), required(line.categoryId, "categoryId"),
                   qint64(*gst), LocalValues::amount(line.quantity, "quantity"),
                   QStringLiteral("Z"), LocalValues::orNull(line.productName),
                   LocalValues::amount(line.sellingPrice, "sellingPrice"),
                   LocalValues::amount(line.mrp, "mrp"),
                   LocalValues::amount(line.purchasePrice, "purchasePrice"),
                   LocalValues::orNull(line.hsnNo), LocalValues::orNull(line.exp_time), measure.flag,
                   measure.flag, measure.weight});
    }
    transaction.commit();
}

void CatalogueImport::createCategory(SqliteConnection &db, const Category &categories)
{
    if (!categories.records)
        throw DbError(QStringLiteral("categories without a list of records"));
    SqliteTransaction transaction(db);
    // Each login brings the shop's whole list: it takes the place of the last copy.
    QSet<QString> shops;
    for (const ShopCategory::Records &record : *categories.records) {
        if (record.shopId && !shops.contains(*record.shopId)) {
            shops.insert(*record.shopId);
            db.execute("DELETE FROM category WHERE shopId = ?", {*record.shopId});
        }
    }
    for (const ShopCategory::Records &record : *categories.records) {
        const nlohmann::ordered_json map = Json::write(record);
        QStringList columns;
        QVariantList values;
        for (const auto &[key, value] : map.items()) {
            if (value.is_null())
                continue;
            columns.append(QString::fromStdString(key));
            values.append(Json::Value(value).toText());
        }
        db.insertRow("category", columns, values, true);
    }
    transaction.commit();
}

std::string CatalogueImport::categoryNameSql(std::string_view idExpression)
{
    return "(SELECT Name FROM category WHERE categoryId = CAST(" + std::string(idExpression)
        + " AS TEXT) ORDER BY rowid LIMIT 1)";
}

QString CatalogueImport::getCategoryNameById(SqliteConnection &db, const QString &categoryId)
{
    const std::optional<DbRow> row = db.selectFirst("SELECT " + categoryNameSql("?") + " AS Name", {categoryId});
    if (!row || row->value(u"Name").isNull())
        throw DbError(QStringLiteral("no category with id ") + categoryId);
    return row->text(u"Name");
}

QMap<QString, QString> CatalogueImport::getCategoryNameByIds(SqliteConnection &db,
                                                             const QStringList &categoryIds)
{
    const DbRows rows = db.select("SELECT id, " + categoryNameSql("id")
                                  + " AS Name FROM (SELECT DISTINCT categoryId AS id FROM category)");
    QMap<QString, QString> names;
    for (const DbRow &row : rows) {
        const QString id = row.text(u"id");
        if (categoryIds.contains(id))
            names.insert(id, row.text(u"Name"));
    }
    return names;
}

ProductFav CatalogueImport::getProductbyhsngst(SqliteConnection &db, const QString &hsn,
                                               const QString &gst, const QString &shopId)
{
    const std::optional<DbRow> row = db.selectFirst(
        "SELECT productName, MeasureUnit FROM product WHERE hsn = ? AND gstPercent = ? AND shopId = ? "
        "ORDER BY productCatelogId",
        {hsn, gst, shopId});
    ProductFav product;
    product.quantity = QStringLiteral("1");
    if (row) {
        product.productName = row->text(u"productName");
        product.measureUnit = row->text(u"MeasureUnit");
    }
    return product;
}
