// The stand-in's answers to the session, counter, checkout, customer and printer calls.

#include "standinrequest.h"
#include "standinstore.h"

#include "common/comman.h"
#include "common/money.h"
#include "json/codec.h"
#include "records/checkout.h"
#include "records/counter.h"

#include <QDateTime>

#include <nlohmann/json.hpp>

#include <cmath>
#include <map>

using json = nlohmann::ordered_json;

namespace {

using StandinRequest::text;
using StandinRequest::info;
using StandinRequest::column;
using StandinRequest::maybe;

// Text that does not parse counts as 0, so a missing price or an empty column adds nothing to a
// sum instead of stopping the request.
double number(const QString &text)
{
    return Comman::tryParseDouble(text).value_or(0.0);
}

// Whole amounts as "120", others as their shortest text.
QString plain(double v)
{
    // The finite test comes first because converting NaN or infinity to an integer is undefined.
    // The limit of 1e15 keeps the value well inside qint64 and in the range where a double still
    // holds whole numbers exactly.
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15)
        return QString::number(static_cast<qint64>(v));
    return Comman::numberText(v);
}

// A LIKE pattern that matches the text literally.
QString likeEscaped(QString text)
{
    // The backslash has to be doubled first; done last, it would also double the ones just put
    // before % and _. So "50%" becomes "50\%", which works only in a query that says ESCAPE '\'.
    text.replace(u'\\', QStringLiteral("\\\\"));
    text.replace(u'%', QStringLiteral("\\%"));
    text.replace(u'_', QStringLiteral("\\_"));
    return text;
}

// Both logins give this one answer for an unknown mobile number and for a wrong password, so the
// reply does not tell which of the two failed.
StandinReply refused()
{
    return StandinStore::reply(401, {{"message", "Invalid mobile number or password"}});
}

StandinReply badRequest(const char *message = "Bad request")
{
    return StandinStore::reply(400, {{"message", message}});
}

// Builds the part of the login answer that owners and staff share: the shop's stored profile as
// the base, with the payment modes and categories set on top. The shop must exist, since at(0)
// throws on an empty result. The callers add access_tabs, and for staff the ids as well.
json session(StandinDb &db, const QString &shopId)
{
    const auto shop = db.query("SELECT profile FROM shop WHERE shopId = ?", {shopId});
    json out = json::parse(column(shop.at(0), "profile").toStdString());
    json modes = json::array();
    // The ids are stored as text, so they are cast for sorting; compared as text, "10" would come
    // before "9".
    for (const auto &row : db.query("SELECT paymentMode, paymodeId, flag FROM paymode WHERE shopId = ?"
                                     " ORDER BY CAST(paymodeId AS INTEGER)",
                                     {shopId}))
        modes.push_back({{"paymentMode", column(row, "paymentMode").toStdString()},
                         {"paymodeId", column(row, "paymodeId").toStdString()},
                         {"Flag", column(row, "flag").toStdString()}});
    out["paymentMode"] = modes;
    json records = json::array();
    for (const auto &row : db.query("SELECT record FROM category WHERE shopId = ?"
                                    " ORDER BY CAST(categoryId AS INTEGER)",
                                    {shopId}))
        records.push_back(json::parse(column(row, "record").toStdString()));
    out["category"] = {{"records", records}, {"count", records.size()}};
    return out;
}

// Finds the shop by its owner's mobile number, checks the password against the stored one and
// answers with the session.
StandinReply ownerLogin(StandinStore &store, const json &request)
{
    const json &fields = info(request);
    const auto rows = store.db().query("SELECT shopId, ownerPassword FROM shop WHERE ownerMobile = ?",
                                       {text(fields, "mobile")});
    // The empty test has to stay on the left, because rows[0] exists only when a row was found.
    if (rows.empty() || !StandinStore::checkPassword(text(fields, "password"),
                                                     column(rows[0], "ownerPassword")))
        return refused();
    json out = session(store.db(), column(rows[0], "shopId"));
    // An owner has no role to look up, so the list is sent empty rather than left out.
    out["access_tabs"] = json::array();
    return StandinStore::reply(200, out);
}

