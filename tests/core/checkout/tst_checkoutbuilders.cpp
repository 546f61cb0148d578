/*
 * Checks how a bill's data changes shape on its way out: cart rows become a checkout request, a
 * saved reply with bill figures becomes an update map, and a finished bill becomes last-bill
 * preferences. The small factories supply one session, one reply and one bill of 300, and most
 * tests copy these and alter a few fields, so a failure points at the altered value. The cart
 * number passed to the builders decides between a sale (1) and a return (5). Missing customer ids
 * and unreadable numbers must throw, so no half-filled request comes out.
 */
#include "../printing/receiptfixtures.h"

#include "checkout/checkoutbuilders.h"
#include "common/errors.h"
#include "common/preferences.h"
#include "temphome.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using nlohmann::ordered_json;

namespace {

// Passing std::nullopt gives a session without a staff id, which the update builder must handle by
// itself.
LoginResponse shopSession(std::optional<QString> staffId = QStringLiteral("3"))
{
    LoginResponse s;
    s.shopId = QStringLiteral("12");
    s.name = QStringLiteral("Corner Store");
    s.staffId = staffId;
    s.ingredient = QStringLiteral("N");
    return s;
}

// No credit note is set, so past-credit keys appear only in tests that add one. Both userId and
// authId are filled because the update builder throws without either.
CheckoutResponse savedReply()
{
    CheckoutResponse r;
    r.userId = QStringLiteral("41");
    r.authId = QStringLiteral("77");
    r.orderId = QStringLiteral("5001");
    r.total = 300;
    return r;
}

// The two payments add up to the grand total, 200 + 100 = 300. Their texts differ in form,
// "200.00" and "100", so a test can see whether the builder reformats them.
Checkout::BillFigures paid300()
{
    Checkout::BillFigures f;
    f.subtotal = 300;
    f.grandTotal = 300;
    f.payments = {{QStringLiteral("Cash"), QStringLiteral("200.00")},
                  {QStringLiteral("Card"), QStringLiteral("100")}};
    return f;
}

// An ordered_json iterates in insertion order, so comparing this list checks the order of the keys
// as well as their presence.
std::vector<std::string> keysOf(const ordered_json &j)
{
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

} // namespace

TEST(CheckoutRequest, LinesFromTheCartRows)
{
    ProductTableData loose = receiptRow(QStringLiteral("Sugar"), 0.5, 45, 40);
    // The line's quantity is the row's quantity times its count: 0.5 × 2 = 1.0. The total follows
    // from the selling price, 1.0 × 40 = 40, and the discount of 5 is not taken off again.
    loose.count = 2;
    loose.discount = 5;
    // The time is passed in, so the timestamp can be compared exactly; single digits show that
    // hours, minutes and seconds are padded to two places.
    const auto now = QDateTime(QDate(2026, 12, 14), QTime(9, 5, 7));
    const auto info = Checkout::buildCheckoutRequest({loose}, 1, QStringLiteral("9876543210"),
                                                     shopSession(), now);
    ASSERT_EQ(info.product->size(), 1u);
    const Product &p = info.product->front();
    EXPECT_EQ(p.quantity, 1.0);
    EXPECT_EQ(info.totalAmount, 40.0);
    // Amounts travel as text and keep one decimal even when whole, so 5 becomes "5.0", while
    // quantity and GST stay numbers.
    EXPECT_EQ(p.discount, QStringLiteral("5.0"));
    EXPECT_EQ(p.price, QStringLiteral("45.0"));
    EXPECT_EQ(p.selling_price, QStringLiteral("40.0"));
    EXPECT_EQ(p.isDiscount, QStringLiteral("Y"));
    EXPECT_EQ(p.transection_type, QStringLiteral("sell"));
    EXPECT_EQ(p.gst_percentage, 5.0);
    EXPECT_EQ(p.timestamp, QStringLiteral("2026-12-14 09:05:07"));
    EXPECT_EQ(info.action, QStringLiteral("purchased"));
    EXPECT_EQ(info.clintType, QStringLiteral("androidPos"));
    EXPECT_EQ(info.empId, QStringLiteral("3"));
    EXPECT_EQ(info.shop_id, QStringLiteral("12"));
    EXPECT_EQ(info.mobile, QStringLiteral("9876543210"));

    // The same row under cart 5 changes the action, the return flag and the transaction type
    // together.
    const auto returned = Checkout::buildCheckoutRequest({loose}, 5, QStringLiteral("11111111"),
                                                         shopSession(), now);
    EXPECT_EQ(returned.action, QStringLiteral("returned"));
    EXPECT_EQ(returned.product->front().isReturn, QStringLiteral("Y"));
    EXPECT_EQ(returned.product->front().transection_type, QStringLiteral("return"));

    // An empty cart still gives a product list, with nothing in it, and a total of zero.
    const auto empty = Checkout::buildCheckoutRequest({}, 1, QStringLiteral("1"), shopSession(), now);
    EXPECT_TRUE(empty.product->empty());
    EXPECT_EQ(empty.totalAmount, 0.0);

    // A GST rate that does not read as a number stops the request instead of counting as zero.
    ProductTableData badGst = loose;
    badGst.gstPercent = QStringLiteral("five");
    EXPECT_THROW(Checkout::buildCheckoutRequest({badGst}, 1, QStringLiteral("1"), shopSession(), now),
                 std::exception);
}

TEST(CheckoutUpdate, SplitPaymentsAsShownAndTheFixedKeys)
{
    const ordered_json map = Checkout::buildCheckoutUpdate(savedReply(), paid300(), shopSession(), 1);
    EXPECT_EQ(keysOf(map),
              (std::vector<std::string>{"cashback_deduct", "super_cashback_deduct",
                                        "spllit_cashback_deduct", "clintType", "instant_discount",
                                        "empId", "loyaltyAmountUsed", "usedLoyaltyNoteId",
                                        "order_id", "payment", "shop_id", "state", "type",
                                        "payment_type", "pay-modes", "userId", "authId", "auth_id",
                                        "total", "subtotal", "ingredient", "RoundoffAmount"}));
    EXPECT_EQ(map["clintType"], "andoidPos");
    // Payment texts pass through as the bill holds them, so "100" does not become "100.00".
    EXPECT_EQ(map["pay-modes"], (ordered_json{{"Cash", "200.00"}, {"Card", "100"}}));
    EXPECT_EQ(map["total"], 300.0);
    // The user id is turned from text into a number, while auth_id stays text.
    EXPECT_EQ(map["userId"], 41.0);
    EXPECT_EQ(map["auth_id"], "77");
    EXPECT_EQ(map["state"], "purchased");
    EXPECT_EQ(map["empId"], "3");

    // Without a staff id the employee is the number 1; a staff id that is present goes out as
    // text, "3".
    EXPECT_EQ(Checkout::buildCheckoutUpdate(savedReply(), paid300(), shopSession(std::nullopt), 5)["empId"], 1);
    EXPECT_EQ(Checkout::buildCheckoutUpdate(savedReply(), paid300(), shopSession(), 5)["state"], "returned");
}

TEST(CheckoutUpdate, CreditExtrasAndPastCredit)
{
    Checkout::BillFigures credit = paid300();
    credit.creditAction = QStringLiteral("CR");
    credit.creditValue = 50;
    ordered_json map = Checkout::buildCheckoutUpdate(savedReply(), credit, shopSession(), 1);
    EXPECT_EQ(map["creditdata"], (ordered_json{{"action", "CR"}, {"amount", 50.0}}));
    EXPECT_EQ(map["credit_value"], 50.0);
    EXPECT_EQ(map["pending_value"], 0);

    Checkout::BillFigures extras = paid300();
    extras.creditAction = QStringLiteral("P");
    // Extras are held as a negative value but sent as a positive pending amount: -20 becomes 20,
    // and credit_value stays 0.
    extras.creditValue = -20;
    map = Checkout::buildCheckoutUpdate(savedReply(), extras, shopSession(), 1);
    EXPECT_EQ(map["pending_value"], 20.0);
    EXPECT_EQ(map["credit_value"], 0);

    // An earlier bill's credit arrives in the reply's note. Its flag picks the key: "P" puts the
    // 30 under past_pending and leaves past_credit at 0.
    CheckoutResponse withPast = savedReply();
    withPast.creditNote = CreditNote{std::vector<CheckoutWithregisterModel::Records>{
                                         {30, QStringLiteral("P"), QStringLiteral("4000")}},
                                     1};
    map = Checkout::buildCheckoutUpdate(withPast, paid300(), shopSession(), 1);
    EXPECT_EQ(map["pastCredit"], (ordered_json{{"pastAmount", 30.0}, {"pastFlag", "P"}, {"orderId", "4000"}}));
    EXPECT_EQ(map["past_pending"], 30.0);
    EXPECT_EQ(map["past_credit"], 0);
    EXPECT_EQ(map["past_orderId"], "4000");
    // Uses contains because indexing a non-const map would insert the missing key as null.
    EXPECT_FALSE(map.contains("creditdata"));

    // A return bill settles no old credit: the refund is the goods, the credit stays open.
    map = Checkout::buildCheckoutUpdate(withPast, paid300(), shopSession(), Checkout::returnCart);
    for (const char *key : {"pastCredit", "past_pending", "past_credit", "past_orderId"})
        EXPECT_FALSE(map.contains(key)) << key;
}

TEST(CheckoutUpdate, NothingIsBuiltWithoutCustomerOrWithAnAmountThatIsNoNumber)
{
    CheckoutResponse noUser = savedReply();
    noUser.userId.clear();
    EXPECT_THROW(Checkout::buildCheckoutUpdate(noUser, paid300(), shopSession(), 1), PosError);
    CheckoutResponse noAuth = savedReply();
    noAuth.authId.reset();
    EXPECT_THROW(Checkout::buildCheckoutUpdate(noAuth, paid300(), shopSession(), 1), PosError);
    Checkout::BillFigures bad = paid300();
    // A field left without text is accepted, whereas "1.2.3" below is refused.
    bad.payments.back().second = QString();
    EXPECT_NO_THROW(Checkout::buildCheckoutUpdate(savedReply(), bad, shopSession(), 1));
    bad.payments.back().second = QStringLiteral("1.2.3");
    EXPECT_THROW(Checkout::buildCheckoutUpdate(savedReply(), bad, shopSession(), 1), PosError);
}

TEST(LastBillPreferences, WrittenFromTheSavedBill)
{
    TempHome home;
    Preferences &p = Preferences::instance();
    Checkout::BillFigures bill = paid300();
    bill.instantDiscount = 12.5;
    bill.creditAction = QStringLiteral("P");
    // The sign is dropped when stored: -20 is kept as "20.0", with the action beside it.
    bill.creditValue = -20;
    Checkout::storeLastBill(p, savedReply(), bill);
    EXPECT_EQ(p.getString(QStringLiteral("sub")), QStringLiteral("300.0"));
    EXPECT_EQ(p.getString(QStringLiteral("total")), QStringLiteral("300.0"));
    EXPECT_EQ(p.getString(QStringLiteral("id")), QStringLiteral("12.5"));
    EXPECT_EQ(p.getString(QStringLiteral("asdf")), QStringLiteral("300.0"));
    EXPECT_EQ(p.getString(QStringLiteral("wer")), QStringLiteral("20.0"));
    EXPECT_EQ(p.getString(QStringLiteral("werD")), QStringLiteral("P"));
    // The reply is stored whole as JSON, so reading it back must give an equal object.
    EXPECT_EQ(Json::fromText<CheckoutResponse>(p.getString(QString()).value_or(QString()).toUtf8()),
              savedReply());
}
