/*
 * Checks how order records are read from JSON and written back, for bills of the order history and
 * for home delivery replies. The tests start from a valid JSON text, change or remove a key, and
 * look at the record, at the rewritten JSON or at the ReadError. The two families differ on
 * purpose in what they accept and in how they write an absent tax split, so a rule seen in one
 * must not be assumed in the other.
 */
#include "common/errors.h"
#include "json/extrawordscodec.h"
#include "records/orders.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using json = nlohmann::ordered_json;

namespace {
// Mixes the forms on purpose: price is a number, total the same figure as text, discount a whole
// number. Tests that alter it work on a copy.
const json order150 = json::parse(R"({"id": "7_12_9", "type": "POS", "price": 150.5,
    "total": "150.5", "discount": 10, "RoundoffAmount": "0.5", "time": "2026-12-01 10:00:00"})");

// Wraps one order as a one-bill page. The list is spelled json::array because nested braces alone
// could be taken for an object.
json historyWith(json order)
{
    return {{"history", json::array({{{"order", std::move(order)}}})}, {"orderDate", "x"}};
}
}

TEST(OrderHistoryRecord, OrderKeysReadByTheirWords)
{
    const auto page = Json::read<OrderHistoryResponse>(historyWith(order150));
    const OrderHistoryModel::Order &o = *page.history->at(0).order;
    // Total is turned from text into a number, while discount goes the other way, from 10 to the
    // text 10. The amounts missing from the JSON, such as credit, read as the text 0.
    EXPECT_EQ(o.total, 150.5);
    EXPECT_EQ(o.discount, "10");
    EXPECT_EQ(o.RoundoffAmount, "0.5");
    EXPECT_EQ(o.credit, "0");
    EXPECT_EQ(o.pending_clear, "0");
    EXPECT_EQ(o.instantDiscount, "0");
    EXPECT_EQ(o.price.toText(), "150.5");
    EXPECT_FALSE(o.gst);

    // The writer writes every key, an absent split as null, and keeps 150.5 a number.
    const json written = Json::write(o);
    EXPECT_EQ(written.size(), 34u);
    EXPECT_TRUE(written.at("gst").is_null());
    EXPECT_TRUE(written.at("total").is_number_float());
    EXPECT_EQ(written.at("credit"), "0");
}

TEST(OrderHistoryRecord, UnreadableBillsFailTheWholePage)
{
    // RoundoffAmount has no default, unlike credit or pending_clear, so leaving it out makes the
    // bill unreadable.
    json noRoundoff = order150;
    noRoundoff.erase("RoundoffAmount");
    json badTotal = order150;
    badTotal["total"] = "twelve";
    // A null total is accepted and reads as 0, whereas a word in its place is refused.
    json nullTotal = order150;
    nullTotal["total"] = nullptr;

    EXPECT_THROW(Json::read<OrderHistoryResponse>(historyWith(noRoundoff)), Json::ReadError);
    EXPECT_THROW(Json::read<OrderHistoryResponse>(historyWith(badTotal)), Json::ReadError);
    EXPECT_EQ(Json::read<OrderHistoryResponse>(historyWith(nullTotal)).history->at(0).order->total, 0);
}

TEST(OrderHistoryRecord, ProductLineKeepsOneShopIdAndTextForms)
{
    const auto line = Json::read<OrderHistoryModel::Products>(
        json::parse(R"({"shopId": "12", "quantity": 1.75, "selling_price": "49.99"})"));
    // A shopId standing alone is not kept, so both spellings are written as null. An absent empId
    // becomes the text null, not an empty value.
    EXPECT_FALSE(line.shopId);
    EXPECT_EQ(line.empId, "null");
    EXPECT_EQ(line.quantity.toText(), "1.75");
    const json written = Json::write(line);
    EXPECT_TRUE(written.at("shopId").is_null());
    EXPECT_TRUE(written.at("shop_id").is_null());
    EXPECT_EQ(written.size(), 46u);

    // With both spellings present, the value of shop_id wins and is written under shopId too: 12,
    // not 1.
    const auto both = Json::read<OrderHistoryModel::Products>(json::parse(R"({"shopId": "1", "shop_id": "12"})"));
    EXPECT_EQ(Json::write(both).at("shopId"), "12");
}

TEST(OrderHistoryRecord, HistoryWriterLeavesOutAbsentParts)
{
    OrderHistoryModel::History bill;
    bill.order = OrderHistoryModel::Order{};
    // Here an absent part has no key at all, unlike the order's gst, which is written as null.
    json written = Json::write(bill);
    EXPECT_FALSE(written.contains("sellerlist"));
    EXPECT_FALSE(written.contains("user"));
    // A list holding one empty seller is enough for the key to appear.
    bill.sellerlist = std::vector<BusinessBillingSellerDetails>{{}};
    EXPECT_TRUE(Json::write(bill).contains("sellerlist"));
    // Written and read back, a bill is the same bill.
    EXPECT_EQ(Json::read<OrderHistoryModel::History>(Json::write(bill)), bill);
}

