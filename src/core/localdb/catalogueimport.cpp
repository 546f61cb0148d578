#include "catalogueimport.h"

#include "catalogue/productname.h"
#include "common/comman.h"
#include "common/gstrates.h"
#include "common/measureunits.h"
#include "localdb/catalogueoperations.h"
#include "localdb/localvalues.h"
#include "localdb/sqliteconnection.h"
#include "records/counter.h"
#include "records/productimport.h"
#include "records/session.h"

#include <QHash>
#include <QSet>

#include <cmath>
#include <tuple>

namespace {
QVariant required(const std::optional<QString> &text, const char *what)
{
    if (!text)
        throw DbError(QStringLiteral("import row without ") + QLatin1String(what));
    return *text;
}

// What a product holds of what a sheet's row gives it, to tell a row passed by which of its
// figures were not applied.
struct Figures
{
    QString name, code;
    std::optional<double> mrp, sale, purchase, stock;
    std::optional<std::int64_t> gst;
    QString hsn, unit, categoryId, expiry;
    /// Taken off sale (a stored product only).
    bool inactive = false;
    /// MRP, sale price, purchase price and stock as the sheet writes them.
    QString shown[4];
};

const std::string storedColumns =
    "productName, barcode, price, sellingPrice, purchaseprice, quantity, gstPercent, hsn, MeasureUnit, categoryId, "
    "expiry_date, IsActive";

std::optional<double> storedNumber(const DbRow &row, QStringView column)
{
    const QVariant value = row.value(column);
    bool ok = false;
    const double number = value.toDouble(&ok);
    return value.isNull() || !ok ? std::nullopt : std::optional<double>(number);
}

Figures storedFigures(const DbRow &row)
{
    Figures f;
    f.name = row.text(u"productName");
    f.code = row.text(u"barcode");
    f.mrp = storedNumber(row, u"price");
    f.sale = storedNumber(row, u"sellingPrice");
    f.purchase = storedNumber(row, u"purchaseprice");
    f.stock = storedNumber(row, u"quantity");
    if (const auto gst = storedNumber(row, u"gstPercent"))
        f.gst = std::int64_t(std::llround(*gst));
    f.hsn = row.text(u"hsn");
    f.unit = row.text(u"MeasureUnit");
    f.categoryId = row.text(u"categoryId");
    f.expiry = row.text(u"expiry_date");
    f.inactive = row.text(u"IsActive") == u"N";
    return f;
}

Figures rowFigures(const SaveGrnModel::Products &line, const QString &code)
{
    auto number = [](const std::optional<QString> &text) { return Comman::tryParseAmount(text.value_or(QString())); };
    Figures f;
    f.name = line.productName.value_or(QString());
    f.code = code;
    f.mrp = number(line.mrp);
    f.sale = number(line.sellingPrice);
    f.purchase = number(line.purchasePrice);
    f.stock = number(line.quantity);
    f.gst = LocalValues::wholeNumber(line.gst.value_or(QString()));
    f.hsn = line.hsnNo.value_or(QString());
    f.unit = line.measureUnit.value_or(QString());
    f.categoryId = line.categoryId.value_or(QString());
    f.expiry = line.exp_time.value_or(QString());
    f.shown[0] = line.mrp.value_or(QString());
    f.shown[1] = line.sellingPrice.value_or(QString());
    f.shown[2] = line.purchasePrice.value_or(QString());
    f.shown[3] = line.quantity.value_or(QString());
    return f;
}

// "<name> (<code>)", with the name the product is stored under when it is another ("<name>
// (<code>, stored as <stored name>)"), whether it is off sale (", inactive: ..."), and, when the row's figures are not the product's, which
// were not applied: ": its new sale price 47 and stock 50 were not applied".
QString passedByWords(const Figures &row, const Figures &stored)
{
    QStringList changed;
    const std::tuple<const char *, std::optional<double>, std::optional<double>> figures[] = {
        {"MRP", row.mrp, stored.mrp},
        {"sale price", row.sale, stored.sale},
        {"purchase price", row.purchase, stored.purchase},
        {"stock", row.stock, stored.stock}};
    for (std::size_t i = 0; i < std::size(figures); ++i) {
        const auto &[what, given, kept] = figures[i];
        if (given && (!kept || std::abs(*given - *kept) > 1e-6))
            changed.append(QLatin1String(what) + u' ' + row.shown[i]);
    }
    if (row.gst && row.gst != stored.gst)
        changed.append(QStringLiteral("GST ") + QString::number(*row.gst) + u'%');
    const std::tuple<const char *, QString, QString> texts[] = {{"HSN", row.hsn, stored.hsn},
                                                               {"measure unit", row.unit, stored.unit},
                                                               {"expiry date", row.expiry, stored.expiry}};
    for (const auto &[what, given, kept] : texts) {
        if (given != kept)
            changed.append(QLatin1String(what) + u' ' + given);
    }
    if (row.categoryId != stored.categoryId)
        changed.append(QStringLiteral("category"));
    QString words = row.name + QStringLiteral(" (") + stored.code;
    if (ProductName::key(row.name) != ProductName::key(stored.name))
        words += QStringLiteral(", stored as ") + stored.name;
    // The sheet makes no product active: its row would otherwise read as a product on sale.
    if (stored.inactive)
        words += QStringLiteral(", inactive: off sale until made active from Product Info's Inactive tab");
    words += u')';
    if (changed.isEmpty())
        return words;
    const QString last = changed.takeLast();
    const QString listed =
        changed.isEmpty() ? last : QString(changed.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last);
    return words + QStringLiteral(": its new ") + listed
           + (changed.isEmpty() ? QStringLiteral(" was not applied") : QStringLiteral(" were not applied"));
}
}

