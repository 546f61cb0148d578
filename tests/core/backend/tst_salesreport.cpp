/*
 * Checks which sales report call is made for a session and a rouge choice, what it sends and how
 * its reply is read. A table of cases runs through SalesReportService with a session stored by
 * hand, and each case compares the path and the whole body. The failure test calls the network
 * class directly with refused statuses, replies of the wrong shape and a closed port. A last small
 * test fixes the order in which the two GST lists are written.
 */
#include "backendtesting.h"

#include "backend/salesreportnetwork.h"
#include "common/preferences.h"
#include "json/codec.h"
#include "reports/salesreportservice.h"

#include <QDate>

#include <nlohmann/json.hpp>

namespace {
// One row of the table: the first fields are the input, path and rougeSent the expected request.
// rougeSent is a piece of JSON, so a text value carries its own quotes and null has none.
struct ServerCase
{
    const char *name;
    const char *roge;
    const char *grouping; // "GST", "hsnNo", "categoryId"
    const char *rougeValue;
    const char *path;
    const char *rougeSent; // JSON of the "rouge" key
};

class SalesReportCalls : public BackendTest, public ::testing::WithParamInterface<ServerCase>
{};

// Stores a session directly instead of signing in, so that each case can choose roge. The local
// mode is set to "N" because the service is expected to ask the back end here.
void storeSession(const char *roge)
{
    LoginResponse session;
    session.shopId = QStringLiteral("12");
    session.name = QStringLiteral("Corner Store");
    session.latitude = session.longitude = QStringLiteral("0");
    session.gst = QStringLiteral("5");
    session.skipNumber = QStringLiteral("11111111");
    session.printerSize = QStringLiteral("58");
    session.ProductAddedWhileBilling = QStringLiteral("N");
    session.roge = QString::fromLatin1(roge);
    ShopSession::store(session);
    Preferences::instance().setString(PrefKey::localMode, QStringLiteral("N"));
}
}

// The rouge rule picks the call: a rouge path only with the session's roge "Y" and a choice
// other than "All"; the plain calls send rouge null.
TEST_P(SalesReportCalls, PathAndBodyFollowTheRougeRule)
{
    const ServerCase c = GetParam();
    storeSession(c.roge);
    const QString path = QString::fromLatin1(c.path);
    // GST has its own service method and reply shape: productWiseArray is an object of two lists
    // there and a plain list in the other groupings, so the flag picks both the forced reply and
    // the call.
    const bool gst = QLatin1String(c.grouping) == QLatin1String("GST");
    standin->forceReply(path, 200,
                        gst ? R"({"order_detail":{"productWiseArray":{"notInclusive":[],"inclusive":[]}},"month":"2024-06","total_price":5})"
                            : R"({"order_detail":{"productWiseArray":[{"catergory":"3","quantity":2,"sp":"20.0","hsn":"0902"}]},"total_price":5.0})");
    // A day in mid-month shows that only the month is sent: 17 June 2024 becomes "2024-06".
    const QDate june(2024, 6, 17);
    if (gst) {
        const auto reply = runTask(SalesReportService::loadGst(nullptr, june, QString::fromLatin1(c.rougeValue)));
        EXPECT_EQ(reply.total_price, "5");
    } else {
        const auto reply = runTask(SalesReportService::loadGrouped(
            nullptr, QString::fromLatin1(c.grouping), june, QString::fromLatin1(c.rougeValue)));
        // Numbers are kept as the text they had in the reply, so 5.0 stays "5.0" here while the
        // GST reply's 5 gives "5".
        EXPECT_EQ(reply.total_price, "5.0");
        const ProductWiseArray &row = reply.order_detail->productWiseArray->at(0);
        EXPECT_EQ(row.quantity, "2");
        EXPECT_EQ(row.hsn, "0902");
        // A row written back loses its code; "gst" and "cess" were absent, so null.
        EXPECT_EQ(Json::toText(row), R"({"catergory":"3","quantity":"2","sp":"20.0","transaction":null,"gst":null,"cess":null})");
    }
    const auto received = standin->received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].path, path);
    // The expected fragment is spliced in as it stands: GstRouge ends in "rouge":"Y"}} and GstAll
    // in "rouge":null}}.
    EXPECT_EQ(received[0].body, QByteArray(R"({"info":{"shopId":"12","month":"2024-06","rouge":)") + c.rougeSent + "}}");
}