TEST(PaymentModesRecord, WritesFiveKeysInOrder)
{
    // Just one mode is filled, yet all five keys must be written. The order can be checked because
    // ordered_json keeps keys as they were inserted, where the default json type would sort them.
    PaymentModes modes;
    modes.Cash = Json::Value(json("405.0"));
    const json written = Json::write(modes);
    std::vector<std::string> keys;
    for (const auto &item : written.items())
        keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"Paytm", "Google Pay", "PhonePe", "Cash", "Card"}));
    EXPECT_EQ(written.at("Cash"), "405.0");
}

// ---- home delivery ------------------------------------------------------------------------

namespace {
// A valid order that the tests below spoil in one place at a time. The status and the amounts come
// as text, and gst_amount is written 5.0 because a whole 5 is refused.
json deliveryOrder()
{
    return json::parse(R"({"id": "HD1", "statusToken": "3", "type": "homedelivery", "price": "120.5",
        "payment": "self", "payment_type": "cod", "tax": 0, "cashback_discount": 0, "discount": 0,
        "discountPercentage": 0, "delivery_charge": 10, "split_cashback_discount": 0,
        "super_cashback_discount": 0, "total": "120.5", "time": "2026-12-01 10:00:00",
        "pendingUsed": 0, "credit_clear": 0, "pending_clear": 0, "gst_exclusive": 0,
        "gst": {"inclusive": {"gstInPercentages": [{"product_price": 105, "gst_percentage": "5",
            "gst_amount": 5.0, "total_amount_without_gst": 100.0}], "totalAmountWithInclusiveGst": 105},
            "notInclusive": {"NotInclusiveGst": 0, "totalAmountWithNotInclusiveGst": 0,
            "totalAmountWithoutGst": 0, "gstpercent": "0"}},
        "invoice": "HD001"})");
}

// Builds the smallest reply these tests need. The empty lists are spelled json::array(), since
// empty braces would not make a list.
json deliveryReply(json order)
{
    return {{"history", json::array({{{"products", json::array()},
                                      {"user_info", {{"name", "Asha"}}},
                                      {"order", std::move(order)}}})},
            {"cancel", json::array()}};
}
}

TEST(HomeDeliveryRecord, ReadsTheStricterWords)
{
    const auto reply = Json::read<HomeDeliveryData>(deliveryReply(deliveryOrder()));
    const auto &order = reply.history->at(0).order;
    // The text 3 is read as the number 3, and the total is likewise turned from text into a number
    // that stays one when written.
    EXPECT_EQ(order.statusToken, 3);
    EXPECT_EQ(order.total, 120.5);
    EXPECT_TRUE(Json::write(order).at("total").is_number());
    EXPECT_EQ(order.gst->inclusive->gstInPercentages->at(0).gst_amount, 5.0);

    // A delivery order without a split is readable, and its gst key is left out on writing; the
    // history order writes null there.
    json noGst = deliveryOrder();
    noGst.erase("gst");
    const auto plain = Json::read<HomeDeliveryData>(deliveryReply(noGst));
    EXPECT_FALSE(Json::write(plain.history->at(0).order).contains("gst"));
    EXPECT_TRUE(Json::write(plain).at("cancel").is_array());
}

TEST(HomeDeliveryRecord, RefusesWhatTheLooseFamilyWouldTake)
{
    struct Case
    {
        const char *name;
        // Damages a valid reply in place, in one spot, so that the refusal can be put down to that
        // spot.
        std::function<void(json &reply)> spoil;
    };
    const std::vector<Case> cases{
        {"no cancel list", [](json &r) { r.erase("cancel"); }},
        {"status as 3.0", [](json &r) { r["history"][0]["order"]["statusToken"] = 3.0; }},
        {"status as text 3.0", [](json &r) { r["history"][0]["order"]["statusToken"] = "3.0"; }},
        {"no status", [](json &r) { r["history"][0]["order"].erase("statusToken"); }},
        {"whole tax amount",
         [](json &r) { r["history"][0]["order"]["gst"]["inclusive"]["gstInPercentages"][0]["gst_amount"] = 5; }},
        {"no customer", [](json &r) { r["history"][0].erase("user_info"); }},
        {"no order", [](json &r) { r["history"][0].erase("order"); }},
        {"unreadable price", [](json &r) { r["history"][0]["order"]["price"] = "a lot"; }},
    };
    for (const Case &c : cases) {
        // Built anew for each case, because the damage from the case before would otherwise remain
        // and cause the error by itself.
        json reply = deliveryReply(deliveryOrder());
        c.spoil(reply);
        EXPECT_THROW(Json::read<HomeDeliveryData>(reply), Json::ReadError) << c.name;
    }
    // The counterpart to the refused 3.0: a whole 3 is read. It also shows that the undamaged
    // reply is readable, so the errors above come from the changes made.
    json whole = deliveryReply(deliveryOrder());
    whole["history"][0]["order"]["statusToken"] = 3;
    EXPECT_EQ(Json::read<HomeDeliveryData>(whole).history->at(0).order.statusToken, 3);
}
