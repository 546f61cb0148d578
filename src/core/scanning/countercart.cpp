/*
 * Turns product records from searches, panel tiles and local database rows into cart lines and
 * puts them in the cart store. The line builders pass the values a line requires through need and
 * number, so a missing or unreadable one ends in a PosError, and fillQuantitiesAndPrices sets the
 * part they share. addProductToCart calls such a builder only when the cart has no line of the
 * product, and otherwise raises the line that is there. Nothing is remembered between calls; the
 * store passed in is the only thing changed.
 */
#include "countercart.h"

#include "cartstore/database.h"
#include "catalogue/productname.h"
#include "common/comman.h"
#include "common/errors.h"
#include "localdb/sqliteconnection.h"
#include "records/counter.h"

#include <nlohmann/json.hpp>

namespace CounterCart {
namespace {
const QString Y = QStringLiteral("Y");
const QString N = QStringLiteral("N");

QString need(const std::optional<QString> &value, const char *key)
{
    if (!value)
        throw PosError(QStringLiteral("Product record without %1").arg(QLatin1String(key)));
    return *value;
}

double number(const QString &text, const char *key)
{
    if (const auto value = Comman::tryParseDouble(text))
        return *value;
    throw PosError(QStringLiteral("Product record's %1 is not a number: %2")
                       .arg(QLatin1String(key), text));
}

double number(const std::optional<QString> &text, const char *key)
{
    // need runs first, so a missing value is reported as missing and only a present one can be
    // reported as not a number.
    return number(need(text, key), key);
}

// A missing or "0" weight would make the line's divisor zero.
QString lineWeight(const std::optional<QString> &weight)
{
    // Other texts are kept as they are; quantityStep falls back to 1 for those that are not a
    // number of at least 1.
    return !weight || *weight == u"0" ? QStringLiteral("1") : *weight;
}

// A missing isMeasurable counts as not measurable, and the weight is then not read here, so a bad
// weight throws only for a measurable product. With "Y" and weight "500" the line starts at 500,
// otherwise at 1.
double startQuantity(const std::optional<QString> &isMeasurable,
                     const std::optional<QString> &weight)
{
    return isMeasurable == Y ? number(weight, "weight") : 1.0;
}

// What every new line takes alike from a search or a panel record: one unit (or the pack
// weight of a measurable product) at its selling price, the stock in hand, the prices.
template<class Record>
void fillQuantitiesAndPrices(ProductTableData &line, const Record &p, int cartNo)
{
    line.isAdded = N;
    line.free = N;
    line.quantity = number(p.quantity, "quantity");
    line.stock = line.quantity;
    line.count = 1;
    line.needQuantity = startQuantity(p.isMeasurable, p.weight);
    line.sellingPrice = number(p.sellingPrice, "sellingPrice");
    // The selling price covers the whole starting quantity, be it 1 or a pack of 500, so it is the
    // first total without any multiplication.
    line.total = line.sellingPrice;
    line.price = number(p.price, "price");
    line.purchasePrice = number(p.purchaseprice, "purchaseprice");
    line.weight = lineWeight(p.weight);
    line.cartNo = cartNo;
}
}

double quantityStep(const QString &weight)
{
    // "500" gives 500, while "0.5" and text that is no number both give 1, so callers can divide
    // by the result.
    const auto value = Comman::tryParseDouble(weight);
    return value && *value >= 1 ? *value : 1.0;
}

Added addProductToCart(Database &store, int cartNo, const QString &catelogId,
                       const std::function<ProductTableData()> &newLine)
{
    const auto lines = store.getProductById(catelogId, cartNo);
    if (lines.empty()) {
        store.insertProductEntries(newLine());
        return Added::Inserted;
    }
    const ProductTableData &first = lines.front();
    const double step = quantityStep(first.weight);
    const double quantity = first.needQuantity + step;
    // The price covers one step, hence the division: with weight "500", 500 already in the line
    // and a price of 40, the quantity becomes 1000 and the total 40 × 1000 ÷ 500 = 80.
    store.updateProductQty(cartNo, catelogId, quantity, first.sellingPrice * quantity / step);
    return Added::Stepped;
}

ProductTableData lineFromProduct(const BillingPage::Products &p, int cartNo, OfferFlag offer)
{
    ProductTableData line;
    line.productName = p.productName;
    line.shopId = p.shopId;
    line.barcode = p.barcode;
    line.catelogId = p.productCatelogId;
    line.categoryId = need(p.categoryId, "categoryId");
    line.measureUnit = p.MeasureUnit;
    line.gstPercent = need(p.gstPercent, "gstPercent");
    line.isOffer = offer == OfferFlag::Required ? need(p.offer_present, "offer_present")
                                                : p.offer_present.value_or(N);
    line.offerProduct = need(p.offer_product, "offer_product");
    line.openStock = p.openStock;
    // The shared part leaves out discount and rouge, because the builders differ in how they treat
    // a missing one.
    fillQuantitiesAndPrices(line, p, cartNo);
    line.discount = number(p.discount, "discount");
    line.rouge = need(p.rouge, "rouge");
    return line;
}

ProductTableData lineFromPanelProduct(const ProductFav &p, int cartNo, Panel panel,
                                      const QString &sessionShopId)
{
    ProductTableData line;
    line.productName = need(p.productName, "productName");
    line.shopId = panel == Panel::Favourites ? need(p.shopId, "shopId") : sessionShopId;
    line.barcode = need(p.barcode, "barcode");
    line.catelogId = need(p.productCatelogId, "productCatelogId");
    line.categoryId = need(p.categoryId, "categoryId");
    line.measureUnit = need(p.measureUnit, "measureUnit");
    line.gstPercent = need(p.gstPercent, "gstPercent");
    line.isOffer = N;
    line.offerProduct = N;
    line.parentCatelogId = line.catelogId;
    line.openStock = need(p.openStock, "openStock");
    fillQuantitiesAndPrices(line, p, cartNo);
    // A favourite without a discount throws in number, while the other panels fall back to the
    // difference of the prices, such as 100 − 90 = 10. That fallback reads line.price and
    // line.sellingPrice, so it must stay after fillQuantitiesAndPrices.
    if (panel == Panel::Favourites || p.discount)
        line.discount = number(p.discount, "discount");
    else
        line.discount = line.price - line.sellingPrice;
    line.rouge = p.rouge.value_or(N);
    return line;
}

bool isTilesProduct(const ProductFav &tile, const BillingPage::Products &now)
{
    // A missing code is compared as an empty one, so a tile without a code matches only a product
    // whose code is blank too.
    const QString code = tile.barcode.value_or(QString()).trimmed();
    return tile.productCatelogId && *tile.productCatelogId == now.productCatelogId
           && code.compare(now.barcode.trimmed(), Qt::CaseInsensitive) == 0
           && (!tile.productName || ProductName::same(*tile.productName, now.productName));
}

ProductFav tileAsStoredNow(const ProductFav &tile, const BillingPage::Products &now)
{
    // Starting from a copy keeps the tile's own value in every field not assigned below.
    ProductFav p = tile;
    p.productCatelogId = now.productCatelogId;
    p.productName = now.productName;
    p.categoryId = now.categoryId;
    p.barcode = now.barcode;
    p.price = now.price;
    p.sellingPrice = now.sellingPrice;
    p.purchaseprice = now.purchaseprice;
    // A product read without a quantity leaves the tile's last known one in place, since a new
    // line cannot be built without it.
    if (now.quantity)
        p.quantity = now.quantity;
    p.shopId = now.shopId;
    p.openStock = now.openStock;
    p.measureUnit = now.MeasureUnit;
    p.discount = now.discount;
    p.gstPercent = now.gstPercent;
    p.isMeasurable = now.isMeasurable;
    p.weight = now.weight;
    p.rouge = now.rouge;
    p.IsActive = now.IsActive;
    p.alertOnProductQuantity = now.alertOnProductQuantity;
    return p;
}

QString tileGoneText(const ProductFav &tile)
{
    const QString code = tile.barcode.value_or(QString()).trimmed();
    // A tile without a name is called by its code, and the code is then not repeated in brackets:
    // "Rice (code 890)" against plain "890".
    const QString name = tile.productName.value_or(code);
    return (code.isEmpty() || name == code ? name : name + QStringLiteral(" (code ") + code + u')')
           + QStringLiteral(" was not added: its tile's product is no longer in the shop's data under this ")
           + (code.isEmpty() ? QStringLiteral("name") : QStringLiteral("code and name"))
           + QStringLiteral(" (the data was replaced, or the product changed or taken off sale). Scan or search "
                            "the goods to bill them.");
}

ProductTableData lineFromFavourite(const ProductFav &p, int cartNo)
{
    // The Favourites panel takes the shop from the record, so the empty session shop is never
    // used. The record must still hold everything that builder requires, even the values replaced
    // below.
    ProductTableData line = lineFromPanelProduct(p, cartNo, Panel::Favourites, QString());
    line.offerProduct = QString();
    line.parentCatelogId.reset();
    line.stock = 1;
    line.rouge = N;
    return line;
}

BillingPage::Products productFromLocalRow(const DbRow &row)
{
    // Each entry serves both as the column name looked up in the row and as the JSON key that
    // Json::read expects.
    static const char *const keys[] = {
        "productCatelogId", "shopId", "datetime", "productName", "barcode", "hsn",
        "categoryId", "IsActive", "homeDelivery", "quantity", "purchaseprice", "price",
        "sellingPrice", "discount", "openStock", "weight", "isMeasurable", "MeasureUnit",
        "image", "boost", "gstPercent", "isAdded", "empId", "alertOnProductQuantity",
        "restrictQty", "cartMinAmount", "rouge", "offer_product", "cess", "offer_present", "expiry_date"};
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const char *key : keys) {
        const QString column = QLatin1String(key);
        // A column the row does not have leaves its key out altogether, so that the reader can
        // tell it from a column holding NULL.
        if (row.contains(column))
            json[key] = row.text(column).toStdString();
    }
    return Json::read<BillingPage::Products>(json);
}

SearchKind classifySearch(const QString &text)
{
    // Numbers are tested first, so digits never start a name search: "12345" is a barcode tail,
    // "1234" and "123456" clear the list, "rice" is a name and "ri" clears.
    if (Comman::tryParseDouble(text))
        return text.size() == 5 ? SearchKind::BarcodeTail : SearchKind::Clear;
    return text.size() >= 3 ? SearchKind::Name : SearchKind::Clear;
}

}