// Works like ownerLogin() but starts from the staff table, which leads to the shop and the role.
// Staff who are not marked active are filtered out by the query and so get the same refusal as an
// unknown number.
StandinReply staffLogin(StandinStore &store, const json &request)
{
    const json &fields = info(request);
    const auto rows = store.db().query(
        "SELECT staffId, shopId, password, roleId FROM staff WHERE mobile = ? AND active = 'Y'",
        {text(fields, "mobile")});
    if (rows.empty() || !StandinStore::checkPassword(text(fields, "password"),
                                                     column(rows[0], "password")))
        return refused();
    json out = session(store.db(), column(rows[0], "shopId"));
    out["staffId"] = column(rows[0], "staffId").toStdString();
    out["staff_roleId"] = column(rows[0], "roleId").toStdString();
    json tabs = json::array();
    // An employee opens the tabs granted to their role (the role screens keep them).
    for (const auto &row : store.db().query("SELECT tabId FROM role_tab WHERE roleId = ? ORDER BY rowid",
                                            {column(rows[0], "roleId")}))
        tabs.push_back({{"tabId", column(row, "tabId").toStdString()}});
    out["access_tabs"] = tabs;
    return StandinStore::reply(200, out);
}

StandinReply printerInfo(StandinStore &store, const json &request)
{
    const auto rows = store.db().query("SELECT record FROM printer WHERE shopId = ?",
                                       {text(info(request), "shopId")});
    // A shop without a printer row still gets status 200, with an empty records list.
    json records = json::array();
    if (!rows.empty())
        records.push_back(json::parse(column(rows[0], "record").toStdString()));
    return StandinStore::reply(200, {{"printer_detail", {{"records", records}}}});
}

// Changes only what the stored record already has. The loop runs over the stored keys, so a key
// that is new in the request is ignored, and a key the request leaves out keeps its old value.
StandinReply updatePrinter(StandinStore &store, const json &request)
{
    const json &fields = info(request);
    const QString shopId = text(fields, "shopId");
    const auto rows = store.db().query("SELECT record FROM printer WHERE shopId = ?", {shopId});
    if (rows.empty())
        return badRequest("Unknown shop");
    json record = json::parse(column(rows[0], "record").toStdString());
    for (auto &[key, current] : record.items()) {
        const auto sent = fields.find(key);
        // shopId is skipped so that the record stays with its shop, and a value that is not a
        // string is passed over. Since current is a reference into record, the assignment changes
        // the record that is written back below.
        if (key != "shopId" && sent != fields.end() && sent->is_string())
            current = *sent;
    }
    store.db().exec("UPDATE printer SET record = ? WHERE shopId = ?",
                    {QString::fromUtf8(Json::detail::dump(record)), shopId});
    return StandinStore::reply(200, {{"code", 1}});
}

// Keeps the whole request as text, not just its info part, and answers 204 without a body.
StandinReply crashReport(StandinStore &store, const json &request)
{
    store.db().exec("INSERT INTO crash_report (body) VALUES (?)",
                    {QString::fromStdString(request.dump())});
    return StandinStore::empty(204);
}

