// The past bills of the server mode, against the stand-in back end.
#include "../backend/backendtesting.h"
#include "../printing/receiptfixtures.h"

#include "backend/checkoutupdatenetwork.h"
#include "backend/networkhelper.h"
#include "backend/orderhistorynetwork.h"
#include "checkout/checkoutbuilders.h"
#include "common/comman.h"
#include "common/money.h"
#include "common/preferences.h"
#include "localdb/orderhistory.h"
#include "orders/orderhistoryservice.h"

#include <QDate>

#include <nlohmann/json.hpp>

namespace {
// Sells two of the demo product as the counter would and answers its order id.
QString sellTwo(const LoginResponse &session, const QString &mobile)
{
    // Two at a selling price of 110 make a row total of 220, the same number sellTwo puts in the
    // figures as subtotal; change the price or the quantity here and that literal must follow.
    ProductTableData row = receiptRow(QStringLiteral("Rice"), 2, 120, 110);
    // The fixture derives its ids from the product name and uses shop 7, so they are replaced with
    // the ids of the sale and the shop of the signed-in session.
    row.catelogId = QStringLiteral("1");
    row.barcode = QStringLiteral("8901000000019");
    row.shopId = session.shopId;
    CheckoutRequest request{Checkout::buildCheckoutRequest({row}, 1, mobile, session,
                                                           QDateTime::currentDateTime())};
    const CheckoutResponse reply = runTask(NetworkHelper::checkoutcall(std::move(request)));
    Checkout::BillFigures figures;
    figures.subtotal = 220;
    // The amount due is taken from the checkout reply rather than from the row, and the single
    // cash payment repeats it, so payment and grand total agree to the paisa.
    figures.grandTotal = round2(reply.total);
    figures.payments = {{QStringLiteral("Cash"), Comman::formatDouble(figures.grandTotal)}};
    auto map = Checkout::buildCheckoutUpdate(reply, figures, session, 1);
    // EXPECT is used because the ASSERT macros need a function returning void, and this one
    // answers the order id.
    EXPECT_EQ(runTask(CheckoutUpdateNetwork::hitCheckoutUpdate(nullptr, std::move(map), {})), 1);
    return *reply.orderId;
}
}

TEST_F(BackendTest, SavedServerBillIsOnPageOneWithItsInvoiceNumber)
{
    const LoginResponse session = signInOwner();
    Preferences::instance().setString(PrefKey::localMode, QStringLiteral("N"));
    const QString first = sellTwo(session, QStringLiteral("9876500000"));
    const QString second = sellTwo(session, QStringLiteral("9876500001"));
    // An invoice number is the year and month followed by a three-digit running number: in
    // December 2026 the two sales get 202612001 and 202612002.
    const QString month = QDate::currentDate().toString(QStringLiteral("yyyyMM"));

    // The sales have sent requests of their own. Without this, received().at(0) below would be one
    // of them and not the history request.
    standin->clearReceived();
    const auto page = runTask(OrderHistoryService::historyPage(nullptr, 1));
    // ASSERT, because the lines after it index both rows. The newest bill comes first, so the
    // second sale is page[0].
    ASSERT_EQ(page.size(), 2u);
    EXPECT_EQ(page[0].order->id.toText(), second);
    EXPECT_EQ(page[0].order->invoice.toText(), month + QStringLiteral("002"));
    EXPECT_EQ(page[1].order->invoice.toText(), month + QStringLiteral("001"));
    EXPECT_EQ(page[1].products->at(0).quantity.toText(), "2.0");
    EXPECT_EQ(page[1].user->mobile, "9876500000");
    const auto sent = nlohmann::ordered_json::parse(standin->received().at(0).body.toStdString());
    // Page number and shop id travel as strings. ordered_json keeps the order of the keys, so this
    // comparison also pins the order in which the fields are sent.
    EXPECT_EQ(sent["info"], (nlohmann::ordered_json{{"offSet", "1"}, {"shopId", "501"}, {"type", "all"}}));
    // Both bills fit on page one, so the next page is an empty result and not an error.
    EXPECT_TRUE(runTask(OrderHistoryService::historyPage(nullptr, 2)).empty());

    // The back end does not filter: the search keeps the exact matches of the key only.
    const auto byInvoice = runTask(OrderHistoryService::searchPage(
        nullptr, 1, month + QStringLiteral("001"), OrderHistory::invoiceKey));
    ASSERT_EQ(byInvoice.rows.size(), 1u);
    EXPECT_EQ(byInvoice.rows[0].order->id.toText(), first);
    const auto byMobile = runTask(OrderHistoryService::searchPage(
        nullptr, 1, QStringLiteral("9876500001"), OrderHistory::mobileKey));
    ASSERT_EQ(byMobile.rows.size(), 1u);
    EXPECT_EQ(byMobile.rows[0].order->id.toText(), second);
    // A key that equals neither order id gives no rows, although the same page was found to hold
    // two bills.
    EXPECT_TRUE(runTask(OrderHistoryService::searchPage(nullptr, 1, QStringLiteral("7"),
                                                        OrderHistory::orderIdKey)).rows.empty());
}

TEST_F(BackendTest, HomeDeliveryAsksTheFirstPageOnly)
{
    signInOwner();
    const HomeDeliveryData data = runTask(HomeDeliveryPageNetwork::getHomeDelivery(nullptr));
    ASSERT_TRUE(data.history);
    EXPECT_EQ(data.history->size(), 2u);
    EXPECT_EQ(data.history->at(0).order.payment_type, "cod");
    const auto sent = nlohmann::ordered_json::parse(standin->received().at(0).body.toStdString());
    // This request names the shop shop_id, where the history request above says shopId, and it
    // carries no type.
    EXPECT_EQ(sent["info"], (nlohmann::ordered_json{{"offSet", "1"}, {"shop_id", "501"}}));

    // A 500 answer has to reach the caller as PosError; an empty list would look like a day
    // without deliveries.
    standin->forceReply(QStringLiteral("/api/booking/order_placed"), 500, "{}");
    EXPECT_THROW(runTask(HomeDeliveryPageNetwork::getHomeDelivery(nullptr)), PosError);
}
