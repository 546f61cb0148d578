/*
 * Answers a shop's product and category calls out of SQLite tables. A handler gets the store and
 * the parsed request, reads its fields as texts through textOf, and runs statements with bound
 * values on store.db(). Product rows come back as maps of column name to optional text, which
 * productJson turns into one fixed set of keys; categories are kept and sent as whole JSON
 * records. A request that can't be met gets a 400 with a message, while changes that succeed
 * answer 204, or 200 for a new category. The function at the end ties the paths to the handlers.
 */
#include "standinstore.h"

#include "json/codec.h"
#include "records/catalogue.h"

#include <nlohmann/json.hpp>

#include <string>

using json = nlohmann::ordered_json;

namespace {
// Each name is both a column looked up in the row and a key of the reply, and the ordered JSON
// type sends them in this order. A name the row lacks goes out as null, or "0" for the discount of
// a row with a price.
const char *const productKeys[] = {
    "productCatelogId", "shopId", "datetime", "updated_time", "productName", "barcode", "hsn", "categoryId",
    "IsActive", "homeDelivery", "quantity", "purchaseprice", "price", "sellingPrice", "discount", "description",
    "productType", "openStock", "weight", "isMeasurable", "MeasureUnit", "image", "IsImage", "boost", "productId",
    "gstPercent", "cess", "isAdded", "empId", "alertOnProductQuantity", "restrictQty", "cartMinAmount", "rouge",
    "offer_product", "offer_present", "expiry_date"};

// The product columns the stand-in stores and a change may set.
const char *const writableColumns[] = {
    "IsActive", "barcode", "categoryId", "gstPercent", "homeDelivery", "hsn", "isMeasurable", "openStock", "price",
    "productName", "purchaseprice", "quantity", "rouge", "sellingPrice", "shopId", "weight", "MeasureUnit",
    "alertOnProductQuantity", "expiry_date", "empId", "isAdded"};

// The result refers either into the request or to the static empty object, so it must not outlive
// the request. With "info" missing or not an object, later lookups simply find nothing.
const json &infoOf(const json &request)
{
    static const json empty = json::object();
    const auto it = request.find("info");
    return it != request.end() && it->is_object() ? *it : empty;
}

// An absent key and a JSON null both give no value, which the callers read as "not sent"; an empty
// string is a value and is kept. Numbers and booleans come back as their JSON text, so 5 and "5"
// read alike.
std::optional<QString> textOf(const json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return std::nullopt;
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    return QString::fromUtf8(Json::detail::dump(*it));
}

// A stored row as the back end sends a catalogue product: 36 keys, texts or null.
json productJson(const StandinDb::Row &row, const char *purchaseKey = "purchaseprice")
{
    // Converted once and shared by all calls, since a search may turn thousands of rows into JSON.
    // Index k must mean the same name here and in productKeys.
    static const std::vector<QString> columns(std::begin(productKeys), std::end(productKeys));
    json product = json::object();
    for (std::size_t k = 0; k < columns.size(); ++k) {
        const char *key = productKeys[k];
        // Only the key sent changes: the row is still read under "purchaseprice". The string_view
        // makes this a comparison of texts, where == on two char pointers would compare addresses.
        const char *wire = std::string_view(key) == "purchaseprice" ? purchaseKey : key;
        const auto it = row.find(columns[k]);
        // A stored value wins. A discount that is null or has no column becomes "0" as long as the
        // row has a price column, even a null one; other gaps become null.
        if (it != row.end() && it->second)
            product[wire] = it->second->toStdString();
        else if (std::string_view(key) == "discount" && row.count(QStringLiteral("price")))
            product[wire] = "0";
        else
            product[wire] = nullptr;
    }
    return product;
}

// Gives one page of at most 20 products, picked by "type" or else by category. Each branch orders
// by an id, so that consecutive pages neither repeat nor skip rows while the data stays the same.
StandinReply pageOfProducts(StandinStore &store, const json &request)
{
    const json &info = infoOf(request);
    const QString shopId = textOf(info, "shopId").value_or(QString());
    json records = json::array();
    // The free-product question carries no "type" key at all; the stand-in's products carry
    // no offers, so its list is empty.
    if (!info.contains("type"))
        return StandinStore::reply(200, {{"records", records}, {"count", 0}});
    // "offset" is a page number counted from 1, not a number of rows: 3 skips (3 - 1) * 20 = 40
    // rows. Zero, a negative number, a missing key or a number sent as text all mean page 1.
    const std::int64_t page = info.contains("offset") && info["offset"].is_number_integer()
                                  ? std::max<std::int64_t>(info["offset"].get<std::int64_t>(), 1)
                                  : 1;
    const std::int64_t skip = (page - 1) * 20;
    // A "type" of null passes the test for the key above but gives no value here, so it equals
    // none of the names below.
    const std::optional<QString> type = textOf(info, "type");
    const std::optional<QString> category = textOf(info, "categoryId");
    std::vector<StandinDb::Row> rows;
    // The first match decides, so a category counts only when the type is none of the named ones.
    // The low-stock branch casts both sides because as texts "9" would come after "10"; a product
    // with no alert quantity compares as null and is left out.
    if (type == QStringLiteral("damageProduct")) {
        // Each booking (standindamage.cpp) as its product, the damaged quantity as its stock.
        rows = store.db().query("SELECT p.*, d.quantity AS damagedQuantity FROM damage_entry d JOIN product p"
                                " ON p.productCatelogId = d.productCatelogId WHERE d.shopId = ?"
                                " ORDER BY d.damageId LIMIT 20 OFFSET ?", {shopId, skip});
        // productJson reads "quantity", so the damaged amount has to replace the stock under that
        // name. The alias kept the two apart in the row map, and it isn't sent itself because
        // productKeys lacks it.
        for (auto &row : rows)
            row[QStringLiteral("quantity")] = row[QStringLiteral("damagedQuantity")];
    } else if (type == QStringLiteral("lowInventry"))
        rows = store.db().query("SELECT * FROM product WHERE shopId = ? AND IsActive = 'Y' AND CAST(quantity AS REAL)"
                                " <= CAST(alertOnProductQuantity AS REAL) ORDER BY productCatelogId LIMIT 20 OFFSET ?",
                                {shopId, skip});
    else if (type == QStringLiteral("inActive"))
        rows = store.db().query("SELECT * FROM product WHERE shopId = ? AND IsActive = 'N'"
                                " ORDER BY productCatelogId LIMIT 20 OFFSET ?", {shopId, skip});
    else if (type == QStringLiteral("homeDeliveryOff"))
        rows = store.db().query("SELECT * FROM product WHERE shopId = ? AND homeDelivery = 'N'"
                                " ORDER BY productCatelogId LIMIT 20 OFFSET ?", {shopId, skip});
    else if (category)
        rows = store.db().query("SELECT * FROM product WHERE shopId = ? AND categoryId = ?"
                                " ORDER BY productCatelogId LIMIT 20 OFFSET ?", {shopId, *category, skip});
    else
        rows = store.db().query("SELECT * FROM product WHERE shopId = ? AND IsActive = 'Y'"
                                " ORDER BY productCatelogId LIMIT 20 OFFSET ?", {shopId, skip});
    for (const auto &row : rows)
        records.push_back(productJson(row));
    // The count is that of this page, not of all matching products.
    return StandinStore::reply(200, {{"records", records}, {"count", std::int64_t(records.size())}});
}

// Keeps the row and only switches it off, so damage bookings that refer to it still find their
// product. SQLite counts matched rows even if the value stays the same, so removing a product
// twice answers 204 both times.
StandinReply removeProduct(StandinStore &store, const json &request)
{
    const json &info = infoOf(request);
    const int changed = store.db().exec("UPDATE product SET IsActive = 'N' WHERE shopId = ? AND productCatelogId = ?",
                                        {textOf(info, "shopId").value_or(QString()),
                                         textOf(info, "productCatelogId").value_or(QString())});
    return changed > 0 ? StandinStore::empty(204) : StandinStore::reply(400, {{"message", "No such product"}});
}

// This call names the shop "shop_id" and puts the search into a nested "field" object with a name
// and a value. A field name other than "productName" is searched as a barcode.
StandinReply lookupProduct(StandinStore &store, const json &request)
{
    const json &info = infoOf(request);
    const QString shopId = textOf(info, "shop_id").value_or(QString());
    const json field = info.contains("field") && info["field"].is_object() ? info["field"] : json::object();
    const QString name = textOf(field, "name").value_or(QString());
    const QString value = textOf(field, "value").value_or(QString());
    // The back end's lookup finds a shop's products whatever their state (only the shop file's
    // leaves the inactive ones out), each with its IsActive.
    std::vector<StandinDb::Row> rows;
    // instr takes % and _ literally, which LIKE would not, and an empty value matches every
    // product that has a name. The barcode branch compares as many last characters as the value
    // has: "4321" finds a code ending in 4321, and a whole code finds itself. It needs the value
    // twice, hence the repeated parameter.
    if (name == u"productName")
        rows = store.db().query("SELECT * FROM product WHERE shopId = ? AND instr(lower(productName),"
                                " lower(?)) > 0 ORDER BY productCatelogId", {shopId, value});
    else
        rows = store.db().query("SELECT * FROM product WHERE shopId = ? AND substr(barcode, -length(?))"
                                " = ? COLLATE NOCASE ORDER BY productCatelogId", {shopId, value, value});
    json body = {{"responseCode", 200}, {"message", "ok"}, {"records", json::array()}};
    // Into the reply as they are made: a broad search answers thousands of rows.
    for (const auto &row : rows)
        body["records"].push_back(productJson(row, "purchase_price"));
    return StandinStore::reply(200, body);
}

// Inserts the row with its required columns first, then fills in whichever other writable columns
// the request carries.
StandinReply insertProduct(StandinStore &store, const json &request)
{
    const json &info = infoOf(request);
    const QString shopId = textOf(info, "shopId").value_or(QString());
    const QString barcode = textOf(info, "barcode").value_or(QString());
    const QString name = textOf(info, "productName").value_or(QString());
    // The price has to be a JSON number, so "100" as a text is refused while 0 passes. The shop is
    // looked up last, and only if the fields before it are good.
    if (shopId.isEmpty() || barcode.isEmpty() || name.isEmpty() || !info.contains("price") || !info["price"].is_number()
        || store.db().query("SELECT 1 FROM shop WHERE shopId = ?", {shopId}).empty())
        return StandinStore::reply(400, {{"message", "Bad request"}});
    // Inactive products count as well, so the code of a removed product stays taken within its
    // shop.
    if (!store.db().query("SELECT 1 FROM product WHERE shopId = ? AND barcode = ? COLLATE NOCASE", {shopId, barcode}).empty())
        return StandinStore::reply(400, {{"message", "Product already exists"}});
    store.db().exec("INSERT INTO product (shopId, barcode, productName, price, sellingPrice) VALUES (?, ?, ?, ?, ?)",
                    {shopId, barcode, name, textOf(info, "price").value_or(QStringLiteral("0")),
                     textOf(info, "sellingPrice").value_or(QStringLiteral("0"))});
    // Read before anything else is inserted on this connection, since a further INSERT would
    // replace the id.
    const std::int64_t id = store.db().lastInsertId();
    // Columns not sent keep what the INSERT or the table's defaults gave them. shopId and barcode
    // are passed over because the INSERT has set them.
    for (const char *column : writableColumns) {
        const std::optional<QString> v = textOf(info, column);
        if (!v || std::string_view(column) == "shopId" || std::string_view(column) == "barcode")
            continue;
        // Column names come from the fixed list above, never from the request.
        const std::string sql = std::string("UPDATE product SET \"") + column + "\" = ? WHERE productCatelogId = ?";
        store.db().exec(sql.c_str(), {*v, id});
    }
    return StandinStore::empty(204);
}

// Changes just the columns the request carries. A barcode is refused if another product of the
// shop has it, but a product may always send its own present code again, which the first of the
// two barcode queries lets through.
StandinReply updateProduct(StandinStore &store, const json &request)
{
    const json &info = infoOf(request);
    const QString shopId = textOf(info, "shopId").value_or(QString());
    const QString id = textOf(info, "productCatelogId").value_or(QString());
    // The updates below select by product id alone, so this test is what ties the product to the
    // shop named in the request.
    if (store.db().query("SELECT 1 FROM product WHERE shopId = ? AND productCatelogId = ?", {shopId, id}).empty())
        return StandinStore::reply(400, {{"message", "No such product"}});
    // As a new product's: a code stands for one product, whatever the case of its letters.
    if (const std::optional<QString> barcode = textOf(info, "barcode");
        barcode && store.db().query("SELECT 1 FROM product WHERE productCatelogId = ? AND barcode = ? COLLATE NOCASE",
                                    {id, *barcode}).empty()
        && !store.db().query("SELECT 1 FROM product WHERE shopId = ? AND barcode = ? COLLATE NOCASE"
                             " AND productCatelogId <> ?", {shopId, *barcode, id}).empty())
        return StandinStore::reply(400, {{"message", "Product already exists"}});
    // The columns are written one statement at a time; if one throws, the transaction's destructor
    // takes back those already written.
    StandinDb::Transaction transaction(store.db());
    for (const char *column : writableColumns) {
        const std::optional<QString> v = textOf(info, column);
        // Skipping shopId keeps a change from moving the product to another shop. The barcode is
        // written here, unlike after an insert.
        if (!v || std::string_view(column) == "shopId")
            continue;
        const std::string sql = std::string("UPDATE product SET \"") + column + "\" = ? WHERE productCatelogId = ?";
        store.db().exec(sql.c_str(), {*v, id});
    }
    transaction.commit();
    return StandinStore::empty(204);
}

// The braces become a JSON object only because every inner list is a pair that starts with a
// string; one entry of another shape would turn the whole into an array. The name doubles as the
// description until createCategory replaces it.
json categoryJson(const QString &id, const QString &name, const QString &shopId)
{
    return {{"categoryId", id.toStdString()}, {"parent_categoryID", "1"}, {"Name", name.toStdString()},
            {"boost", nullptr}, {"categoryDescription", name.toStdString()}, {"shopId", shopId.toStdString()},
            {"homeDelivery", "Y"}, {"discountEnable", "N"}, {"genric_id", nullptr}, {"image", nullptr},
            {"isImage", "N"}, {"createdTime", "2024-01-01 09:00:00"}};
}

// Reads the shop id from the top of the request, not from "info". A template shop is answered from
// the fixed lists alone, without a look at the category table.
StandinReply fetchCategories(StandinStore &store, const json &request)
{
    const QString shopId = textOf(request, "shopId").value_or(QString());
    // The template shops of the category screen's store types.
    static const std::map<QString, QStringList> templates{
        {QStringLiteral("83"), {"Grocery", "Personal Care", "Household", "Snacks", "Beverages"}},
        {QStringLiteral("171"), {"Starters", "Main Course", "Breads", "Desserts"}},
        {QStringLiteral("155"), {"Milk", "Curd", "Paneer", "Ghee", "Butter"}}};
    json records = json::array();
    if (const auto it = templates.find(shopId); it != templates.end()) {
        // The ids are joined as texts, not added: shop "83" gets "831", "832" and so on.
        int n = 1;
        for (const QString &name : it->second)
            records.push_back(categoryJson(shopId + QString::number(n++), name, shopId));
    } else {
        // The column holds the finished JSON that createCategory stored, so it has to stay
        // parseable: parse throws on anything else. The rowid order is normally that of creation.
        for (const auto &row : store.db().query("SELECT record FROM category WHERE shopId = ? ORDER BY rowid", {shopId}))
            records.push_back(json::parse(row.at(QStringLiteral("record"))->toStdString()));
    }
    return StandinStore::reply(200, {{"records", records}, {"count", std::int64_t(records.size())}});
}

StandinReply createCategory(StandinStore &store, const json &request)
{
    const json &info = infoOf(request);
    const QString shopId = textOf(info, "shopId").value_or(QString());
    const QString name = textOf(info, "Name").value_or(QString());
    if (name.isEmpty() || store.db().query("SELECT 1 FROM shop WHERE shopId = ?", {shopId}).empty())
        return StandinStore::reply(400, {{"message", "Bad request"}});
    // Ids count up within one shop, so two shops can both have a category 1. The cast matters from
    // the tenth on: as texts "9" is greater than "10", and 10 would be given out again. COALESCE
    // makes a shop's first id 0 + 1 = 1.
    const auto next = store.db().query("SELECT COALESCE(MAX(CAST(categoryId AS INTEGER)), 0) + 1 AS id FROM category"
                                       " WHERE shopId = ?", {shopId});
    const QString id = next.front().at(QStringLiteral("id")).value_or(QStringLiteral("1"));
    json record = categoryJson(id, name, shopId);
    // Replaces the name that categoryJson put here, with an empty text if no description was sent.
    record["categoryDescription"] = textOf(info, "categoryDescription").value_or(QString()).toStdString();
    record["homeDelivery"] = textOf(info, "homeDelivery").value_or(QStringLiteral("Y")).toStdString();
    // The id and shop are stored twice: the columns serve the queries, the record is what is sent.
    // A change to one has to be made to the other.
    store.db().exec("INSERT INTO category (categoryId, shopId, record) VALUES (?, ?, ?)",
                    {id, shopId, QString::fromUtf8(Json::detail::dump(record))});
    return StandinStore::reply(200, {{"message", "Category added"}});
}
}

// Creates no tables, unlike the damage and goods-received registrations: product, shop and
// category must exist by the time these paths are called.
void registerCatalogueRoutes(StandinStore &store)
{
    store.route(QStringLiteral("/api/shop/fetch_products_by_shop"), pageOfProducts);
    // Despite its path this call only switches a product off; changes to its columns go to
    // updateProduct.
    store.route(QStringLiteral("/api/shop/update_shop_product_info"), removeProduct);
    store.route(QStringLiteral("/api/product/_fetch_product_info"), lookupProduct);
    store.route(QStringLiteral("/api/product/insertProduct"), insertProduct);
    store.route(QStringLiteral("/api/product/_update_product_info"), updateProduct);
    store.route(QStringLiteral("/api/shop/fetch_categories"), fetchCategories);
    store.route(QStringLiteral("/api/booking/category_update"), createCategory);
}