QStringList CatalogueImport::AllProduct(SqliteConnection &db, const Allinfo &sheet)
{
    SqliteTransaction transaction(db);
    // Every row is known by its name too (a name stands for one product on sale), so the
    // catalogue is read once for all of them, not once per row.
    QSet<QString> wanted;
    for (const SaveGrnModel::Products &line : sheet.products)
        wanted.insert(ProductName::key(line.productName.value_or(QString())));
    wanted.remove(QString());
    // Name to the product it stands for: one on sale before one taken off, else the first stored.
    QHash<QString, Figures> named;
    // A row without a code names the product of the sheet's first row with a code of its name,
    // wherever that row stands.
    QHash<QString, Figures> sheetCoded;
    if (!wanted.isEmpty()) {
        for (const DbRow &row : db.select("SELECT " + storedColumns + " FROM product ORDER BY productCatelogId")) {
            const QString key = ProductName::key(row.text(u"productName"));
            if (!wanted.contains(key))
                continue;
            const Figures found = storedFigures(row);
            if (const auto held = named.constFind(key); held == named.constEnd() || (held->inactive && !found.inactive))
                named.insert(key, found);
        }
        for (std::size_t i = 0; i < sheet.products.size(); ++i) {
            const SaveGrnModel::Products &line = sheet.products[i];
            const QString key = ProductName::key(line.productName.value_or(QString()));
            if (line.barcode && !sheet.madeCode(i) && !key.isEmpty() && !sheetCoded.contains(key))
                sheetCoded.insert(key, rowFigures(line, *line.barcode));
        }
    }
    QStringList passedBy;
    for (std::size_t i = 0; i < sheet.products.size(); ++i) {
        const SaveGrnModel::Products &line = sheet.products[i];
        const std::optional<std::int64_t> gst =
            LocalValues::wholeNumber(required(line.gst, "gst").toString());
        if (!gst)
            throw DbError(QStringLiteral("import row with a GST rate that is not whole: ") + *line.gst);
        if (!GstRates::isOffered(*gst))
            throw DbError(QStringLiteral("import row with a GST rate no product form offers: ") + *line.gst);
        const QVariant unit = required(line.measureUnit, "measureUnit");
        const QVariant barcode = required(line.barcode, "barcode");
        const QVariant categoryId = required(line.categoryId, "categoryId");
        const double quantity = LocalValues::amount(line.quantity, "quantity");
        const double sellingPrice = LocalValues::amount(line.sellingPrice, "sellingPrice");
        const double mrp = LocalValues::amount(line.mrp, "mrp");
        const double purchasePrice = LocalValues::amount(line.purchasePrice, "purchasePrice");
        const QVariant name = LocalValues::orNull(line.productName);
        const QString code = barcode.toString();
        const bool generated = sheet.madeCode(i);
        const QString key = ProductName::key(name.toString());
        // A code stands for one product, and so does a name for a row without a code: an
        // import never changes a product, so a row of one already stored is passed by, and
        // named with the code its product is stored under and the figures it did not apply.
        std::optional<Figures> stored;
        if (!generated) {
            if (const std::optional<DbRow> row = db.selectFirst(
                    "SELECT " + storedColumns
                        + " FROM product WHERE barcode = ? COLLATE NOCASE ORDER BY productCatelogId LIMIT 1",
                    {code})) {
                stored = storedFigures(*row);
                stored->code = code;
            }
        }
        // A row of its own code whose name the shop holds is passed by as well: it would stand
        // beside that product, both offered for every sale of the name.
        if (!stored && !key.isEmpty()) {
            if (const auto found = named.constFind(key); found != named.constEnd())
                stored = *found;
            else if (const auto coded = sheetCoded.constFind(key); generated && coded != sheetCoded.constEnd())
                stored = *coded;
        }
        if (stored) {
            QString words = passedByWords(rowFigures(line, code), *stored);
            if (!generated && code.compare(stored->code, Qt::CaseInsensitive) != 0)
                words += QStringLiteral("; its barcode ") + code + QStringLiteral(" was not stored");
            passedBy.append(words);
            continue;
        }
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
        if (!key.isEmpty() && !named.contains(key))
            named.insert(key, rowFigures(line, code));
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
    QMap<QString, QString> names = categoryNames(db);
    names.removeIf([&](const QMap<QString, QString>::iterator it) { return !categoryIds.contains(it.key()); });
    return names;
}

QMap<QString, QString> CatalogueImport::categoryNames(SqliteConnection &db)
{
    const DbRows rows = db.select("SELECT id, " + categoryNameSql("id")
                                  + " AS Name FROM (SELECT DISTINCT categoryId AS id FROM category)");
    QMap<QString, QString> names;
    for (const DbRow &row : rows)
        names.insert(row.text(u"id"), row.text(u"Name"));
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