// The telling rows are those where one condition fails. GstRougeOffInSession asks for "Y" with
// roge "N" and gets the plain path with null, while HsnWithout asks for "N" with roge "Y" and
// still takes the rouge path, since "N" is a choice other than "All". The names become part of the
// test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, SalesReportCalls,
    ::testing::Values(
        ServerCase{"GstAll", "Y", "GST", "All", "/api/report/sales_report_by_gst", "null"},
        ServerCase{"GstRouge", "Y", "GST", "Y", "/api/report/sales_report_rouge_item_by_gst", R"("Y")"},
        ServerCase{"GstRougeOffInSession", "N", "GST", "Y", "/api/report/sales_report_by_gst", "null"},
        ServerCase{"HsnPlain", "Y", "hsnNo", "All", "/api/report/sales_report_by_hsn", "null"},
        ServerCase{"HsnWithout", "Y", "hsnNo", "N", "/api/report/rouge_item_sales_report_by_hsn", R"("N")"},
        ServerCase{"CategoryPlain", "N", "categoryId", "N", "/api/report/sales_report_by_category", "null"},
        ServerCase{"CategoryRouge", "Y", "categoryId", "Y",
                   "/api/report/roge_item_sales_report_by_category", R"("Y")"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(BackendTest, SalesReportFailures)
{
    storeSession("Y");
    SalesReportRequest request = SalesReportService::request(QDate(2024, 6, 1), QStringLiteral("All"));
    const QString gstPath = QStringLiteral("/api/report/sales_report_by_gst");
    // Only 200 is a reply; 204 fails without reading the body.
    standin->forceReply(gstPath, 204, "");
    // Written out instead of EXPECT_THROW because the message is checked too; ADD_FAILURE is
    // reached only when nothing was thrown.
    try {
        runTask(SalesReportNetwork::getSalesReportByGst(request, nullptr));
        ADD_FAILURE() << "a 204 was taken as a reply";
    } catch (const PosError &e) {
        EXPECT_EQ(e.text(), QStringLiteral("Failed to create album."));
    }
    // The GST reply holds an object of two lists, the HSN reply a list.
    standin->forceReply(gstPath, 200, R"({"order_detail":{"productWiseArray":[]}})");
    EXPECT_THROW(runTask(SalesReportNetwork::getSalesReportByGst(request, nullptr)), Json::ReadError);
    standin->forceReply(QStringLiteral("/api/report/sales_report_by_hsn"), 200,
                        R"({"order_detail":{"productWiseArray":{"inclusive":[]}}})");
    EXPECT_THROW(runTask(SalesReportNetwork::getSalesReportByHSN(request, nullptr)), Json::ReadError);
    // No order detail: no rows, and written back without the key.
    standin->forceReply(gstPath, 200, R"({"order_detail":null,"month":"2024-06"})");
    const SalesReportResponseGst empty = runTask(SalesReportNetwork::getSalesReportByGst(request, nullptr));
    EXPECT_FALSE(empty.order_detail.has_value());
    // A missing total reads as the text "null" and is written back as that string in quotes, not
    // as a JSON null.
    EXPECT_EQ(empty.total_price, "null");
    EXPECT_EQ(Json::toText(empty), R"({"month":"2024-06","total_price":"null"})");

    // Stays last, since the forced replies above need a reachable server. The failed connection
    // both throws and shows one notice that only offers closing.
    pointAtClosedPort();
    EXPECT_THROW(runTask(SalesReportNetwork::getSalesReportByCategory(request, nullptr)), PosError);
    ASSERT_EQ(notices.shown.size(), 1u);
    EXPECT_EQ(notices.shown[0].reaction, NoConnection::closeOnly);
}

TEST(SalesReportRecords, GstListsAreWrittenExclusiveFirst)
{
    ProductWiseArrayGst lists;
    // Filled in the opposite order to the expected text, so the order comes from the writer and
    // not from the assignments. Lists that are present but empty are written as [].
    lists.inclusive.emplace();
    lists.notInclusive.emplace();
    EXPECT_EQ(Json::toText(lists), R"({"notInclusive":[],"inclusive":[]})");
}
