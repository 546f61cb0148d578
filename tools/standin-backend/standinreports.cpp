// The stand-in's settlement and purchase reports (fixed figures of the demo shop) and the
// payment reminder.

#include "standinstore.h"

#include <nlohmann/json.hpp>

using json = nlohmann::ordered_json;

namespace {

// True only when the request has an info object whose shopId is the text "501". The number 501, a
// missing key or a request that is not an object gives false. The handlers below call it first,
// since infoText() relies on info being there.
bool isDemoShop(const json &request)
{
    const auto info = request.find("info");
    if (info == request.end() || !info->is_object())
        return false;
    const auto shop = info->find("shopId");
    return shop != info->end() && shop->is_string() && shop->get<std::string>() == "501";
}

// Needs a request that isDemoShop() has accepted, because at() throws when info is missing. A key
// that is absent or holds something other than a string gives "", so a number is not turned into
// text here.
std::string infoText(const json &request, const char *key)
{
    const json &info = request.at("info");
    const auto it = info.find(key);
    return it != info.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Checks the shop, then sends the same figures whatever period was asked for; only endDate is
// copied from the request. The store goes unused and keeps its place so that the signature matches
// the other handlers.
StandinReply settlement(StandinStore &, const json &request)
{
    if (!isDemoShop(request))
        return StandinStore::reply(400, {{"message", "Unknown shop"}});
    // Amounts are text, and the nullptr entries go out as JSON null with their keys present. The
    // totals below repeat this line's figures, so a change to cash or pending here needs the
    // matching change there.
    const json line{{"Totalprices", "240.0"},        {"card", "0"},        {"phonepay", "0"},
                    {"cash", "250.0"},               {"paytm", "0"},       {"swiggy", "0"},
                    {"zomato", "0"},                 {"total_selling_prices", "220.0"},
                    {"googlepay", "0"},              {"credit", "0"},      {"pending", "30"},
                    {"credit_clear", "0"},           {"pending_clear", "0"},
                    {"due_sum", "-30.0"},            {"collection", "250.0"},
                    {"employee_name", "Ravi Counter"}, {"employee_mobile", "9000000002"},
                    {"payment_type", nullptr},       {"gstexclusive", nullptr},
                    {"instantdiscount", nullptr}};
    return StandinStore::reply(
        200, {{"order_detail", json::array({line})},
              {"no_of_billing", 1},
              {"total_price_by_shop", "240.00"},
              {"total_selling_price_by_shop", "220.00"},
              {"total_collaction_price_by_shop", "250.00"},
              {"total_profit_by_shop", "40.00"},
              {"total_credit", "0.00"},
              {"total_pending", "30.00"},
              {"total_credit_clear", "0.00"},
              {"total_pending_clear", "0.00"},
              {"total_due_sum", "-30.00"},
              {"shop_instant_discount", "0.00"},
              {"GstExclusive", "0.00"},
              {"endDate", infoText(request, "endDate")}});
}

// Shows the same purchases grouped by the request's type: categoryId, hsnNo, or the rows with ids
// 5 and 12 for any other value, a missing one included.
StandinReply purchase(StandinStore &, const json &request)
{
    if (!isDemoShop(request))
        return StandinStore::reply(400, {{"message", "Unknown shop"}});
    const std::string type = infoText(request, "type");
    json records = json::array();
    if (type == "categoryId") {
        // The groupings have to agree with each other and with total_price: 10 + 5 = 15 pieces and
        // 720 + 200 = 920.
        records.push_back({{"id", "Grocery"}, {"QTY", "15.0"}, {"Total", "920.0"}});
    } else if (type == "hsnNo") {
        records.push_back({{"id", "0902"}, {"QTY", "10.0"}, {"Total", "720.0"}});
        records.push_back({{"id", "1701"}, {"QTY", "5.0"}, {"Total", "200.0"}});
    } else {
        records.push_back({{"id", "5"}, {"QTY", "10.0"}, {"Total", "720.0"}});
        records.push_back({{"id", "12"}, {"QTY", "5.0"}, {"Total", "200.0"}});
    }
    return StandinStore::reply(200, {{"order_detail", {{"records", records}}},
                                     {"total_price", 920},
                                     {"invoiceDate", infoText(request, "invoiceDate")}});
}

StandinReply purchaseDetail(StandinStore &, const json &request)
{
    if (!isDemoShop(request))
        return StandinStore::reply(400, {{"message", "Unknown shop"}});
    const std::string month = infoText(request, "invoiceDate");
    // From "2024-05" this takes the two characters after the dash, "05". The length test keeps
    // substr() inside the text; anything shorter than seven characters gets "01".
    const std::string number = month.size() >= 7 ? month.substr(5, 2) : std::string("01");
    json records = json::array(
        {{{"Month", number}, {"distributorId", "1"}, {"DistributorName", "Fresh Traders"}, {"id", "5"},
          {"QTY", "10.0"}, {"Total", "720.0"}},
         {{"Month", number}, {"distributorId", "1"}, {"DistributorName", "Fresh Traders"}, {"id", "12"},
          {"QTY", "5.0"}, {"Total", "200.0"}}});
    return StandinStore::reply(200, {{"purchase_detail", {{"records", records}}}, {"invoiceDate", month}});
}

StandinReply reminder(StandinStore &, const json &request)
{
    // The order of the tests matters: infoText() may run only after isDemoShop() has found info.
    if (!isDemoShop(request) || infoText(request, "mobile").empty())
        return StandinStore::reply(400, {{"message", "Bad request"}});
    return StandinStore::reply(200, {{"message", "Reminder sent"}});
}

} // namespace

void registerReportRoutes(StandinStore &store)
{
    store.route(QStringLiteral("/api/report/settle_report"), settlement);
    store.route(QStringLiteral("/api/shop/getPurchageReport"), purchase);
    store.route(QStringLiteral("/api/report/purchaseReportDetail"), purchaseDetail);
    store.route(QStringLiteral("/api/user/user_balance_notification"), reminder);
}
