/*
 * Pins the numbers and wording worked out from a stored order: line amounts, payment captions,
 * customer lines, the price panel, the tax panel and the payment mode panel. The tests build small
 * orders or copy the fixture bill, change a field or two and compare the returned text exactly.
 * Spaces, the number of decimals and the currency sign are therefore part of what is checked.
 */
#include "orderfixtures.h"

#include "common/errors.h"
#include "orders/orderfigures.h"

#include <gtest/gtest.h>

using namespace OrderFixtures;

namespace {
// The rupee sign lies outside Latin-1, so it comes from the literal and just the amount passes
// through fromLatin1.
QString R(const char *amount) { return QStringLiteral("\u20B9 ") + QString::fromLatin1(amount); }
}

TEST(OrderFigures, LineAmountIsTheCheckoutsOne)
{
    struct Case
    {
        const char *name;
        OrderHistoryModel::Products line;
        double amount;
    };
    // A measured line is priced by the pack: 500 / 250 × 105 = 210. The last two cases must not
    // divide: with the unit NA the weight of 250 is ignored, giving 3 × 40 = 120, and a weight of
    // 0 would be a division by zero, so the amount stays 2 × 40 = 80.
    const std::vector<Case> cases{
        {"pieces", line("Tea", 2, "55", 52.5, "1", false, "U"), 105},
        {"grams by the pack", line("Dal", 500, "110", 105, "250", true, "GM"), 210},
        {"kilos", line("Rice", 0.75, "130", 120, "1", true, "K"), 90},
        {"flag without a unit", line("Soap", 3, "40", 40, "250", true, "NA"), 120},
        {"weight 0", line("Oil", 2, "40", 40, "0", true, "L"), 80},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(OrderFigures::lineAmount(c.line), c.amount) << c.name;

    // A selling price that is not a number has to throw, not count as 0.
    OrderHistoryModel::Products broken = line("Tea", 2, "55", 52.5, "1", false, "U");
    broken.selling_price = v("free");
    EXPECT_THROW(OrderFigures::lineAmount(broken), PosError);
}

TEST(OrderFigures, PaymentCaptions)
{
    // The order type picks the caption, and for homedelivery the payment type then decides between
    // cash and paid. The x stands where the payment type is not expected to matter.
    const auto caption = [](const char *type, const char *paymentType) {
        return OrderFigures::paymentCaption(v(type), v(paymentType));
    };
    EXPECT_EQ(caption("POS", "x"), " Paid : At Counter");
    EXPECT_EQ(caption("homedelivery", "cod"), "Cash On Delivery , Home Delivery");
    EXPECT_EQ(caption("homedelivery", "online"), "Paid , Home Delivery");
    EXPECT_EQ(caption("kivora", "x"), "Paid : Quorel's Kivora");
    EXPECT_EQ(caption("app", "x"), "Paid : Online");
}

TEST(OrderFigures, CustomerLines)
{
    EXPECT_EQ(OrderFigures::customerLines(std::nullopt).name, "Unkown");
    User user;
    // The number 11111111 marks a customer without a phone and reads as Unknown, while a User with
    // no mobile set gives the text null. The double slash between address parts becomes one space.
    user.mobile = QStringLiteral("11111111");
    user.address = QStringLiteral("Flat 2//Lane 4");
    const auto lines = OrderFigures::customerLines(user);
    EXPECT_EQ(lines.mobile, "Unknown");
    EXPECT_EQ(lines.address, "Flat 2 Lane 4");
    EXPECT_EQ(OrderFigures::customerLines(User{}).address, "NA");
    EXPECT_EQ(OrderFigures::customerLines(User{}).mobile, "null");
}

TEST(OrderFigures, PricePanelOldBalanceCases)
{
    // Makes an order in which price and total agree and at most one of the three old-balance
    // sources is set, so a case shows the effect of that source alone.
    const auto order = [](double total, const char *creditClear, const char *pendingClear,
                          std::optional<double> used) {
        OrderHistoryModel::Order o;
        o.price = v(total);
        o.total = total;
        o.credit_clear = QString::fromLatin1(creditClear);
        o.pending_clear = QString::fromLatin1(pendingClear);
        if (used)
            o.pendingUsed = v(*used);
        return o;
    };
    using Icon = OrderFigures::PricePanel::Icon;
    // A balance of 50 that was used is added back: 200 + 50 = 250. Its value carries no rupee sign
    // and no icon, unlike the credit case below.
    const auto used = OrderFigures::pricePanel(order(200, "0", "0", 50.0));
    EXPECT_EQ(used.oldBalanceValue, "50.0");
    EXPECT_EQ(used.icon, Icon::none);
    EXPECT_EQ(used.totalPrice, R("250.0"));
    EXPECT_EQ(used.grandTotal, R("200.00"));

    // Cleared credit is taken off the total, 200 - 30 = 170, yet its icon is plus.
    const auto credit = OrderFigures::pricePanel(order(200, "30", "0", std::nullopt));
    EXPECT_EQ(credit.icon, Icon::plus);
    EXPECT_EQ(credit.oldBalanceValue, R("30.0"));
    EXPECT_EQ(credit.totalPrice, R("170.0"));

    // Cleared pending is added, -80 + 20 = -60, with the minus icon. The total price keeps its
    // sign, whereas the grand total shows 80.00 without one.
    const auto pending = OrderFigures::pricePanel(order(-80, "0", "20", std::nullopt));
    EXPECT_EQ(pending.icon, Icon::minus);
    EXPECT_EQ(pending.totalPrice, R("-60.0"));
    EXPECT_EQ(pending.grandTotal, R("80.00"));

    const auto none = OrderFigures::pricePanel(order(200, "0", "0", std::nullopt));
    EXPECT_FALSE(none.oldBalance);
    EXPECT_FALSE(none.discount);
    EXPECT_FALSE(none.roundoff);
    EXPECT_FALSE(none.taxExc);

    // Discount and round-off show the stored text as it is, so -0.4 keeps its sign; the exclusive
    // tax is a number and gets two decimals.
    OrderHistoryModel::Order shown = order(200, "0", "0", std::nullopt);
    shown.instantDiscount = QStringLiteral("12.5");
    shown.RoundoffAmount = QStringLiteral("-0.4");
    shown.gst_exclusive = v(18.5);
    const auto rows = OrderFigures::pricePanel(shown);
    EXPECT_EQ(rows.discount, R("12.5"));
    EXPECT_EQ(rows.roundoff, R("-0.4"));
    EXPECT_EQ(rows.taxExc, R("18.50"));
}

TEST(OrderFigures, GstPanelGroupsRatesInFixedOrder)
{
    const OrderHistoryModel::History bill = firstBill();
    const auto rows = OrderFigures::gstPanel(*bill.order);
    // An assertion that stops the test, because the lines below index both rows.
    ASSERT_EQ(rows.size(), 2u);
    // The two 5 % rows merge: 100 + 200 = 300 taxable and 5 + 10 = 15 tax. CGST and SGST are half
    // the rate each, so 5 % shows as 2.5 and 12 % as 6.0.
    EXPECT_EQ(rows[0].itemValue, " 300.0");
    EXPECT_EQ(rows[0].cgst, " 2.5 %");
    EXPECT_EQ(rows[0].tax, " 15.0");
    EXPECT_EQ(rows[1].itemValue, " 80.36");
    EXPECT_EQ(rows[1].sgst, " 6.0 %");
    EXPECT_EQ(rows[1].tax, " 9.64");

    // A long fraction is shown with eight decimals: 84.74576271186442 ends at 84.74576271.
    OrderHistoryModel::Order cut = *bill.order;
    cut.gst->inclusive->gstInPercentages = std::vector<CheckoutWithregisterModel::GstInPercentages>{
        {100, 18, 15.25, 84.74576271186442}};
    EXPECT_EQ(OrderFigures::gstPanel(cut).at(0).itemValue, " 84.74576271");

    // A total of 0 empties the panel even though the rate rows are still there; a missing split
    // does the same.
    OrderHistoryModel::Order zero = *bill.order;
    zero.gst->inclusive->totalAmountWithInclusiveGst = 0;
    EXPECT_TRUE(OrderFigures::gstPanel(zero).empty());
    OrderHistoryModel::Order noSplit = *bill.order;
    noSplit.gst.reset();
    EXPECT_TRUE(OrderFigures::gstPanel(noSplit).empty());
}

TEST(OrderFigures, PaymentModePanel)
{
    OrderHistoryModel::Order o;
    o.total = 200;
    // Credit is what the customer still owes, so 200 - 40 = 160 was paid.
    o.credit = QStringLiteral("40");
    auto f = OrderFigures::paymentModePanel(o);
    EXPECT_EQ(f.paidText, R("160.0"));
    EXPECT_EQ(f.label, "Remaining ");
    EXPECT_EQ(f.difference, R("40.00"));
    // The same order is reused, so credit goes back to 0 before pending is set. Pending 15 then
    // counts as paid on top: 200 + 15 = 215. With both at 0 there is no label.
    o.credit = QStringLiteral("0");
    o.pending = QStringLiteral("15");
    f = OrderFigures::paymentModePanel(o);
    EXPECT_EQ(f.paidTotal, 215);
    EXPECT_EQ(f.label, "Extra Paid ");
    o.pending = QStringLiteral("0");
    EXPECT_FALSE(OrderFigures::paymentModePanel(o).label);
}