// Turns a product row into the record the product search sends. Fields filled with column() turn
// NULL into "", while those filled with maybe() stay unset, so the choice between the two decides
// whether a client can tell NULL from empty text.
BillingPage::Products lookupProduct(const StandinDb::Row &row)
{
    BillingPage::Products p;
    p.productCatelogId = column(row, "productCatelogId");
    p.shopId = column(row, "shopId");
    p.datetime = maybe(row, "datetime");
    p.productName = column(row, "productName");
    p.barcode = column(row, "barcode");
    p.hsn = maybe(row, "hsn");
    p.categoryId = maybe(row, "categoryId");
    p.IsActive = maybe(row, "IsActive");
    p.homeDelivery = maybe(row, "homeDelivery");
    p.quantity = maybe(row, "quantity");
    p.purchaseprice = maybe(row, "purchaseprice");
    p.price = column(row, "price");
    p.sellingPrice = column(row, "sellingPrice");
    // Worked out on each read from the two prices: price "120" and sellingPrice "100" give "20". A
    // price that is missing or does not parse counts as 0.
    p.discount = plain(number(p.price) - number(p.sellingPrice));
    p.openStock = column(row, "openStock");
    p.weight = maybe(row, "weight");
    p.isMeasurable = column(row, "isMeasurable");
    p.MeasureUnit = column(row, "MeasureUnit");
    p.gstPercent = maybe(row, "gstPercent");
    p.isAdded = maybe(row, "isAdded");
    p.empId = maybe(row, "empId");
    p.alertOnProductQuantity = maybe(row, "alertOnProductQuantity");
    p.rouge = maybe(row, "rouge");
    // The real back end always sends both offer fields; the counter's add-to-cart rule needs them.
    p.offer_product = QStringLiteral("0");
    p.offer_present = QStringLiteral("N");
    p.cess = maybe(row, "cess");
    p.expiry_date = maybe(row, "expiry_date");
    return p;
}

// Does the same for favourites and category lists, where each field may be unset. The column is
// MeasureUnit but the field is measureUnit, so the two spellings are both needed.
ProductFav favouriteProduct(const StandinDb::Row &row)
{
    ProductFav p;
    p.productCatelogId = maybe(row, "productCatelogId");
    p.productName = maybe(row, "productName");
    p.categoryId = maybe(row, "categoryId");
    p.barcode = maybe(row, "barcode");
    p.price = maybe(row, "price");
    p.sellingPrice = maybe(row, "sellingPrice");
    p.purchaseprice = maybe(row, "purchaseprice");
    p.quantity = maybe(row, "quantity");
    p.shopId = maybe(row, "shopId");
    p.homeDelivery = maybe(row, "homeDelivery");
    p.IsActive = maybe(row, "IsActive");
    p.isAdded = maybe(row, "isAdded");
    p.openStock = maybe(row, "openStock");
    p.measureUnit = maybe(row, "MeasureUnit");
    // column() is used here instead of maybe() because the subtraction needs a text in any case;
    // the result is therefore set even when both prices are NULL.
    p.discount = plain(number(column(row, "price")) - number(column(row, "sellingPrice")));
    p.gstPercent = maybe(row, "gstPercent");
    p.isMeasurable = maybe(row, "isMeasurable");
    p.alertOnProductQuantity = maybe(row, "alertOnProductQuantity");
    p.weight = maybe(row, "weight");
    p.rouge = maybe(row, "rouge");
    return p;
}

// Searches the shop's active products by part of the name, by the end of the barcode or by the
// whole barcode. No match is not an error: the answer is then 200 with an empty list.
StandinReply productDetail(StandinStore &store, const json &request)
{
    const json &fields = info(request);
    const QString shopId = text(fields, "shopId");
    std::vector<StandinDb::Row> rows;
    // The choice goes by which key is present, not by its content, and the first one found wins.
    // An empty productname therefore still selects the name search, and its pattern matches every
    // active product that has a name.
    if (fields.contains("productname"))
        rows = store.db().query("SELECT * FROM product WHERE shopId = ? AND IsActive = 'Y' AND"
                                " productName LIKE '%' || ? || '%' ESCAPE '\\' ORDER BY productName",
                                {shopId, likeEscaped(text(fields, "productname"))});
    else if (fields.contains("barcodelastdegit"))
        rows = store.db().query("SELECT * FROM product WHERE shopId = ? AND IsActive = 'Y' AND"
                                " barcode LIKE '%' || ? ESCAPE '\\' ORDER BY barcode",
                                {shopId, likeEscaped(text(fields, "barcodelastdegit"))});
    else if (fields.contains("barcode"))
        rows = store.db().query("SELECT * FROM product WHERE shopId = ? AND IsActive = 'Y' AND"
                                " barcode = ? COLLATE NOCASE",
                                {shopId, text(fields, "barcode")});
    else
        return badRequest();
    json products = json::array();
    for (const auto &row : rows)
        products.push_back(Json::write(lookupProduct(row)));
    return StandinStore::reply(200, {{"products", products}});
}

