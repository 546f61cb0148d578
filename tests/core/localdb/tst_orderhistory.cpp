/*
 * Follows bills from the counter into the order history. A sale is saved in two steps,
 * checkoutRegister and then checkout_update with the payment, and is read back by page through
 * getShopHistory or by key through getparticularShopHistory. The tests compare amounts, times,
 * payment splits and page sizes with figures that can be worked out by hand. Where a sale can't
 * produce the needed state, such as a fixed time or another shop's bill, rows are written straight
 * into the tables.
 */
#include "checkoutbuilders.h"
#include "localdbfixture.h"

#include "backend/shopsession.h"
#include "checkout/checkoutbuilders.h"
#include "json/record.h"
#include "localdb/orderhistory.h"
#include "records/orders.h"
#include "reports/reportperiod.h"

#include <QDate>

namespace {
// A line sold by measure. `weight` and `unit` say what amount the price covers, while `quantity`
// is what the customer takes: 500 with weight "250" at 105 costs 500 / 250 × 105 = 210.
Product measured(qint64 pid, double mrp, double sp, double quantity, const char *weight, const char *unit)
{
    Product line = counterLine(pid, mrp, sp, quantity);
    line.isMeasurable = QStringLiteral("Y");
    line.MeasureUnit = QString::fromLatin1(unit);
    line.weight = QString::fromLatin1(weight);
    return line;
}
}

class OrderHistoryTest : public LocalDbTest
{
protected:
    // The shop's first bill: 2 × 52.5 at 5 %, 500 g at 105 per 250 g at 5 %, 0.75 kg at 120
    // at 12 %, paid 405 in cash by 9876543210.
    CheckoutResponse saveFirstBill()
    {
        // The ids returned here tie the lines of the bill to the products, so the products must be
        // added first.
        const qint64 tea = addProduct(QStringLiteral("Tea"), QStringLiteral("8901"), 55, 52.5, 5);
        const qint64 dal = addProduct(QStringLiteral("Toor Dal"), QStringLiteral("8902"), 110, 105, 5, 0, 5000);
        const qint64 rice = addProduct(QStringLiteral("Rice"), QStringLiteral("8903"), 130, 120, 12);
        // The three lines come to 2 × 52.5 = 105, 500 / 250 × 105 = 210 and 0.75 × 120 = 90,
        // together 405.
        const CheckoutResponse r = runTask(helper().checkoutRegister(counterRequest(
            QStringLiteral("9876543210"),
            {counterLine(tea, 55, 52.5, 2), measured(dal, 110, 105, 500, "250", "GM"),
             measured(rice, 130, 120, 0.75, "1", "K")})));
        // The update is built from the answer to the registration, so the two steps can't change
        // places. Its payment is then replaced by the full 405 in cash.
        nlohmann::ordered_json update = panelUpdate(r);
        update["pay-modes"] = {{"Cash", "405.0"}};
        EXPECT_EQ(runTask(helper().checkout_update(update)), 1);
        return r;
    }
};

TEST_F(OrderHistoryTest, SavedBillListsAsSoldInLocalTime)
{
    const CheckoutResponse sale = saveFirstBill();
    // A bill made just after midnight in India is stored the evening before in UTC.
    file()->execute("UPDATE orders SET time = '2026-12-13 19:00:00'");
    // Taken from today's date and not from the time set above: the invoice number was given at the
    // sale and doesn't follow a later change of `time`.
    const QString month = QDate::currentDate().toString(QStringLiteral("yyyyMM"));

    const OrderHistoryResponse page = runTask(helper().getShopHistory(1));
    // The field holds this fixed text, not the date of a bill.
    EXPECT_EQ(page.orderDate, "sdf");
    ASSERT_EQ(page.history->size(), 1u);
    const OrderHistoryModel::History &bill = page.history->at(0);
    const OrderHistoryModel::Order &order = *bill.order;
    EXPECT_EQ(order.invoice.toText(), month + QStringLiteral("002"));
    EXPECT_EQ(order.id.toText(), *sale.orderId);
    // The price is text with one decimal, while `total` below is compared as a number.
    EXPECT_EQ(order.price.toText(), "405.0");
    EXPECT_EQ(order.total, 405);
    // India is 5:30 ahead of UTC, so 19:00 on the 13th becomes 00:30 on the 14th.
    EXPECT_EQ(order.time.toText(), "2026-12-14 00:30:00");
    EXPECT_EQ(order.type.toText(), "POS");
    // A plain bill carries "0" where it had no credit, never "null".
    for (const QString &text : {order.credit, order.pending, order.credit_clear, order.pending_clear,
                                order.discount, order.RoundoffAmount})
        EXPECT_EQ(text, "0");
    // Unlike the fields above, this one stays null when no credit was used.
    EXPECT_TRUE(order.pendingUsed.isNull());

    ASSERT_EQ(bill.products->size(), 3u);
    // Quantities come back as sold, 500 and not 500 / 250 = 2 packs.
    EXPECT_EQ(bill.products->at(1).quantity.toText(), "500.0");
    EXPECT_EQ(bill.products->at(2).quantity.toText(), "0.75");
    EXPECT_EQ(bill.products->at(0).selling_price.toText(), "52.5");
    EXPECT_EQ(bill.products->at(1).name, "Toor Dal");
    const auto &rates = *order.gst->inclusive->gstInPercentages;
    // Three entries, although the bill has just two different rates, 5 and 12.
    ASSERT_EQ(rates.size(), 3u);
    // The rice: its 90 include 12 %, so the amount without tax is 90 / 1.12 = 80.357, rounded to
    // 80.36, and the tax is the remaining 9.64.
    EXPECT_DOUBLE_EQ(rates[2].total_amount_without_gst, 80.36);
    EXPECT_DOUBLE_EQ(rates[2].gst_amount, 9.64);

    // The customer made at the counter has no name yet: absent, not "null".
    EXPECT_EQ(bill.user->mobile, "9876543210");
    EXPECT_FALSE(bill.user->name);
    EXPECT_FALSE(bill.user->address);
    EXPECT_EQ(bill.shop_info->name, "Corner Store");
}

