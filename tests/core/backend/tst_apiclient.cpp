#include "backendtesting.h"

#include "backend/apiclient.h"
#include "backend/backendrefusal.h"
#include "backend/checkoutupdatenetwork.h"
#include "backend/damageproductnetwork.h"
#include "backend/grnnetwork.h"
#include "backend/networkhelper.h"
#include "backend/prnnetwork.h"
#include "backend/reportnetwork.h"
#include "backend/shopexpansesnetwork.h"
#include "backend/shopstaffnetwork.h"
#include "json/codec.h"
#include "records/counter.h"
#include "records/printer.h"
#include "scriptedserver.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>

namespace {
const QString kPath = QStringLiteral("/api/test/variant");

enum class Expect { value, album, readFailure, raised, empty };

struct VariantCase
{
    const char *name;
    Variant variant;
    QList<int> statuses;
    int status;
    const char *body;
    Expect expect;
    int value; // the code read, or the number handed back
};

class CallVariants : public BackendTest, public ::testing::WithParamInterface<VariantCase>
{};
}

TEST_P(CallVariants, AgainstTheStandin)
{
    const VariantCase &c = GetParam();
    standin->forceReply(kPath, c.status, c.body);
    CallForm form;
    form.variant = c.variant;
    form.statuses = c.statuses;
    const bool readsRecord = c.variant != Variant::statusOnSuccess
        && c.variant != Variant::convertedStatus && c.variant != Variant::statusesHandedBack
        && c.variant != Variant::statusUnchecked;
    try {
        if (readsRecord) {
            const auto reply = runTask(ApiClient::postFor<ShopPrinterUpdateResponse>(
                kPath, QByteArray("{}"), form));
            if (c.expect == Expect::empty)
                EXPECT_FALSE(reply.code);
            else
                EXPECT_EQ(reply.code, c.value);
        } else {
            EXPECT_EQ(runTask(ApiClient::post(kPath, QByteArray("{}"), form)).result, c.value);
        }
        EXPECT_TRUE(c.expect == Expect::value || c.expect == Expect::empty);
    } catch (const RaisedReply &e) {
        EXPECT_EQ(c.expect, Expect::raised);
        EXPECT_EQ(e.status(), c.status);
        EXPECT_EQ(e.body(), QByteArray(c.body));
    } catch (const Json::ReadError &) {
        EXPECT_EQ(c.expect, Expect::readFailure);
    } catch (const BackendRefusal &e) {
        // Each case is a write: a refusal says its status after the failure's words.
        EXPECT_EQ(c.expect, Expect::album) << e.what();
        EXPECT_EQ(e.status(), c.status);
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("Failed to create album. The server answered %1").arg(c.status)))
            << e.what();
    } catch (const PosError &e) {
        ADD_FAILURE() << e.what();
    }
    EXPECT_TRUE(notices.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, CallVariants,
    ::testing::Values(
        VariantCase{"ReplyOnSuccess", Variant::replyOnSuccess, {200}, 200, R"({"code":1})", Expect::value, 1},
        VariantCase{"ReplyOnSuccess500JsonBodyUnread", Variant::replyOnSuccess, {200}, 500, R"({"code":1})", Expect::album, 0},
        VariantCase{"ReplyOnSuccess500BrokenBodyUnread", Variant::replyOnSuccess, {200}, 500, "<html>", Expect::album, 0},
        VariantCase{"ReplyOnSuccess201", Variant::replyOnSuccess, {200}, 201, R"({"code":1})", Expect::album, 0},
        VariantCase{"ReplyOnSuccessArrayBody", Variant::replyOnSuccess, {200}, 200, "[1,2]", Expect::readFailure, 0},
        VariantCase{"ReplyOnSuccessWrongType", Variant::replyOnSuccess, {200}, 200, R"({"code":"1"})", Expect::readFailure, 0},
        VariantCase{"StatusOnSuccess", Variant::statusOnSuccess, {204}, 204, "", Expect::value, 204},
        VariantCase{"StatusOnSuccessGets200", Variant::statusOnSuccess, {204}, 200, "{}", Expect::album, 0},
        VariantCase{"ConvertedStatus", Variant::convertedStatus, {204}, 204, "", Expect::value, 1},
        VariantCase{"ConvertedStatusGets200", Variant::convertedStatus, {204}, 200, "{}", Expect::album, 0},
        VariantCase{"HandedBack200", Variant::statusesHandedBack, {200, 400}, 200, "not json", Expect::value, 200},
        VariantCase{"HandedBack400", Variant::statusesHandedBack, {200, 400}, 400, "not json", Expect::value, 400},
        VariantCase{"HandedBack500", Variant::statusesHandedBack, {200, 400}, 500, "{}", Expect::album, 0},
        VariantCase{"SeveralRead401", Variant::severalStatusesRead, {200, 400, 401}, 401, R"({"code":7})", Expect::value, 7},
        VariantCase{"SeveralRead500", Variant::severalStatusesRead, {200, 400, 401}, 500, R"({"code":7})", Expect::album, 0},
        VariantCase{"EveryStatusRead500", Variant::everyStatusRead, {}, 500, R"({"code":3})", Expect::value, 3},
        VariantCase{"EveryStatusReadNotJson", Variant::everyStatusRead, {}, 404, "<html>", Expect::readFailure, 0},
        VariantCase{"ReplyRaised200", Variant::replyRaised, {200}, 200, R"({"code":4})", Expect::value, 4},
        VariantCase{"ReplyRaised409", Variant::replyRaised, {200}, 409, R"({"code":2})", Expect::raised, 0},
        VariantCase{"StatusUnchecked", Variant::statusUnchecked, {}, 418, "{}", Expect::value, 418},
        VariantCase{"EmptyInstead200", Variant::emptyReplyInstead, {200}, 200, R"({"code":5})", Expect::value, 5},
        VariantCase{"EmptyInstead404", Variant::emptyReplyInstead, {200}, 404, "<html>", Expect::empty, 0},
        VariantCase{"EmptyInstead500", Variant::emptyReplyInstead, {200}, 500, R"({"code":5})", Expect::empty, 0}),
    [](const auto &info) { return std::string(info.param.name); });