// The list comes in the order that saveFavourites() stored. The inner join drops a favourite whose
// product row is gone, but unlike the searches it does not ask whether the product is active.
StandinReply favourites(StandinStore &store, const json &request)
{
    json products = json::array();
    for (const auto &row : store.db().query(
             "SELECT p.* FROM favorite f JOIN product p ON p.productCatelogId = f.productCatelogId"
             " WHERE f.shopId = ? ORDER BY f.position",
             {text(info(request), "shopId")}))
        products.push_back(Json::write(favouriteProduct(row)));
    return StandinStore::reply(200, {{"products", products}});
}

// Replaces the shop's whole list with the one sent, so an empty products array clears it. All ids
// are checked before the first write, and one unknown product refuses the request with the old
// list untouched.
StandinReply saveFavourites(StandinStore &store, const json &request)
{
    const json &fields = info(request);
    const QString shopId = text(fields, "shopId");
    const auto list = fields.find("products");
    if (shopId.isEmpty() || list == fields.end() || !list->is_array())
        return badRequest();
    std::vector<QString> ids;
    for (const json &product : *list) {
        // An entry that is not an object gets an empty id and goes through the same lookup as the
        // others.
        const QString id = product.is_object() ? text(product, "productCatelogId") : QString();
        if (store.db().query("SELECT 1 FROM product WHERE shopId = ? AND productCatelogId = ?",
                             {shopId, id})
                .empty())
            return badRequest("Unknown product");
        ids.push_back(id);
    }
    // The delete and the inserts are committed together, so that the old list does not disappear
    // without the new one taking its place.
    StandinDb::Transaction transaction(store.db());
    store.db().exec("DELETE FROM favorite WHERE shopId = ?", {shopId});
    std::int64_t position = 0;
    // The position is raised before use, so the entries are numbered 1, 2, 3 in the order sent;
    // favourites() sorts by this number.
    for (const QString &id : ids)
        store.db().exec("INSERT INTO favorite (shopId, position, productCatelogId) VALUES (?, ?, ?)",
                        {shopId, ++position, id});
    transaction.commit();
    return StandinStore::reply(200, {{"message", "Saved"}});
}

// Lists one category's active products in order of name; no sales figures enter into it. The
// answer uses the key product_detail, not products as in the searches above.
StandinReply categoryProducts(StandinStore &store, const json &request)
{
    const json &fields = info(request);
    json products = json::array();
    for (const auto &row : store.db().query(
             "SELECT * FROM product WHERE shopId = ? AND categoryId = ? AND IsActive = 'Y'"
             " ORDER BY productName",
             {text(fields, "shopId"), text(fields, "categoryId")}))
        products.push_back(Json::write(favouriteProduct(row)));
    return StandinStore::reply(200, {{"product_detail", products}});
}