TEST_F(OrderHistoryTest, SearchFindsTheSameRecordByEachKeyAndExactlyOnly)
{
    saveFirstBill();
    // The record from the page is the yardstick: each search must give back an equal one, not
    // merely one with the same id.
    const OrderHistoryModel::History listed = runTask(helper().getShopHistory(1)).history->at(0);
    const struct
    {
        QString field, text;
    } keys[] = {{OrderHistory::invoiceKey, listed.order->invoice.toText()},
                {OrderHistory::orderIdKey, listed.order->id.toText()},
                {OrderHistory::mobileKey, QStringLiteral("9876543210")}};
    for (const auto &key : keys) {
        const auto found = runTask(helper().getparticularShopHistory(1, key.text, key.field));
        ASSERT_EQ(found.history->size(), 1u) << key.field.toStdString();
        EXPECT_EQ(found.history->at(0), listed) << key.field.toStdString();
        // One character short, for example "987654321" for the mobile number: a search that
        // matched the start of a value would still find the bill.
        const QString partial = key.text.left(key.text.size() - 1);
        EXPECT_TRUE(runTask(helper().getparticularShopHistory(1, partial, key.field)).history->empty());
    }
    // Text that can't be an invoice number gives an empty page, not an exception.
    EXPECT_TRUE(runTask(helper().getparticularShopHistory(1, QStringLiteral("abc"), OrderHistory::invoiceKey))
                    .history->empty());
    // A search without text finds nothing; it must not fall back to listing the bills.
    EXPECT_TRUE(runTask(helper().getparticularShopHistory(1, QString(), OrderHistory::invoiceKey))
                    .history->empty());
}

TEST_F(OrderHistoryTest, EachBillCarriesItsPaymentSplitAsSaved)
{
    const qint64 tea = addProduct(QStringLiteral("Tea"), QStringLiteral("8901"), 110, 100);
    // The payment panel's fields at the save: the main field, a split field and an untouched
    // one, through the counter's own update builder.
    const auto save = [&](std::vector<PaymentMath::PaymentField> payments) {
        const CheckoutResponse r = runTask(helper().checkoutRegister(
            counterRequest(QStringLiteral("9876543210"), {counterLine(tea, 110, 100, 3)})));
        Checkout::BillFigures bill;
        // Three teas at 100 each.
        bill.subtotal = bill.grandTotal = 300;
        bill.payments = std::move(payments);
        // Uses the program's own builder and not panelUpdate(), so the payment fields take the
        // same way into the update as at the counter.
        EXPECT_EQ(runTask(helper().checkout_update(Checkout::buildCheckoutUpdate(r, bill, ShopSession::restore(), 1))), 1);
    };
    save({{QStringLiteral("Cash"), QStringLiteral("300.00")}});
    // The split adds up to the same 300: 200 by Google Pay and 100 in cash, with Card left
    // untouched.
    save({{QStringLiteral("Google Pay"), QStringLiteral("200")}, {QStringLiteral("Cash"), QStringLiteral("100.00")},
          {QStringLiteral("Card"), QString()}});

    const auto page = runTask(helper().getShopHistory(1));
    ASSERT_EQ(page.history->size(), 2u);
    // Comparing the JSON text also fixes the order of the modes and tells null from a text value,
    // which a comparison of amounts would miss.
    const auto written = [](const OrderHistoryModel::History &bill) {
        return Json::write(bill.paymentModes.value()).dump();
    };
    // Newest first; each mode as the bill's payment map holds it, the others null.
    EXPECT_EQ(written(page.history->at(0)),
              R"({"Paytm":null,"Google Pay":"200","PhonePe":null,"Cash":"100.00","Card":""})");
    // This bill had no Card field on the panel, so Card is null here, while the split bill above
    // had one and carries text.
    EXPECT_EQ(written(page.history->at(1)),
              R"({"Paytm":null,"Google Pay":null,"PhonePe":null,"Cash":"300.00","Card":null})");
    // The split stays out of the bill's own record.
    EXPECT_EQ(Json::write(page.history->at(0)).dump().find("Google Pay"), std::string::npos);

    // Fetched again by invoice number, because the split must come with a search as well as with a
    // page.
    const auto found = runTask(helper().getparticularShopHistory(1, page.history->at(0).order->invoice.toText(),
                                                                  OrderHistory::invoiceKey));
    ASSERT_EQ(found.history->size(), 1u);
    EXPECT_EQ(found.history->at(0).paymentModes, page.history->at(0).paymentModes);
}

