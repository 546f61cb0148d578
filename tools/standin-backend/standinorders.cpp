#include "standinrequest.h"
#include "standinstore.h"

#include "json/extrawordscodec.h"
#include "localdb/orderhistory.h"
#include "records/orders.h"

#include <nlohmann/json.hpp>

namespace {

using StandinRequest::text;
using StandinRequest::info;
using StandinRequest::column;
using StandinRequest::maybe;

using json = nlohmann::ordered_json;

// Used as both the LIMIT and the step of the OFFSET, so the two can't drift apart: page 3 skips 40
// rows and returns up to 20.
constexpr int pageSize = 20;

// Reads the shop's saved profile into the record that billFrom takes along with each bill. Fields
// that are absent or not text stay unset instead of becoming empty strings.
ShopInfo shopInfo(const json &profile)
{
    ShopInfo shop;
    const auto get = [&profile](const char *key) -> std::optional<QString> {
        const auto it = profile.find(key);
        if (it == profile.end() || !it->is_string())
            return std::nullopt;
        return QString::fromStdString(it->get<std::string>());
    };
    shop.shopId = get("shopId");
    shop.name = get("name");
    shop.email = get("email");
    shop.gstNo = get("gstNo");
    shop.address = get("address");
    shop.mobile = get("mobile");
    return shop;
}

// The shop's saved bills, newest first, in the form the local history gives them: the
// stored request with the priced GST split, the saved update and the customer.
StandinReply shopHistory(StandinStore &store, const json &request)
{
    StandinDb &db = store.db();
    const json &fields = info(request);
    const QString shopId = text(fields, "shopId");
    // The offSet field holds a page number counted from 1, not a row count. Missing or unreadable
    // text converts to 0, and the max lifts that, like any negative number, to the first page.
    const qint64 page = std::max<qint64>(1, text(fields, "offSet").toLongLong());
    const auto shop = db.query("SELECT profile FROM shop WHERE shopId = ?", {shopId});
    if (shop.empty())
        return StandinStore::reply(400, {{"message", "Unknown shop"}});
    // From here on this local hides the info() helper, which is why the loop below has to call it
    // as ::info.
    const ShopInfo info = shopInfo(json::parse(column(shop[0], "profile").toStdString()));
    // The LEFT JOIN keeps bills that have no customer. Ordering by authId after created settles
    // ties, so bills saved in the same second keep their places from one page to the next. Bills
    // without update_info are left out, so the parse of that column below has text to work on.
    const auto rows = db.query(
        "SELECT orders.request, orders.response, orders.update_info, orders.created,"
        " customer.userId AS cUserId, customer.name AS cName, customer.address AS cAddress,"
        " customer.mobile AS cMobile FROM orders LEFT JOIN customer ON customer.userId = orders.userId"
        " WHERE orders.shopId = ? AND orders.state <> 'checkout' AND orders.update_info IS NOT NULL"
        " ORDER BY orders.created DESC, orders.authId DESC LIMIT ? OFFSET ?",
        {shopId, std::int64_t(pageSize), (page - 1) * pageSize});
    json history = json::array();
    for (const auto &row : rows) {
        // A copy, because the GST split is added to it before it is turned back into text.
        json raw = ::info(json::parse(column(row, "request").toStdString()));
        const json response = json::parse(column(row, "response").toStdString());
        raw["gstDetail"] = response.contains("gst_detail") && response["gst_detail"].is_object()
                               ? response["gst_detail"]
                               : json::object();
        const json update = json::parse(column(row, "update_info").toStdString());
        User user;
        // The joined id is null when no customer matched; user then stays blank and the bill is
        // still listed.
        if (maybe(row, "cUserId")) {
            user.userId = maybe(row, "cUserId");
            user.name = maybe(row, "cName");
            user.address = maybe(row, "cAddress");
            user.mobile = maybe(row, "cMobile");
        }
        // The customer already came with the row, so the lookup callback ignores the id it is
        // given and hands back that user without another query.
        const auto bill = OrderHistory::billFrom(
            info, QString::fromStdString(raw.dump()), QString::fromStdString(update.dump()),
            text(update, "invoiceId"), column(row, "created"),
            [&user](const std::optional<QString> &) { return user; });
        history.push_back(Json::write(bill));
    }
    // A page past the last bill is no error: it gives 200 with an empty history.
    return StandinStore::reply(200, {{"history", history}, {"orderDate", "sdf"}});
}

// Home-delivery orders placed through the shop's other channels: a fixed pair for the demo.
StandinReply placedOrders(StandinStore &store, const json &request)
{
    // This call names the field shop_id, while the history call above uses shopId.
    const QString shopId = text(info(request), "shop_id");
    if (store.db().query("SELECT 1 AS one FROM shop WHERE shopId = ?", {shopId}).empty())
        return StandinStore::reply(400, {{"message", "Unknown shop"}});
    // Builds one order with a single product line; the arguments are the parts that differ between
    // the two demo orders, and the rest is fixed.
    const auto order = [&shopId](const char *id, const char *name, const char *mobile,
                                 const char *time, const char *invoice, double price,
                                 const char *paymentType) {
        // The line has quantity 2, so its selling price is half the order's price: 110 gives 55
        // each and 120 gives 60 each, and the line adds up to the order total. The explicit
        // json::array keeps the one product inside a list.
        json products = json::array({json{{"shopId", shopId.toStdString()}, {"barcode", "8901000000019"},
                                          {"hsn", "1006"}, {"categoryId", "1"}, {"IsActive", "Y"},
                                          {"quantity", 2}, {"discount", 0.0}, {"description", ""},
                                          {"productType", "normal"}, {"openStock", "N"}, {"weight", "1"},
                                          {"MeasureUnit", "U"}, {"image", ""}, {"IsImage", "N"},
                                          {"gstPercent", "5"}, {"offer_product", "N"},
                                          {"offer_present", "N"}, {"original_price", "60"},
                                          {"product_title", "Demo Rice 1 kg"}, {"price", 60.0},
                                          {"name", "Demo Rice 1 kg"}, {"productCatelogId", "1"},
                                          {"selling_price", price / 2}, {"gst_type", "inclusive"},
                                          {"gst_percentage", 5}}});
        return json{{"products", products},
                    {"user_info", {{"name", name}, {"mobile", mobile}, {"address", "Pune"},
                                   {"userId", "1"}, {"date", time}}},
                    {"order", {{"id", id}, {"statusToken", "1"}, {"type", "homedelivery"},
                               {"price", price}, {"payment", "self"}, {"payment_type", paymentType},
                               {"tax", 0.0}, {"cashback_discount", 0.0}, {"discount", 0.0},
                               {"discountPercentage", 0.0}, {"delivery_charge", 0.0},
                               {"split_cashback_discount", 0.0}, {"super_cashback_discount", 0.0},
                               {"total", price}, {"time", time}, {"max_disc", 0},
                               {"pendingUsed", 0.0}, {"credit_clear", 0.0}, {"pending_clear", 0.0},
                               {"gst_exclusive", 0.0}, {"loyaltyRewardPoint", 0},
                               {"loyaltyAmountUsed", 0}, {"invoice", invoice}}}};
    };
    const json history = json::array(
        {order("Z1_DKS_HD1", "Asha Patil", "9811111111", "2026-12-01 10:15:00", "HD001", 110.0, "cod"),
         order("Z1_DKS_HD2", "Vikram Rao", "9822222222", "2026-12-02 18:40:00", "HD002", 120.0, "online")});
    return StandinStore::reply(200, {{"history", history}, {"cancel", json::array()}});
}

}

// Both handlers already have the signature a route expects, so they are passed without a wrapper.
void registerOrdersRoutes(StandinStore &store)
{
    store.route(QStringLiteral("/api/booking/shop_history"), shopHistory);
    store.route(QStringLiteral("/api/booking/order_placed"), placedOrders);
}