// Adds a product from the counter. Shop, barcode and name are required and the shop must exist;
// the other fields have defaults. The reply carries the new row's id.
StandinReply insertProduct(StandinStore &store, const json &request)
{
    const json &fields = info(request);
    const QString shopId = text(fields, "shopId");
    const QString barcode = text(fields, "barcode");
    const QString name = text(fields, "productName");
    if (shopId.isEmpty() || barcode.isEmpty() || name.isEmpty()
        || store.db().query("SELECT 1 FROM shop WHERE shopId = ?", {shopId}).empty())
        return badRequest();
    // Uses the same case-blind comparison as the barcode search, so "ab1" and "AB1" count as one
    // code. Inactive products are included, which means that their barcodes stay taken.
    if (!store.db().query("SELECT 1 FROM product WHERE shopId = ? AND barcode = ? COLLATE NOCASE", {shopId, barcode})
             .empty())
        return badRequest("Product already exists");
    // An empty text is treated like a missing key: price "" is stored as "0", not as an empty
    // column.
    auto orDefault = [&](const char *key, const char *fallback) {
        const QString v = text(fields, key);
        return v.isEmpty() ? QString::fromLatin1(fallback) : v;
    };
    // The values are matched to the question marks by position. rouge is written as 'Y' in the
    // statement itself, so there are 15 columns but only 14 values; a new column has to go into
    // both lists at the same place.
    store.db().exec(
        "INSERT INTO product (shopId, barcode, productName, categoryId, price, sellingPrice,"
        " gstPercent, MeasureUnit, isMeasurable, openStock, weight, homeDelivery, isAdded, rouge,"
        " empId) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'Y', ?)",
        {shopId, barcode, name, orDefault("categoryId", "1"), orDefault("price", "0"),
         orDefault("sellingPrice", "0"), orDefault("gstPercent", "0"), orDefault("MeasureUnit", "U"),
         orDefault("isMeasurable", "N"), orDefault("openStock", "N"), orDefault("weight", "0"),
         orDefault("homeDelivery", "N"), orDefault("isAdded", "Y"), orDefault("empId", "1")});
    // Has to be read before another insert runs on this connection, or it would give that row's
    // id.
    return StandinStore::reply(200, {{"catelogId", store.db().lastInsertId()}});
}

// Finds up to 20 customers whose number or name begins with the text sent. The mobile number goes
// first, and userName is used only when it is empty. With both empty no query runs and the users
// list is empty.
StandinReply customerSearch(StandinStore &store, const json &request)
{
    const json &fields = info(request);
    const QString shopId = text(fields, "shopId");
    std::vector<StandinDb::Row> rows;
    if (!text(fields, "mobile").isEmpty())
        rows = store.db().query("SELECT mobile, name FROM customer WHERE shopId = ? AND"
                                " mobile LIKE ? || '%' ESCAPE '\\' ORDER BY mobile LIMIT 20",
                                {shopId, likeEscaped(text(fields, "mobile"))});
    else if (!text(fields, "userName").isEmpty())
        rows = store.db().query("SELECT mobile, name FROM customer WHERE shopId = ? AND"
                                " name LIKE ? || '%' ESCAPE '\\' ORDER BY name LIMIT 20",
                                {shopId, likeEscaped(text(fields, "userName"))});
    json users = json::array();
    for (const auto &row : rows)
        users.push_back(Json::write(Users{maybe(row, "mobile"), maybe(row, "name")}));
    return StandinStore::reply(200, {{"users", users}});
}

StandinReply updateUser(StandinStore &store, const json &request)
{
    const json &fields = info(request);
    // The result is the number of rows changed, so 0 means that no customer has this userId.
    const int changed = store.db().exec("UPDATE customer SET name = ?, address = ? WHERE userId = ?",
                                        {text(fields, "name"), text(fields, "address"),
                                         text(fields, "userId")});
    return changed ? StandinStore::empty(204) : badRequest("Unknown customer");
}