TEST_F(OrderHistoryTest, ShopWithoutGstSplitListsItsBills)
{
    // Written before the sale, so that both the saving and the listing run with the setting in
    // place.
    file()->execute("INSERT INTO gst_detail (shopId, gstShow) VALUES (12, 'N')");
    const qint64 tea = addProduct(QStringLiteral("Tea"), QStringLiteral("8901"), 10, 10);
    const CheckoutResponse r = runTask(helper().checkoutRegister(
        counterRequest(QStringLiteral("9876543210"), {counterLine(tea, 10, 10, 1.75)})));
    runTask(helper().checkout_update(panelUpdate(r)));
    const auto page = runTask(helper().getShopHistory(1));
    ASSERT_EQ(page.history->size(), 1u);
    // The whole GST part is absent, not present with zeros.
    EXPECT_FALSE(page.history->at(0).order->gst);
    EXPECT_EQ(page.history->at(0).products->at(0).quantity.toText(), "1.75");
}

TEST_F(OrderHistoryTest, PagesOfTwentyNewestFirstAcrossStatuses)
{
    SqliteConnection &db = *file();
    const QString raw = QStringLiteral(
        R"({"mobile":"9000000001","product":[{"productName":"Tea","quantity":1.0,"selling_price":"10.0"}],"totalAmount":10.0,"gstDetail":{}})");
    // Only the order id differs from bill to bill; the JSON carries the same id as the row's
    // ordersId.
    const auto update = [](int n) {
        return QStringLiteral(R"({"clintType":"andoidPos","instant_discount":0.0,"order_id":"7_12_%1",)"
                              R"("payment":"self","state":"purchased","total":10.0,"type":"POS"})")
            .arg(n);
    };
    const QStringList statuses{QStringLiteral("purchased"), QStringLiteral("returned"), QStringLiteral("cancel")};
    for (int n = 1; n <= 45; ++n) {
        // n % 3 picks the status: 1 is returned, 2 is cancel, 3 is purchased, which makes 15 of
        // each in 45. The minute is n padded to two digits, so 7 gives 10:07:00, and a higher n is
        // a newer bill.
        db.execute("INSERT INTO orders (ordersId, invId, shopId, status, mobile, raw, update_raw, time) "
                   "VALUES (?, ?, 12, ?, '9000000001', ?, ?, ?)",
                   {QStringLiteral("7_12_%1").arg(n), QString::number(n), statuses[n % 3], raw, update(n),
                    QStringLiteral("2026-11-01 10:%1:00").arg(n, 2, 10, QLatin1Char('0'))});
    }
    // A bill registered but never completed. Its time is later than those of the 45, so it would
    // head the first page if it were let in.
    db.execute("INSERT INTO orders (ordersId, shopId, status, mobile, raw, time) VALUES "
               "('7_12_99', 12, 'Register', '9000000001', '{}', '2026-12-01 10:00:00')");
    // Another shop's completed bill with the same mobile number and the same late time; it must
    // not appear either.
    db.execute("INSERT INTO orders (ordersId, shopId, status, mobile, raw, update_raw, time) "
               "VALUES ('7_13_1', 13, 'purchased', '9000000001', ?, ?, '2026-12-01 10:00:00')",
               {raw, update(1)});

    std::vector<int> sizes;
    for (int page = 1; page <= 4; ++page)
        sizes.push_back(int(runTask(helper().getShopHistory(page)).history->size()));
    // 45 bills fill two pages of 20 and leave 5; a page past the end is empty, not an error.
    EXPECT_EQ(sizes, (std::vector<int>{20, 20, 5, 0}));
    const auto first = runTask(helper().getShopHistory(1));
    EXPECT_EQ(first.history->at(0).order->id.toText(), "7_12_45");
    const auto last = runTask(helper().getShopHistory(3));
    // Index 4 of the third page is the 45th bill, the oldest.
    EXPECT_EQ(last.history->at(4).order->id.toText(), "7_12_1");

    const auto byMobile = runTask(helper().getparticularShopHistory(3, QStringLiteral("9000000001"),
                                                                    OrderHistory::mobileKey));
    // The search pages in the same way. The two extra rows share this mobile number, so counting
    // them would give 7 here instead of 5.
    EXPECT_EQ(byMobile.history->size(), 5u);
}
