#include "catalogueimport.h"

#include "common/generatedbarcode.h"
#include "common/measureunits.h"
#include "localdb/catalogueoperations.h"
#include "localdb/localvalues.h"
#include "localdb/sqliteconnection.h"
#include "records/counter.h"
#include "records/productimport.h"
#include "records/session.h"

#include <QHash>
#include <QSet>

namespace {
QVariant required(const std::optional<QString> &text, const char *what)
{
    if (!text)
        throw DbError(QStringLiteral("import row without ") + QLatin1String(what));
    return *text;
}
}

QStringList CatalogueImport::AllProduct(SqliteConnection &db, const Allinfo &sheet)
{
    SqliteTransaction transaction(db);
    const QString shopId = sheet.shopId.value_or(QString());
    // Products entered without a barcode of their own, by what was entered for them: read once,
    // so a sheet of many such rows costs one pass over them, not one per row.
    auto entries = [](const QString &name, double mrp, double sellingPrice, double purchasePrice) -> QString {
        return name + u'\x1f' + QString::number(mrp, 'g', 17) + u'\x1f' + QString::number(sellingPrice, 'g', 17)
               + u'\x1f' + QString::number(purchasePrice, 'g', 17);
    };
    // Entries to the code they are stored with.
    QHash<QString, QString> enteredWithoutCode;
    if (!shopId.isEmpty()) {
        QString upper = shopId;
        upper[upper.size() - 1] = QChar(upper.at(upper.size() - 1).unicode() + 1);
        for (const DbRow &row : db.select("SELECT barcode, productName, price, sellingPrice, purchaseprice FROM product "
                                          "WHERE barcode >= ? AND barcode < ?",
                                          {shopId, upper})) {
            if (GeneratedBarcode::isGenerated(row.text(u"barcode"), shopId))
                enteredWithoutCode.insert(entries(row.text(u"productName"), row.value(u"price").toDouble(),
                                                  row.value(u"sellingPrice").toDouble(),
                                                  row.value(u"purchaseprice").toDouble()),
                                          row.text(u"barcode"));
        }
    }
    QStringList passedBy;
    for (const SaveGrnModel::Products &line : sheet.products) {
        const std::optional<std::int64_t> gst =
            LocalValues::wholeNumber(required(line.gst, "gst").toString());
        if (!gst)
            throw DbError(QStringLiteral("import row with a GST rate that is not whole: ") + *line.gst);
        const QVariant unit = required(line.measureUnit, "measureUnit");
        const QVariant barcode = required(line.barcode, "barcode");
        const QVariant categoryId = required(line.categoryId, "categoryId");
        const double quantity = LocalValues::amount(line.quantity, "quantity");
        const double sellingPrice = LocalValues::amount(line.sellingPrice, "sellingPrice");
        const double mrp = LocalValues::amount(line.mrp, "mrp");
        const double purchasePrice = LocalValues::amount(line.purchasePrice, "purchasePrice");
        const QVariant name = LocalValues::orNull(line.productName);
        const QString code = barcode.toString();
        const bool generated = GeneratedBarcode::isGenerated(code, shopId);
        const QString entered = entries(name.toString(), mrp, sellingPrice, purchasePrice);
        // A row without a code is named by the code its product is stored with, not the one
        // made for it now.
        const auto stored = generated ? enteredWithoutCode.constFind(entered) : enteredWithoutCode.constEnd();
        if (stored != enteredWithoutCode.constEnd() || CatalogueOperations::codeStored(db, code)) {
            passedBy.append(name.toString() + QStringLiteral(" (")
                            + (stored != enteredWithoutCode.constEnd() ? *stored : code) + u')');
            continue;
        }
        if (generated)
            enteredWithoutCode.insert(entered, code);
        // Loose goods are sold by measure, as the upload forms make them.
        const MeasureUnits::Stored measure = MeasureUnits::stored(unit.toString());
        db.insert("INSERT INTO product (shopId, MeasureUnit, barcode, categoryId, gstPercent, "
                  "quantity, isAdded, productName, sellingPrice, price, purchaseprice, hsn, "
                  "expiry_date, isMeasurable, openStock, weight) "
                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                  {LocalValues::orNull(sheet.shopId), unit, barcode, categoryId, qint64(*gst), quantity,
                   QStringLiteral("Z"), name, sellingPrice, mrp, purchasePrice,
                   LocalValues::orNull(line.hsnNo), LocalValues::orNull(line.exp_time), measure.flag,
                   measure.flag, measure.weight});
    }
    transaction.commit();
    return passedBy;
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