// Opens a bill: it works out the totals, stores the order in state 'checkout' and returns the
// figures to show. Stock and credits stay as they are until checkoutUpdate() saves the bill, which
// reads the lines back from the request stored here.
StandinReply checkout(StandinStore &store, const json &request)
{
    StandinDb &db = store.db();
    const auto bill = Json::read<RegisterRequest::Info>(info(request));
    const QString shopId = bill.shop_id.value_or(QString());
    const auto shop = db.query("SELECT profile FROM shop WHERE shopId = ?", {shopId});
    // Tested before the transaction starts, so a refused bill leaves neither a customer nor an
    // order behind.
    if (shop.empty() || !bill.product || bill.product->empty())
        return badRequest();
    const json profile = json::parse(column(shop[0], "profile").toStdString());

    StandinDb::Transaction transaction(db);
    // Stays unset for a bill without a mobile number; the order then gets a NULL userId, and the
    // shopping history and credits are skipped.
    std::optional<std::int64_t> userId;
    CheckoutResponse reply;
    const QString mobile = bill.mobile.value_or(QString());
    if (!mobile.isEmpty()) {
        // The insert is ignored when it would break a unique key, so a returning customer's row is
        // kept. The query after it reads the row in both cases, which is how a new customer's
        // userId becomes known.
        db.exec("INSERT OR IGNORE INTO customer (shopId, mobile) VALUES (?, ?)", {shopId, mobile});
        const auto customer = db.query("SELECT * FROM customer WHERE shopId = ? AND mobile = ?",
                                       {shopId, mobile});
        userId = column(customer[0], "userId").toLongLong();
        reply.customer_name = maybe(customer[0], "name");
        reply.customer_address = maybe(customer[0], "address");
        reply.mobile = mobile;
    }

    // The sums are kept unrounded here and rounded once when they are put into the reply, so
    // rounding errors do not add up line by line.
    double amount = 0, mrpAmount = 0, cost = 0;
    std::map<double, double> byRate; // GST rate -> prices with GST included
    for (const Product &line : *bill.product) {
        // A line without a quantity counts as 0 and adds nothing to the sums, though its rate
        // still gets an entry in byRate.
        const double q = line.quantity.value_or(0);
        const double sp = number(line.selling_price.value_or(QString()));
        amount += sp * q;
        mrpAmount += number(line.price.value_or(QString())) * q;
        cost += line.purchase_price * q;
        byRate[line.gst_percentage] += sp * q;
    }
    CheckoutWithregisterModel::Inclusive inclusive;
    // The list is optional and has to be created before push_back() can go through it.
    inclusive.gstInPercentages.emplace();
    for (const auto &[rate, prices] : byRate) {
        // The prices already include GST, so the tax is the share rate / (100 + rate): 118 at 18 %
        // holds 18 of tax. The net amount is then taken as the difference, so that the two add up
        // again: 100 at 5 % gives 4.76 and 95.24, not two figures rounded apart.
        const double tax = round2(prices * rate / (100 + rate));
        inclusive.gstInPercentages->push_back({round2(prices), rate, tax, round2(prices - tax)});
    }
    inclusive.totalAmountWithInclusiveGst = round2(amount);

    // orderId and response are left empty for now. Both contain the authId, which the database
    // assigns with this insert, and the update at the end fills them in.
    db.exec("INSERT INTO orders (shopId, orderId, userId, amount, state, request, response)"
            " VALUES (?, '', ?, ?, 'checkout', ?, '')",
            {shopId, userId ? StandinDb::Param(*userId) : StandinDb::Param(nullptr), round2(amount),
             QString::fromStdString(request.dump())});
    const std::int64_t authId = db.lastInsertId();
    // Joins zone, shop code and authId: "Z1", "S1" and 42 give "Z1_S1_42". The authId keeps the
    // ids of one shop apart, and "Z" and "S" stand in when the profile lacks a key.
    const QString orderId = QString::fromStdString(profile.value("zoneId", "Z")) + u'_'
        + QString::fromStdString(profile.value("shopCode", "S")) + u'_' + QString::number(authId);

    reply.shop_name = QString::fromStdString(profile.value("name", ""));
    reply.responseCode = 200;
    reply.authId = QString::number(authId);
    reply.orderId = orderId;
    reply.t_amout = round2(amount);
    // What the customer saves against the list price: two pieces at price 120 sold for 100 give
    // 240 - 200 = 40. It turns negative when a line sells above its price.
    reply.saved_amount = round2(mrpAmount - amount);
    reply.total_saved_amount = reply.saved_amount;
    reply.revenue = round2(amount - cost);
    reply.total = round2(amount);
    reply.gst_detail = CheckoutWithregisterModel::GstDetail{inclusive, std::nullopt};
    // Without a customer this is the word null as text, not a JSON null.
    reply.userId = userId ? QString::number(*userId) : QStringLiteral("null");
    reply.loyaltyNoteId = QStringLiteral("null");
    reply.date = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (userId) {
        // Leaves out orders still in state 'checkout', and with them the bill just inserted, so
        // the figures cover earlier saved bills only. The aggregate returns one row even when
        // nothing matches, which is why history[0] can be read; the dates are then NULL and the
        // sum is 0.
        const auto history = db.query(
            "SELECT COUNT(*) AS n, MIN(created) AS first, MAX(created) AS last,"
            " COALESCE(SUM(amount), 0) AS spent FROM orders WHERE userId = ? AND state <> 'checkout'",
            {*userId});
        UserShopingInfo shopping;
        shopping.total = number(column(history[0], "n"));
        shopping.min_date = maybe(history[0], "first");
        shopping.max_date = maybe(history[0], "last");
        shopping.total_prices = round2(number(column(history[0], "spent")));
        // A customer's first bill has a total of 0, and the test avoids dividing by it.
        shopping.avg_purchased_price = shopping.total > 0
            ? round2(shopping.total_prices / shopping.total) : 0.0;
        reply.user_shoping_info = shopping;
        // Lists the open credits from the oldest id on. With none open, creditNote stays unset
        // instead of holding an empty list.
        const auto credits = db.query("SELECT amount, flag, orderId FROM credit WHERE userId = ? AND"
                                      " settled = 'N' ORDER BY creditId",
                                      {*userId});
        if (!credits.empty()) {
            CreditNote note;
            note.records.emplace();
            for (const auto &row : credits)
                note.records->push_back({number(column(row, "amount")), maybe(row, "flag"),
                                         maybe(row, "orderId")});
            note.count = static_cast<std::int64_t>(credits.size());
            reply.creditNote = note;
        }
    }
    // Written out once, so the text stored with the order is the same as the one returned.
    const QByteArray body = Json::toText(reply);
    db.exec("UPDATE orders SET orderId = ?, response = ? WHERE authId = ?",
            {orderId, QString::fromUtf8(body), authId});
    transaction.commit();
    return {200, body};
}

