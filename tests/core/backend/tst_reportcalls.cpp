// The settlement and purchase report calls and the payment reminder: what is sent, in which
// key order, and how replies are read.
#include "backendtesting.h"

#include "backend/reportnetwork.h"
#include "json/codec.h"

// The end day is left unset and goes out as an explicit null; type is not assigned either, so
// "POS" is the request's default.
TEST_F(BackendTest, SettlementOfOneDaySendsANullEndDay)
{
    const LoginResponse session = signInOwner();
    SettlementReportRequest request;
    request.info.shopId = session.shopId;
    request.info.startDate = QStringLiteral("2027-01-15");
    const auto reply = runTask(SettlementReportNetwork::getSettlementReport(request, nullptr));
    const auto received = standin->received();
    // Signing in leaves no entry among the received requests, so the report is the first and only
    // one.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].path, QStringLiteral("/api/report/settle_report"));
    EXPECT_EQ(received[0].body,
              QByteArray(R"({"info":{"shopId":"501","startDate":"2027-01-15","endDate":null,"type":"POS"}})"));
    EXPECT_EQ(reply.no_of_billing, "1"); // a number kept as its text
    EXPECT_EQ(reply.total_collaction_price_by_shop, "250.00");
    ASSERT_EQ(reply.order_detail->size(), 1u);
    EXPECT_EQ(reply.order_detail->at(0).payment_type, "null");

    // A reply with one key shows how absent parts are read: a missing order_detail stays empty and
    // is left out again when written, whereas a missing text field such as total_due_sum becomes
    // the text "null".
    standin->forceReply(QStringLiteral("/api/report/settle_report"), 200, R"({"no_of_billing":"0"})");
    const auto bare = runTask(SettlementReportNetwork::getSettlementReport(request, nullptr));
    EXPECT_FALSE(bare.order_detail);
    EXPECT_FALSE(Json::write(bare).contains("order_detail"));
    EXPECT_EQ(bare.total_due_sum, "null");
}

TEST_F(BackendTest, PurchaseReportsGoToTheirPathsAndReadTheirTotals)
{
    const LoginResponse session = signInOwner();
    RequestPurchaseReport request;
    request.info.shopId = session.shopId;
    request.info.type = QStringLiteral("gst");
    request.info.invoiceDate = QStringLiteral("2027-01");
    const auto reply = runTask(PurchaseReportNetworkHelper::getPurchaseReport(request, nullptr));
    EXPECT_DOUBLE_EQ(reply.total_price, 920);
    EXPECT_EQ(reply.order_detail->records->size(), 2u);

    PurchaseReportDetailsModelRequest detailRequest;
    detailRequest.info.shopId = session.shopId;
    detailRequest.info.invoiceDate = QStringLiteral("2027-01");
    const auto detail = runTask(PurchaseReportDetailsNetwork::getPurchaseReportDetails(detailRequest, nullptr));
    EXPECT_EQ(*detail.purchase_detail->records->at(0).Month, QStringLiteral("01"));

    // Requests are kept in the order of the calls, so index 0 is the report and index 1 its
    // detail. The detail request has no type key at all.
    const auto received = standin->received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].path, QStringLiteral("/api/shop/getPurchageReport"));
    EXPECT_EQ(received[0].body, QByteArray(R"({"info":{"shopId":"501","type":"gst","invoiceDate":"2027-01"}})"));
    EXPECT_EQ(received[1].path, QStringLiteral("/api/report/purchaseReportDetail"));
    EXPECT_EQ(received[1].body, QByteArray(R"({"info":{"shopId":"501","invoiceDate":"2027-01"}})"));

    const QString path = QStringLiteral("/api/shop/getPurchageReport");
    struct Case
    {
        const char *body;
        bool reads;
    };
    // total_price is required and may be a number or numeric text: "12.5" reads, while a missing
    // value or "many" does not. In the last case the total is fine, but the incomplete record
    // inside order_detail makes the whole reply fail.
    for (const Case &c : {Case{R"({"total_price":"12.5"})", true}, Case{R"({"invoiceDate":"2027-01"})", false},
                          Case{R"({"total_price":"many"})", false},
                          Case{R"({"total_price":1,"order_detail":{"records":[{"QTY":2}]}})", false}}) {
        standin->forceReply(path, 200, c.body);
        bool read = true;
        try {
            runTask(PurchaseReportNetworkHelper::getPurchaseReport(request, nullptr));
        } catch (const Json::ReadError &) {
            // Only a ReadError counts as an unreadable reply; a PosError would leave the loop and
            // fail the test, so a refused status cannot pass for a parsing failure.
            read = false;
        }
        EXPECT_EQ(read, c.reads) << c.body;
    }
}

// This call has its own success status: the 204 that product uploads and changes accept is thrown
// as a PosError here, and 200 is handed back.
TEST_F(BackendTest, ReminderIsAcceptedOnlyWith200)
{
    const LoginResponse session = signInOwner();
    RemainderMessageRequest request;
    request.info.mobile = QStringLiteral("9800000001");
    request.info.shopId = session.shopId;
    EXPECT_EQ(runTask(CreditorsReportNetwork::sendRemainderMessage(request, nullptr)), 200);
    ASSERT_EQ(standin->received().size(), 1u);
    EXPECT_EQ(standin->received()[0].body, QByteArray(R"({"info":{"mobile":"9800000001","shopId":"501"}})"));

    standin->forceReply(QStringLiteral("/api/user/user_balance_notification"), 204, "");
    EXPECT_THROW(runTask(CreditorsReportNetwork::sendRemainderMessage(request, nullptr)), PosError);
}