namespace {
struct ReactionCase
{
    const char *name;
    NoConnection reaction;
};

class NoConnectionReactions : public BackendTest, public ::testing::WithParamInterface<ReactionCase>
{};
}

TEST_P(NoConnectionReactions, FailBeforeOkAndOkRunsRetryOnlyForRetry)
{
    pointAtClosedPort();
    QObject screen;
    int retries = 0;
    CallForm form;
    form.reaction = GetParam().reaction;
    form.context = &screen;
    form.retry = [&] { ++retries; };
    try {
        runTask(ApiClient::post(kPath, QByteArray("{}"), form));
        FAIL() << "a refused connection must fail";
    } catch (const PosError &e) {
        EXPECT_EQ(e.text(), QStringLiteral("No Internet connection"));
    }
    if (GetParam().reaction == NoConnection::none) {
        EXPECT_TRUE(notices.shown.empty());
        return;
    }
    ASSERT_EQ(notices.shown.size(), 1u);
    EXPECT_EQ(notices.shown[0].reaction, GetParam().reaction);
    EXPECT_EQ(notices.shown[0].context.data(), &screen);
    EXPECT_EQ(retries, 0);
    notices.pressOk();
    EXPECT_EQ(retries, GetParam().reaction == NoConnection::retry ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, NoConnectionReactions,
                         ::testing::Values(ReactionCase{"CloseOnly", NoConnection::closeOnly},
                                           ReactionCase{"Retry", NoConnection::retry},
                                           ReactionCase{"CloseTwo", NoConnection::closeTwo},
                                           ReactionCase{"Dismissible", NoConnection::dismissible},
                                           ReactionCase{"None", NoConnection::none}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(BackendTest, SearchStyleCallAnswersEmptyAfterTheDialog)
{
    pointAtClosedPort();
    CallForm form;
    form.variant = Variant::emptyReplyInstead;
    form.emptyOnNoConnection = true;
    const auto reply = runTask(ApiClient::postFor<ProductResponse>(kPath, QByteArray("{}"), form));
    EXPECT_TRUE(reply.products.empty());
    EXPECT_EQ(notices.shown.size(), 1u);
}

TEST_F(BackendTest, DeadBackEndTimesOutAsLostConnection)
{
    const auto previous = ApiClient::transferTimeout();
    ApiClient::setTransferTimeout(std::chrono::milliseconds(300));
    standin->forceReply(kPath, 200, R"({"code":1})", "application/json",
                        std::chrono::milliseconds(1500));
    const CallForm form = CallForm::reading();
    try {
        runTask(ApiClient::post(kPath, QByteArray("{}"), form));
        ADD_FAILURE() << "a reply after the time-out must not be taken";
    } catch (const PosError &e) {
        EXPECT_EQ(e.text(), QStringLiteral("No Internet connection"));
    }
    ApiClient::setTransferTimeout(previous);
    EXPECT_EQ(notices.shown.size(), 1u);
}

// A save the back end stores slowly is still a save: the calls that write wait for their reply
// up to the write limit, while the reads give up after the (here shortened) time-out.
TEST_F(BackendTest, WritesWaitForASlowReplyWhereReadsGiveUp)
{
    signInOwner(); // the damage booking reads the session
    const auto previous = ApiClient::transferTimeout();
    const auto previousWrite = ApiClient::writeTimeout();
    ApiClient::setTransferTimeout(std::chrono::milliseconds(200));
    ApiClient::setWriteTimeout(std::chrono::milliseconds(3000));
    const struct
    {
        const char *path;
        int status;
        const char *reply;
        std::function<void()> call;
    } writes[] = {
        {"/api/booking/checkout_with_register", 200, "{}", // read as a checkout reply or not, it came
         [] { runTask(NetworkHelper::checkoutcall(CheckoutRequest{})); }},
        {"/api/booking/update", 204, "",
         [] { runTask(CheckoutUpdateNetwork::hitCheckoutUpdate(nullptr, nlohmann::ordered_json::object(), {})); }},
        {"/api/grn/uploadGrn", 200, R"({"grnNo": "3"})",
         [] { runTask(SaveGrnPageNetwork::saveGrnOnServer(nullptr, {}, SaveGrnNtwArgument{})); }},
        {"/api/prn/uploadPrn", 200, R"({"prnNo": "3"})",
         [] { runTask(SavePrnPageNetwork::savePrnOnServer(nullptr, {}, SavePrnNtwArgument{})); }},
        {"/api/DamagedProduct/damageProductInfo", 200, "",
         [] { runTask(DamageProductNetwork::saveDamageProducts(ProductDam{}, nullptr)); }},
        {"/api/grn/payDueAmount", 204, "",
         [] { runTask(GrnHistoryNetwork::payDueAmount(PayGrnDueAmountRequest{}, nullptr)); }},
        {"/api/shop/deleteStaff", 204, "",
         [] { runTask(ShopStaffNetwork::deleteShopStaff(DeleteStaffRequest{}, nullptr)); }},
        {"/api/Expenses/insertExpenses", 200, "{}",
         [] { runTask(ShopExpansesNetwork::insertShopExpenses(InsertShopExpensesRequest{}, nullptr)); }},
        // The payment reminder sends the customer a message: it must not go twice.
        {"/api/user/user_balance_notification", 200, "",
         [] { runTask(CreditorsReportNetwork::sendRemainderMessage(RemainderMessageRequest{}, nullptr)); }},
    };
    // Given up: the call failed as a lost connection. Whatever else it did, the reply came.
    const auto givenUp = [](const std::function<void()> &call) {
        try {
            call();
        } catch (const PosError &e) {
            return e.text() == u"No Internet connection";
        } catch (const std::exception &) {
        }
        return false;
    };
    for (const auto &w : writes) {
        standin->forceReply(QString::fromLatin1(w.path), w.status, w.reply, "application/json",
                            std::chrono::milliseconds(700));
        EXPECT_FALSE(givenUp(w.call)) << w.path;
    }
    EXPECT_TRUE(notices.shown.empty());

    const struct
    {
        const char *path;
        std::function<void()> call;
    } reads[] = {
        {"/api/report/settle_report",
         [] { runTask(SettlementReportNetwork::getSettlementReport(SettlementReportRequest{}, nullptr)); }},
        {"/api/shop/fetchStaff", [] { runTask(ShopStaffNetwork::getShopStaffDetails(ShopStaffRequest{}, nullptr)); }},
    };
    for (const auto &r : reads) {
        standin->forceReply(QString::fromLatin1(r.path), 200, "{}", "application/json",
                            std::chrono::milliseconds(700));
        EXPECT_TRUE(givenUp(r.call)) << r.path;
    }
    ApiClient::setTransferTimeout(previous);
    ApiClient::setWriteTimeout(previousWrite);
}

// The request went out and no reply came: the back end may have carried it out. Past the write
// limit the call ends as such, never as a lost connection whose dialog or retry could send it
// again.
TEST_F(BackendTest, AWriteWithoutAnyReplyEndsAsOutcomeUnknownAfterTheWriteLimit)
{
    std::optional<ScriptedServer> silent(std::in_place);
    silent->holdAnswer(kPath.toUtf8());
    silent->serveAsBackEnd();
    // Should the call wait on regardless, the connection is dropped so that the test ends.
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, [&] { silent.reset(); });
    bound.start(5000);
    const auto previous = ApiClient::writeTimeout();
    ApiClient::setWriteTimeout(std::chrono::milliseconds(500));
    int retries = 0;
    CallForm form;
    form.variant = Variant::statusOnSuccess;
    form.reaction = NoConnection::retry;
    form.retry = [&] { ++retries; };
    QElapsedTimer waited;
    waited.start();
    try {
        runTask(ApiClient::post(kPath, QByteArray("{}"), form));
        ADD_FAILURE() << "no reply came, yet the call ended well";
    } catch (const OutcomeUnknown &e) {
        EXPECT_EQ(e.text(), OutcomeUnknown().text());
    } catch (const std::exception &e) {
        ADD_FAILURE() << e.what();
    }
    EXPECT_GE(waited.elapsed(), 450);
    ApiClient::setWriteTimeout(previous);
    ASSERT_TRUE(silent);
    EXPECT_EQ(silent->requestsTo(kPath.toUtf8()).size(), 1);
    EXPECT_TRUE(notices.shown.empty());
    EXPECT_EQ(retries, 0);
}

namespace {
struct LostAnswerCase
{
    const char *name;
    /// The server's answer to the request it read (ScriptedServer::dropLink: none, the
    /// connection closed).
    int status;
};

class LostAnswer : public BackendTest, public ::testing::WithParamInterface<LostAnswerCase>
{};
}

// The request of a write went out and its answer was lost on the way back: the back end may
// have carried it out. It goes on the wire once, and ends as an unknown outcome, never as a
// lost connection whose dialog or retry would send it again.
TEST_P(LostAnswer, AWriteGoesOnTheWireOnceAndEndsUnknown)
{
    ScriptedServer server;
    server.answer(kPath.toUtf8(), GetParam().status, "<html>Bad Gateway</html>");
    server.serveAsBackEnd();
    int retries = 0;
    CallForm form;
    form.variant = Variant::convertedStatus;
    form.statuses = {204};
    form.reaction = NoConnection::retry;
    form.retry = [&] { ++retries; };
    try {
        runTask(ApiClient::post(kPath, QByteArray(R"({"info":{"amount":"252"}})"), form));
        ADD_FAILURE() << "the answer was lost, yet the call ended well";
    } catch (const OutcomeUnknown &) {
    } catch (const std::exception &e) {
        ADD_FAILURE() << e.what();
    }
    // A request sent again would arrive meanwhile.
    QEventLoop pause;
    QTimer::singleShot(200, &pause, &QEventLoop::quit);
    pause.exec();
    EXPECT_EQ(server.requestsTo(kPath.toUtf8()).size(), 1);
    EXPECT_TRUE(notices.shown.empty());
    EXPECT_EQ(retries, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, LostAnswer,
                         ::testing::Values(LostAnswerCase{"LinkDroppedAfterTheRequest", ScriptedServer::dropLink},
                                           LostAnswerCase{"BadGateway", 502},
                                           LostAnswerCase{"GatewayTimeout", 504}),
                         [](const auto &info) { return std::string(info.param.name); });

// A read changes nothing: a lost answer is a lost connection as ever, with its dialog, and a 504
// a status the call does not accept.
TEST_F(BackendTest, AReadWhoseAnswerIsLostIsALostConnection)
{
    ScriptedServer server;
    server.answer(kPath.toUtf8(), ScriptedServer::dropLink, {});
    server.serveAsBackEnd();
    const CallForm form = CallForm::reading();
    try {
        runTask(ApiClient::post(kPath, QByteArray("{}"), form));
        ADD_FAILURE() << "no answer came, yet the call ended well";
    } catch (const ConnectionFailed &e) {
        EXPECT_EQ(e.text(), QStringLiteral("No Internet connection"));
    }
    EXPECT_EQ(notices.shown.size(), 1u);
    server.answer(kPath.toUtf8(), 504, "<html>Gateway Timeout</html>");
    try {
        runTask(ApiClient::post(kPath, QByteArray("{}"), form));
        ADD_FAILURE() << "a 504 is no answer of the call";
    } catch (const OutcomeUnknown &) {
        ADD_FAILURE() << "a read has no unknown outcome";
    } catch (const PosError &e) {
        EXPECT_EQ(e.text(), QStringLiteral("Failed to create album."));
    }
}

TEST_F(BackendTest, SendsExactlyTheFiveHeadersAndTheBody)
{
    standin->forceReply(kPath, 204, "");
    CallForm form;
    form.variant = Variant::statusOnSuccess;
    form.statuses = {204};
    runTask(ApiClient::post(kPath, QByteArray(R"({"info":{"b":"1","a":"2"}})"), form));
    const auto received = standin->received();
    ASSERT_EQ(received.size(), 1u);
    const auto &call = received[0];
    EXPECT_EQ(call.path, kPath);
    EXPECT_EQ(call.body, QByteArray(R"({"info":{"b":"1","a":"2"}})"));
    EXPECT_EQ(call.header("Content-Type"), QByteArray("application/json; charset=UTF-8"));
    EXPECT_EQ(call.header("Access-Control-Allow-Origin"), QByteArray("*"));
    EXPECT_EQ(call.header("Access-Control-Allow-Credentials"), QByteArray("true"));
    EXPECT_EQ(call.header("Access-Control-Allow-Headers"),
              QByteArray("origin, x-requested-with, content-type"));
    EXPECT_EQ(call.header("Access-Control-Allow-Methods"),
              QByteArray("PUT, GET, POST, DELETE, OPTIONS"));
    // Besides the five, only what the HTTP client itself adds to every request.
    const QList<QByteArray> transport{"host", "content-length", "connection", "accept-encoding",
                                      "accept-language", "user-agent"};
    for (const auto &[name, value] : call.headers) {
        if (!name.toLower().startsWith("access-control-") && name.toLower() != "content-type") {
            EXPECT_TRUE(transport.contains(name.toLower())) << name.toStdString();
        }
        EXPECT_NE(name.toLower(), QByteArray("authorization"));
        EXPECT_NE(name.toLower(), QByteArray("cookie"));
    }
}

TEST_F(BackendTest, ReplyInTheNamedCharacterSetIsDecoded)
{
    standin->forceReply(kPath, 200, QByteArray("{\"users\":[{\"name\":\"Caf\xe9\"}]}"),
                        "application/json; charset=ISO-8859-1");
    const auto reply = runTask(ApiClient::postFor<CustomerSearchResponse>(kPath, "{}", CallForm{}));
    ASSERT_TRUE(reply.users && reply.users->size() == 1);
    EXPECT_EQ(reply.users->front().name, QString::fromUtf8("Caf\xc3\xa9"));
}