// Completes a bill opened by checkout(): gives it an invoice number, sets its state, moves the
// stock, settles the old credit and records a new one. Both refusals come before the first write.
StandinReply checkoutUpdate(StandinStore &store, const json &request)
{
    StandinDb &db = store.db();
    const json &fields = info(request);
    const auto orders = db.query("SELECT * FROM orders WHERE orderId = ? AND shopId = ?",
                                 {text(fields, "order_id"), text(fields, "shop_id")});
    // Only an open bill can be saved. Sending the same order again normally finds its state
    // changed and is refused, which keeps the stock and the credit from being booked twice.
    if (orders.empty() || column(orders[0], "state") != u"checkout")
        return badRequest("Unknown order");
    const auto &order = orders[0];
    const QString state = text(fields, "state").isEmpty() ? QStringLiteral("purchased")
                                                          : text(fields, "state");
    // An old credit is collected once: a bill verified while another bill of the customer was
    // open, and saved after that one settled it, is refused rather than collecting it again.
    const auto offered = fields.find("pastCredit");
    if (!column(order, "userId").isEmpty() && offered != fields.end() && offered->is_object()
        && db.query("SELECT 1 FROM credit WHERE userId = ? AND orderId = ? AND settled = 'N'",
                    {column(order, "userId"), text(*offered, "orderId")})
               .empty())
        return badRequest("Old credit already settled");
    StandinDb::Transaction transaction(db);
    // Each saved bill gets the shop's next invoice number of the month, "yyyyMM" and three digits.
    const QString month = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMM"));
    // Has to run before the update below, while this order is still in state 'checkout' and so not
    // counted. With 4 bills saved in the month, the new one gets number 5.
    const auto saved = db.query("SELECT COUNT(*) AS n FROM orders WHERE shopId = ? AND"
                                " state <> 'checkout' AND substr(created, 1, 7) = ?",
                                {column(order, "shopId"),
                                 QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM"))});
    json stored = fields;
    // For May 2024 and number 5 this gives "202405005". Padding only fills up and does not cut, so
    // number 1000 gives "2024051000", one digit longer.
    const QString invoice = month
        + QString::number(number(column(saved[0], "n")) + 1, 'f', 0).rightJustified(3, u'0');
    stored["invoiceId"] = invoice.toStdString();
    db.exec("UPDATE orders SET state = ?, update_info = ? WHERE authId = ?",
            {state, QString::fromStdString(stored.dump()), column(order, "authId")});
    // The lines come from the request stored at checkout, not from this one, so the stock moves by
    // what was billed.
    const auto bill = Json::read<RegisterRequest::Info>(
        info(json::parse(column(order, "request").toStdString())));
    for (const Product &line : bill.product.value_or(std::vector<Product>{})) {
        // The sign turns the movement around for a return: from a stock of 10, a quantity of 2
        // leaves 8 when sold and 12 when returned.
        const double q = line.quantity.value_or(0) * (state == u"returned" ? -1 : 1);
        const auto stock = db.query("SELECT quantity FROM product WHERE productCatelogId = ?",
                                    {line.pid.value_or(QString())});
        // A line whose pid is missing or unknown moves no stock, and the bill is saved all the
        // same. A stored quantity that does not parse counts as 0, and nothing stops the result
        // from going below 0.
        if (!stock.empty())
            db.exec("UPDATE product SET quantity = ? WHERE productCatelogId = ?",
                    {plain(number(column(stock[0], "quantity")) - q), line.pid.value_or(QString())});
    }
    const QString userId = column(order, "userId");
    // Credits belong to a customer, so for a bill without one both pastCredit and creditdata are
    // ignored.
    if (!userId.isEmpty()) {
        const auto past = fields.find("pastCredit");
        // Settles every credit row of the customer that carries this order's id. It runs before
        // the insert below, so the new credit is not touched by it.
        if (past != fields.end() && past->is_object())
            db.exec("UPDATE credit SET settled = 'Y' WHERE userId = ? AND orderId = ?",
                    {userId, text(*past, "orderId")});
        const auto credit = fields.find("creditdata");
        if (credit != fields.end() && credit->is_object()) {
            const double rest = number(text(*credit, "amount"));
            // Only an amount above 0 is recorded; a missing, zero or negative one leaves no row.
            // The flag is "CR" when the action says so and "P" for any other action, an empty one
            // included.
            if (rest > 0)
                db.exec("INSERT INTO credit (shopId, userId, orderId, amount, flag)"
                        " VALUES (?, ?, ?, ?, ?)",
                        {column(order, "shopId"), userId, column(order, "orderId"), rest,
                         text(*credit, "action") == u"CR" ? QStringLiteral("CR")
                                                          : QStringLiteral("P")});
        }
    }
    transaction.commit();
    return StandinStore::empty(204);
}

}

// Ties the paths to the handlers above. The spelling of a path is part of the route, so it has to
// stay exactly as the client sends it.
void registerSalesRoutes(StandinStore &store)
{
    store.route(QStringLiteral("/api/shop/login"), ownerLogin);
    store.route(QStringLiteral("/api/shop/staffLogin"), staffLogin);
    store.route(QStringLiteral("/api/shop/printerInfo"), printerInfo);
    store.route(QStringLiteral("/api/Printer/updatePrinterSetting"), updatePrinter);
    store.route(QStringLiteral("/api/flutter/register_log"), crashReport);
    store.route(QStringLiteral("/api/product/get_product_detail"), productDetail);
    store.route(QStringLiteral("/api/FavoriteProduct/getFavoriteProductForUpdate"), favourites);
    store.route(QStringLiteral("/api/FavoriteProduct/addFavoriteProduct"), saveFavourites);
    store.route(QStringLiteral("/api/product/get_top_selling_product_by_category"), categoryProducts);
    store.route(QStringLiteral("/api/product/insertProductBilling"), insertProduct);
    store.route(QStringLiteral("/api/user/customerSearch"), customerSearch);
    store.route(QStringLiteral("/api/user/updateUser"), updateUser);
    store.route(QStringLiteral("/api/booking/checkout_with_register"), checkout);
    store.route(QStringLiteral("/api/booking/update"), checkoutUpdate);
}
