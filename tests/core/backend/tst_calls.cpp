/*
 * Runs the back-end call classes against a test server and checks both the bytes they send and
 * what they return or throw. runTask drives a call to its end and lets its exception out, standin
 * records the requests and can be told to answer with a chosen status and body, and notices
 * collects the connection dialogs. Calls that need a shop read it from the stored session, so
 * those tests start with signInOwner(), which leaves no request in the record. State runs on
 * within a test: a save or sale is checked by a later fetch, clearReceived() makes the next
 * request number 0, and pointAtClosedPort() comes last because the calls after it cannot connect.
 */
#include "backendtesting.h"

#include "backend/addproductnetwork.h"
#include "backend/backendrefusal.h"
#include "backend/apiclient.h"
#include "backend/billingpagenetwork.h"
#include "backend/checkoutupdatenetwork.h"
#include "backend/customersearchnetwork.h"
#include "backend/favoriteproductnetwork.h"
#include "backend/networkhelper.h"
#include "backend/printersettingnetwork.h"
#include "backend/updatecustomernameaddress.h"
#include "common/preferences.h"
#include "json/codec.h"

#include <nlohmann/json.hpp>

using json = nlohmann::ordered_json;

namespace {
// Returns an empty string when the call succeeds, so comparing the result with a non-empty text
// also proves that the call failed. An exception that is not a PosError passes through and fails
// the test.
QString failureText(const std::function<void()> &call)
{
    try {
        call();
    } catch (const PosError &e) {
        return e.text();
    }
    return {};
}
}

// ---- logins and the session ---------------------------------------------------------------

TEST_F(BackendTest, OwnerLoginSendsMobileAndPasswordOnly)
{
    const LoginResponse session = runTask(LoginNetwork::LoginUser(
        QStringLiteral("9000000001"), QStringLiteral("owner123"), nullptr));
    EXPECT_EQ(session.shopId, QStringLiteral("501"));
    // ASSERT ends the test here if the optional parts are missing; the next lines dereference
    // them.
    ASSERT_TRUE(session.category && session.category->records);
    EXPECT_EQ(session.category->records->size(), 4u);
    EXPECT_EQ(session.paymentMode.front().paymentMode, QStringLiteral("Cash"));
    const auto received = standin->received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].path, QStringLiteral("/api/shop/login"));
    // Compares raw bytes, so key order, spacing and the absence of further fields are all part of
    // the check.
    EXPECT_EQ(received[0].body, QByteArray(R"({"info":{"mobile":"9000000001","password":"owner123"}})"));
}

TEST_F(BackendTest, EmployeeLoginCarriesItsStaffAndRole)
{
    const LoginResponse session = runTask(LoginNetwork::LoginStaff(
        QStringLiteral("9000000002"), QStringLiteral("staff123"), nullptr));
    // staffId is optional, and an empty optional is unequal to every string, so this also checks
    // that the reply carried it.
    EXPECT_EQ(session.staffId, QStringLiteral("12"));
    EXPECT_EQ(session.staff_roleId, QStringLiteral("3"));
    EXPECT_EQ(standin->received().at(0).path, QStringLiteral("/api/shop/staffLogin"));
}

TEST_F(BackendTest, RefusedLoginIsNeverASessionAndNeverShowsThePassword)
{
    // The stand-in refuses a wrong password with 401.
    const QString wrong = failureText([] {
        runTask(LoginNetwork::LoginUser(QStringLiteral("9000000001"),
                                        QStringLiteral("wrong-pass-77"), nullptr));
    });
    // An empty text would pass the next check without proving anything, so the message has to
    // exist first.
    EXPECT_FALSE(wrong.isEmpty());
    EXPECT_FALSE(wrong.contains(QStringLiteral("wrong-pass-77")));
    // A 401 or 400 that carries a whole session body is still a refusal.
    const QByteArray session = Json::toText(signInOwner());
    // The body would parse as a complete session, so the exception can come only from the status.
    // Both codes must give LoginRefused, the type that tells a refused login from other failures.
    for (int status : {400, 401}) {
        standin->forceReply(QStringLiteral("/api/shop/staffLogin"), status, session);
        EXPECT_THROW(runTask(LoginNetwork::LoginStaff(QStringLiteral("9000000002"),
                                                      QStringLiteral("staff123"), nullptr)),
                     LoginRefused)
            << status;
    }
    // The same readable session under 500 still fails, here with the general failure text.
    standin->forceReply(QStringLiteral("/api/shop/login"), 500, session);
    EXPECT_EQ(failureText([] {
                  runTask(LoginNetwork::LoginUser(QStringLiteral("9000000001"),
                                                  QStringLiteral("owner123"), nullptr));
              }),
              QStringLiteral("Failed to create album."));
}

TEST_F(BackendTest, PasswordInTheLoginReplyNeverReachesShopInfo)
{
    // Takes a real session apart as JSON so that a password key can be added to an otherwise
    // complete reply.
    json reply = json::parse(Json::toText(signInOwner()).toStdString());
    reply["password"] = "owner123";
    standin->forceReply(QStringLiteral("/api/shop/login"), 200, QByteArray::fromStdString(reply.dump()));
    ShopSession::store(runTask(LoginNetwork::LoginUser(QStringLiteral("9000000001"),
                                                       QStringLiteral("owner123"), nullptr)));
    // Reads the raw stored text instead of a restored session, because a restored one could hide a
    // key that the type has no field for.
    const QString stored = Preferences::instance().getString(PrefKey::shopInfo, QString());
    // Proves that the session was written at all; with an empty text the two negative checks below
    // would pass for nothing.
    EXPECT_TRUE(stored.contains(QStringLiteral("\"shopId\":\"501\"")));
    EXPECT_FALSE(stored.contains(QStringLiteral("password")));
    EXPECT_FALSE(stored.contains(QStringLiteral("owner123")));
    EXPECT_EQ(ShopSession::restore().shopId, QStringLiteral("501"));
}

// The login screen opens the dialog itself: a login that a later one overtook shows none.
TEST_F(BackendTest, LoginWithoutConnectionFailsAndLeavesTheDialogToTheScreen)
{
    pointAtClosedPort();
    // A real object is passed as the screen, where other tests pass nullptr, so the missing dialog
    // below is not due to a missing screen.
    QObject screen;
    EXPECT_THROW(runTask(LoginNetwork::LoginUser(QStringLiteral("9000000001"), QStringLiteral("owner123"), &screen)),
                 ConnectionFailed);
    EXPECT_TRUE(notices.shown.empty());
}

// ---- counter lookup -----------------------------------------------------------------------

namespace {
// One row of the lookup table: the three search terms, the exact body expected and the number of
// products found. The pointers refer to string literals, which live as long as the program, so the
// rows can be copied freely.
struct LookupCase
{
    const char *name;
    const char *tail;
    const char *productName;
    const char *barcode; // nullptr: not given
    const char *sent;
    std::size_t found;
};

// Joins the back-end fixture with a table row. GoogleTest builds a new fixture object for each
// row.
class CounterLookup : public BackendTest, public ::testing::WithParamInterface<LookupCase>
{};
}

TEST_P(CounterLookup, SendsTheFirstFormThatApplies)
{
    signInOwner();
    const LookupCase &c = GetParam();
    // Keeps "not given" and "given but empty" apart: a nullptr barcode becomes nullopt, while an
    // empty tail or name is passed on as an empty string.
    const auto reply = runTask(BillingPageNetwork::getProductbyNameBarcode(
        nullptr, QString::fromLatin1(c.tail), QString::fromLatin1(c.productName),
        c.barcode ? std::optional<QString>(QString::fromLatin1(c.barcode)) : std::nullopt));
    EXPECT_EQ(reply.products.size(), c.found);
    const auto received = standin->received();
    // Must hold before element 0 is read, and shows that one lookup makes one request and does not
    // try the other forms in turn.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].path, QStringLiteral("/api/product/get_product_detail"));
    EXPECT_EQ(received[0].body, QByteArray(c.sent));
}

// The order of precedence is name, then tail, then full barcode. In the first row both "019" and
// "rice" are given and the body holds just productname; in the second, "0026" is sent and the
// barcode 8901000000019 is dropped. The closing lambda turns each row's name into the test name,
// so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, CounterLookup,
    ::testing::Values(
        LookupCase{"NameWinsOverTail", "019", "rice", nullptr,
                   R"({"info":{"productname":"rice","shopId":"501"}})", 1},
        LookupCase{"TailWinsOverBarcode", "0026", "", "8901000000019",
                   R"({"info":{"barcodelastdegit":"0026","shopId":"501"}})", 1},
        LookupCase{"ScanSendsBarcode", "", "", "8901000000033",
                   R"({"info":{"barcode":"8901000000033","shopId":"501"}})", 1},
        LookupCase{"UnknownCodeFindsNothing", "", "", "1234567890128",
                   R"({"info":{"barcode":"1234567890128","shopId":"501"}})", 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(BackendTest, CounterLookupEdgeCases)
{
    // Nothing to look for, or no session: nothing is sent.
    EXPECT_THROW(runTask(BillingPageNetwork::getProductbyNameBarcode(nullptr, {}, {})), Json::ReadError);
    signInOwner();
    // The same empty arguments gave a ReadError without a session, so the session is read before
    // the search terms are checked.
    EXPECT_THROW(runTask(BillingPageNetwork::getProductbyNameBarcode(nullptr, {}, {})), PosError);
    EXPECT_TRUE(standin->received().empty());

    // Another status than 200 is an empty list, whatever the body.
    for (int status : {404, 500}) {
        // The body lists a product on purpose: an empty result then has to come from the status.
        standin->forceReply(QStringLiteral("/api/product/get_product_detail"), status,
                            R"({"products":[{"productCatelogId":"1"}]})");
        EXPECT_TRUE(runTask(BillingPageNetwork::getProductbyNameBarcode(nullptr, {}, QStringLiteral("rice")))
                        .products.empty());
    }
    // With status 200 the body is read, and a null product list counts as an empty one, not as a
    // read error.
    standin->forceReply(QStringLiteral("/api/product/get_product_detail"), 200, R"({"products":null})");
    EXPECT_TRUE(runTask(BillingPageNetwork::getProductbyNameBarcode(nullptr, {}, QStringLiteral("rice")))
                    .products.empty());

    // A lost connection: the dialog's "Ok" runs the listener once, after the call failed.
    pointAtClosedPort();
    int listened = 0;
    EXPECT_EQ(failureText([&] {
                  runTask(BillingPageNetwork::getProductbyNameBarcode(
                      nullptr, {}, QStringLiteral("rice"), std::nullopt, [&] { ++listened; }));
              }),
              QStringLiteral("No Internet connection"));
    // pressOk() below needs a dialog to act on, so the test stops here if none was recorded.
    ASSERT_EQ(notices.shown.size(), 1u);
    // The failing call must not run the listener itself; running it is left to the user's "Ok".
    EXPECT_EQ(listened, 0);
    notices.pressOk();
    EXPECT_EQ(listened, 1);
}

TEST_F(BackendTest, NoShopInfoSendsNothing)
{
    // No signInOwner() in this test: the calls fail while reading the stored session, before a
    // request is built.
    EXPECT_THROW(runTask(FavoriteProductNetwork::getFavoriteProducts(nullptr)), Json::ReadError);
    EXPECT_THROW(runTask(CategoryWiseProductsNtw::getCategoryProducts(QStringLiteral("2"), nullptr, [] {})),
                 Json::ReadError);
    EXPECT_THROW(runTask(BillingPageNetwork::getProductbyNameBarcode(nullptr, {}, QStringLiteral("rice"))),
                 Json::ReadError);
    EXPECT_TRUE(standin->received().empty());
}

// ---- favourites and category panel --------------------------------------------------------

TEST_F(BackendTest, FavouritesFetchSaveAndCategoryProducts)
{
    signInOwner();
    auto favourites = runTask(FavoriteProductNetwork::getFavoriteProducts(nullptr));
    ASSERT_TRUE(favourites.products);
    ASSERT_EQ(favourites.products->size(), 2u);
    EXPECT_EQ(standin->received().at(0).body, QByteArray(R"({"info":{"shopId":"501"}})"));

    // Saving the two favourites in reverse gives the server a list that differs from the one it
    // had. With [A, B] fetched, [B, A] is saved, and the next fetch must start with B.
    std::vector<ProductFav> reversed(favourites.products->rbegin(), favourites.products->rend());
    standin->clearReceived();
    EXPECT_EQ(runTask(FavoriteProductNetwork::saveFavoriteProducts(reversed, nullptr)), 200);
    const json sent = json::parse(standin->received().at(0).body.toStdString());
    EXPECT_EQ(sent["info"]["products"].size(), 2u);
    // size() on a JSON object counts its keys, so this fails when a product field is dropped from
    // the request or added to it.
    EXPECT_EQ(sent["info"]["products"][0].size(), 20u);
    favourites = runTask(FavoriteProductNetwork::getFavoriteProducts(nullptr));
    EXPECT_EQ(favourites.products->front(), reversed.front());

    standin->clearReceived();
    // An empty list is a valid save: it is sent as [] and not left out, which is how the
    // favourites can be cleared.
    EXPECT_EQ(runTask(FavoriteProductNetwork::saveFavoriteProducts({}, nullptr)), 200);
    EXPECT_EQ(standin->received().at(0).body, QByteArray(R"({"info":{"shopId":"501","products":[]}})"));

    ProductFav unknown;
    unknown.productCatelogId = QStringLiteral("999");
    // A 400 comes back as the return value here, so callers have to compare the result with 200.
    // Another status, such as the 409 in the refusals test, is thrown as BackendRefusal.
    EXPECT_EQ(runTask(FavoriteProductNetwork::saveFavoriteProducts({unknown}, nullptr)), 400);

    // A 400 on the fetch does not throw either; the body is read, and without a products key the
    // optional stays empty.
    standin->forceReply(QStringLiteral("/api/FavoriteProduct/getFavoriteProductForUpdate"), 400, "{}");
    EXPECT_FALSE(runTask(FavoriteProductNetwork::getFavoriteProducts(nullptr)).products);

    standin->clearReceived();
    const auto dairy = runTask(CategoryWiseProductsNtw::getCategoryProducts(QStringLiteral("3"), nullptr, [] {}));
    ASSERT_TRUE(dairy.product_detail);
    EXPECT_EQ(dairy.product_detail->size(), 2u);
    EXPECT_EQ(standin->received().at(0).body,
              QByteArray(R"({"info":{"shopId":"501","categoryId":"3"}})"));
    // Unlike the counter lookup, this call reads the body of a 400 too, so the product named in it
    // comes through.
    standin->forceReply(QStringLiteral("/api/product/get_top_selling_product_by_category"), 400,
                        R"({"product_detail":[{"productName":"Curd"}]})");
    EXPECT_EQ(runTask(CategoryWiseProductsNtw::getCategoryProducts(QStringLiteral("3"), nullptr, [] {}))
                  .product_detail->front()
                  .productName,
              QStringLiteral("Curd"));
}

TEST_F(BackendTest, FavouritesFetchWithoutConnectionIsDismissible)
{
    signInOwner();
    pointAtClosedPort();
    EXPECT_THROW(runTask(FavoriteProductNetwork::getFavoriteProducts(nullptr)), PosError);
    EXPECT_THROW(runTask(FavoriteProductNetwork::saveFavoriteProducts({}, nullptr)), PosError);
    // Dialogs are recorded in the order of the calls: the fetch at 0, the save at 1.
    ASSERT_EQ(notices.shown.size(), 2u);
    EXPECT_EQ(notices.shown[0].reaction, NoConnection::dismissible);
    EXPECT_EQ(notices.shown[1].reaction, NoConnection::closeOnly);
}

// ---- product added while billing ----------------------------------------------------------

TEST_F(BackendTest, AddedProductIdComesFromTheBodyWhateverTheStatus)
{
    const LoginResponse session = signInOwner();
    // categoryId and isAdded are left unset on purpose; the values "1" and "Y" checked below are
    // the defaults of the type.
    AddProductWhileBillingPkg::Info info;
    info.shopId = session.shopId;
    info.MeasureUnit = QStringLiteral("U");
    info.barcode = QStringLiteral("2000000000015");
    info.productName = QStringLiteral("Loose Namkeen");
    info.price = QStringLiteral("50");
    info.sellingPrice = QStringLiteral("45");
    info.discount = QStringLiteral("5");
    info.weight = QStringLiteral("0");
    const auto created = runTask(AddProductNetwork::addProduct({info}, nullptr));
    ASSERT_TRUE(created.catelogId);
    const json sent = json::parse(standin->received().at(0).body.toStdString());
    EXPECT_EQ(sent["info"]["categoryId"], "1");
    EXPECT_EQ(sent["info"]["isAdded"], "Y");
    // Looking the barcode up again proves that the product was stored and that the returned id
    // belongs to it.
    EXPECT_EQ(runTask(BillingPageNetwork::getProductbyNameBarcode(nullptr, {}, {}, info.barcode))
                  .products.front()
                  .productCatelogId,
              *created.catelogId);

    // The same barcode again: refused, with the back end's own words.
    try {
        runTask(AddProductNetwork::addProduct({info}, nullptr));
        // Reached only if the call above returned, since a refusal jumps straight to the handler.
        ADD_FAILURE() << "not refused";
    } catch (const BackendRefusal &refused) {
        EXPECT_EQ(refused.status(), 400);
        EXPECT_EQ(refused.words(), QStringLiteral("Product already exists"));
    }
    // A catelogId in the body makes the call succeed even under 500, so the status alone does not
    // decide here.
    standin->forceReply(QStringLiteral("/api/product/insertProductBilling"), 500, R"({"catelogId":"77"})");
    EXPECT_EQ(runTask(AddProductNetwork::addProduct({info}, nullptr)).catelogId, QStringLiteral("77"));
    // The reverse case: status 200, but an array where an object is needed, so the read fails.
    standin->forceReply(QStringLiteral("/api/product/insertProductBilling"), 200, "[]");
    EXPECT_THROW(runTask(AddProductNetwork::addProduct({info}, nullptr)), Json::ReadError);
    // Refusals and unreadable replies must not open the connection dialog.
    EXPECT_TRUE(notices.shown.empty());
}

// ---- customers ----------------------------------------------------------------------------

TEST_F(BackendTest, CustomerSearchAndUpdate)
{
    signInOwner();
    // The unset userName is still written, as null, in the body checked below.
    CustomerSearchPkj::Info info{QStringLiteral("501"), QStringLiteral("98765"), std::nullopt};
    const auto found = runTask(CustomerSearchNetwork::hitCustomerSearch({info}, nullptr));
    ASSERT_TRUE(found.users);
    ASSERT_EQ(found.users->size(), 1u);
    EXPECT_EQ(found.users->front().name, QStringLiteral("Asha Patil"));
    EXPECT_EQ(standin->received().at(0).body,
              QByteArray(R"({"info":{"shopId":"501","mobile":"98765","userName":null}})"));

    // 204 is the success status of this call; the 200 forced at the end of the test counts as a
    // failure.
    EXPECT_EQ(runTask(UpdateCustomerNameAddress::updateUserDetail(
                  QStringLiteral("1"), QStringLiteral("Asha P."), QStringLiteral("Kothrud"), nullptr)),
              204);
    EXPECT_EQ(standin->received().back().body,
              QByteArray(R"({"info":{"userId":"1","name":"Asha P.","address":"Kothrud"}})"));
    // Switches the search from mobile to name. Finding "Asha P." also proves that the update above
    // was stored.
    info.mobile.reset();
    info.userName = QStringLiteral("Asha");
    EXPECT_EQ(runTask(CustomerSearchNetwork::hitCustomerSearch({info}, nullptr)).users->front().name,
              QStringLiteral("Asha P."));

    standin->forceReply(QStringLiteral("/api/user/updateUser"), 200, "{}");
    // The forced body "{}" holds no message, so the text ends with the status.
    EXPECT_EQ(failureText([] {
                  runTask(UpdateCustomerNameAddress::updateUserDetail(QStringLiteral("1"), {}, {}, nullptr));
              }),
              QStringLiteral("Failed to create album. The server answered 200"));
}

// ---- checkout -----------------------------------------------------------------------------

namespace {
// Builds one bill line for a sale, not a return. The id serves as both pid and productCatelogId,
// mrp and sp are prices for one unit, and gst is a percentage.
Product line(const QString &pid, const QString &barcode, double quantity, const char *mrp,
             const char *sp, double gst)
{
    Product p;
    p.MeasureUnit = QStringLiteral("U");
    p.barcode_id = barcode;
    p.pid = pid;
    p.productCatelogId = pid;
    p.price = QString::fromLatin1(mrp);
    p.selling_price = QString::fromLatin1(sp);
    p.quantity = quantity;
    p.gst_percentage = gst;
    p.processed_type = QStringLiteral("POS");
    p.transection_type = QStringLiteral("sell");
    p.isReturn = QStringLiteral("N");
    p.action = QStringLiteral("purchased");
    p.state = QStringLiteral("checkout");
    return p;
}
}

TEST_F(BackendTest, CheckoutAndUpdateCloseABill)
{
    const LoginResponse session = signInOwner();
    RegisterRequest::Info bill;
    bill.action = QStringLiteral("purchased");
    bill.clintType = QStringLiteral("androidPos");
    // staffId may be missing from a session, in which case an empty string is sent.
    bill.empId = session.staffId.value_or(QString());
    bill.mobile = QStringLiteral("9876500000");
    bill.shop_id = session.shopId;
    // The expected reply follows from these two lines. Selling prices give 2 x 110 + 1 x 40 = 260,
    // the total. The difference from the list prices gives 2 x (120 - 110) + 1 x (45 - 40) = 25,
    // the saved amount. The rates 5 and 18 give two GST entries. Changing a line means changing
    // all of these.
    bill.product = std::vector<Product>{line(QStringLiteral("1"), QStringLiteral("8901000000019"), 2, "120", "110", 5),
                                        line(QStringLiteral("5"), QStringLiteral("8901000000057"), 1, "45", "40", 18)};
    bill.totalAmount = 260;
    bill.updated_user = QStringLiteral("Y");
    bill.authId = 0;
    bill.auth_id = 0;

    const CheckoutResponse reply = runTask(NetworkHelper::checkoutcall({bill}));
    EXPECT_EQ(reply.t_amout, 260.0);
    EXPECT_EQ(reply.saved_amount, 25.0);
    // The update below dereferences both ids, so the test cannot go on without them.
    ASSERT_TRUE(reply.orderId && reply.authId);
    ASSERT_TRUE(reply.gst_detail && reply.gst_detail->inclusive);
    EXPECT_EQ(reply.gst_detail->inclusive->gstInPercentages->size(), 2u);
    const auto sent = standin->received().at(0);
    EXPECT_EQ(sent.path, QStringLiteral("/api/booking/checkout_with_register"));
    EXPECT_EQ(sent.body, Json::toText(CheckoutRequest{bill}));
    // A kotId that was not set is left out of the body altogether, unlike the customer search's
    // userName, which is sent as null.
    EXPECT_FALSE(sent.body.contains("kotId"));

    // Starts as null and becomes an object with the first key. ordered_json keeps the keys in the
    // order they are added, which matters because the request is compared byte by byte below.
    json map;
    map["cashback_deduct"] = reply.applied_cashback;
    map["clintType"] = "andoidPos";
    map["empId"] = 1;
    map["instant_discount"] = 0;
    map["order_id"] = reply.orderId->toStdString();
    map["payment"] = "self";
    map["payment_type"] = "POS_PAY";
    map["shop_id"] = "501";
    map["state"] = "purchased";
    map["subtotal"] = 260.0;
    map["total"] = 260.0;
    map["type"] = "POS";
    map["userId"] = reply.userId.toStdString();
    map["authId"] = reply.authId->toStdString();
    map["auth_id"] = reply.authId->toStdString();
    // nlohmann reads a list of pairs that start with a string as an object, so this becomes
    // {"Cash":"260.0"}, with the amount as text.
    map["pay-modes"] = {{"Cash", "260.0"}};
    standin->clearReceived();
    int retried = 0;
    // Success is reported as 1, not as the HTTP status. The callback must stay unused here, which
    // the count of 1 at the end confirms.
    EXPECT_EQ(runTask(CheckoutUpdateNetwork::hitCheckoutUpdate(nullptr, map, [&] { ++retried; })), 1);
    EXPECT_EQ(standin->received().at(0).body, QByteArray::fromStdString(json{{"info", map}}.dump()));
    // The sale took the goods out of stock.
    EXPECT_EQ(runTask(BillingPageNetwork::getProductbyNameBarcode(nullptr, {}, {}, QStringLiteral("8901000000019")))
                  .products.front()
                  .quantity,
              QStringLiteral("38"));

    // The bill is closed: a second update is refused, and 400 is not 204. The back end's own
    // reason follows the failure's words.
    EXPECT_EQ(failureText([&] { runTask(CheckoutUpdateNetwork::hitCheckoutUpdate(nullptr, map, {})); }),
              QStringLiteral("Failed to create album. The server answered 400: Unknown order"));

    pointAtClosedPort();
    EXPECT_EQ(failureText([&] { runTask(CheckoutUpdateNetwork::hitCheckoutUpdate(nullptr, map, [&] { ++retried; })); }),
              QStringLiteral("No Internet connection"));
    notices.pressOk();
    // The successful update was given the same callback, so a count of 1 shows that it ran for the
    // pressed "Ok" and at no other time.
    EXPECT_EQ(retried, 1);
    EXPECT_EQ(failureText([&] { runTask(NetworkHelper::checkoutcall({bill})); }),
              QStringLiteral("No Internet connection"));
    // Still the one dialog from the update: checkoutcall reports a lost connection by its
    // exception alone.
    EXPECT_EQ(notices.shown.size(), 1u);
}

TEST_F(BackendTest, CheckoutReplyWithoutTotalFailsTheRead)
{
    signInOwner();
    standin->forceReply(QStringLiteral("/api/booking/checkout_with_register"), 200, R"({"orderId":"1"})");
    // A reply without t_amout must throw even under 200, so that a bill cannot go on with a
    // made-up total.
    EXPECT_THROW(runTask(NetworkHelper::checkoutcall({})), Json::ReadError);
}

// ---- refusals ----------------------------------------------------------------------------

TEST_F(BackendTest, ARefusedWriteCarriesTheBackEndsOwnWordsAndAReadKeepsItsText)
{
    signInOwner();
    const QByteArray locked = R"({"message": "Order Z1 is locked by another till"})";
    // The text is put together from the fixed failure words, the status and the message of the
    // body, joined by a colon.
    const QString lockedText = QStringLiteral("Failed to create album. The server answered 409: "
                                              "Order Z1 is locked by another till");
    ShopPrinterUpdateModel::Info printer;
    printer.shopId = QStringLiteral("501");
    // Pairs each write with its path so that one loop can check them all. The printer entry
    // captures by reference, so printer has to outlive the table.
    const struct
    {
        const char *name;
        QString path;
        std::function<void()> call;
    } writes[] = {
        {"printer update", QStringLiteral("/api/Printer/updatePrinterSetting"),
         [&] { runTask(PrinterSettingNetwork::updatePrinterSettingDetail({printer}, nullptr)); }},
        {"favourites", QStringLiteral("/api/FavoriteProduct/addFavoriteProduct"),
         [] { runTask(FavoriteProductNetwork::saveFavoriteProducts({}, nullptr)); }},
        {"customer", QStringLiteral("/api/user/updateUser"),
         [] {
             runTask(UpdateCustomerNameAddress::updateUserDetail(QStringLiteral("7"), QStringLiteral("Asha"),
                                                                 QStringLiteral("MG Road"), nullptr));
         }},
    };
    for (const auto &write : writes) {
        // 409 is used because favourites return a 400 as a plain result and would not throw.
        standin->forceReply(write.path, 409, locked);
        try {
            write.call();
            ADD_FAILURE() << write.name << ": a refusal must fail";
        } catch (const BackendRefusal &refused) {
            // text() holds the whole line with the status, while words() holds just the server's
            // message. withRefusalWords puts that message in brackets after the screen's own text:
            // "Not saved" becomes "Not saved (Order Z1 is locked by another till)".
            EXPECT_EQ(refused.text(), lockedText) << write.name;
            EXPECT_EQ(refused.words(), QStringLiteral("Order Z1 is locked by another till")) << write.name;
            EXPECT_EQ(refused.status(), 409) << write.name;
            // std::current_exception() gives the refusal only while it is being handled, so this
            // call has to stay inside the catch block.
            EXPECT_EQ(withRefusalWords(QStringLiteral("Not saved"), std::current_exception()),
                      QStringLiteral("Not saved (Order Z1 is locked by another till)"))
                << write.name;
        }
    }
    // Without a message the log still has the status; the screen's own text stands alone.
    standin->forceReply(QStringLiteral("/api/user/updateUser"), 500, "<html>oops</html>");
    try {
        runTask(UpdateCustomerNameAddress::updateUserDetail(QStringLiteral("7"), QStringLiteral("Asha"),
                                                            QStringLiteral("MG Road"), nullptr));
        ADD_FAILURE() << "a refusal must fail";
    } catch (const BackendRefusal &refused) {
        EXPECT_EQ(refused.text(), QStringLiteral("Failed to create album. The server answered 500"));
        // The HTML body yields no message, so no brackets are added, not even empty ones.
        EXPECT_EQ(withRefusalWords(QStringLiteral("Not saved"), std::current_exception()),
                  QStringLiteral("Not saved"));
    }
    // A read that fails keeps its own text, whatever the body says.
    standin->forceReply(QStringLiteral("/api/shop/printerInfo"), 409, locked);
    // The BackendRefusal handler has to stand before the PosError one: handlers are tried in
    // order, and PosError would take a refusal as well. The wrong type would then go unnoticed.
    try {
        runTask(PrinterSettingNetwork::getPrinterSettingDetail({{QStringLiteral("501")}}, nullptr));
        ADD_FAILURE() << "a refused read must fail";
    } catch (const BackendRefusal &) {
        ADD_FAILURE() << "a read is no refused write";
    } catch (const PosError &e) {
        EXPECT_EQ(e.text(), QStringLiteral("Failed to create album."));
        // For an error that is not a refused write there are no words to show, although the body
        // did hold a message.
        EXPECT_TRUE(refusalWords(std::current_exception()).isEmpty());
    }
}

// ---- printer settings ---------------------------------------------------------------------

TEST_F(BackendTest, PrinterSettingsFetchAndUpdate)
{
    signInOwner();
    // Only the shop id is filled in; contact1 and contact2 are sent as null.
    const PrinterSettingRequest request{{QStringLiteral("501")}};
    auto settings = runTask(PrinterSettingNetwork::getPrinterSettingDetail(request, nullptr));
    EXPECT_EQ(standin->received().at(0).body,
              QByteArray(R"({"info":{"shopId":"501","contact1":null,"contact2":null}})"));
    ASSERT_TRUE(settings.printer_detail && settings.printer_detail->records);
    EXPECT_EQ(settings.printer_detail->records->front().footerOne,
              QStringLiteral("Happy Shopping, Thank you!!"));

    // Sets three fields and leaves the rest at their defaults. The request still carries all 23
    // keys, as checked below, so an update sends the whole record and not just the changes.
    ShopPrinterUpdateModel::Info update;
    update.shopId = QStringLiteral("501");
    update.kot_print = QStringLiteral("Y");
    update.footerOne = QStringLiteral("Visit again");
    const auto answer = runTask(PrinterSettingNetwork::updatePrinterSettingDetail({update}, nullptr));
    EXPECT_EQ(answer.code, 1);
    const json sent = json::parse(standin->received().back().body.toStdString());
    EXPECT_EQ(sent["info"].size(), 23u);
    // Fetches again, because code 1 alone does not prove that the new values were stored.
    settings = runTask(PrinterSettingNetwork::getPrinterSettingDetail(request, nullptr));
    EXPECT_EQ(settings.printer_detail->records->front().footerOne, QStringLiteral("Visit again"));
    EXPECT_EQ(settings.printer_detail->records->front().kot_print, QStringLiteral("Y"));
    // mrp_flag was not assigned in the update, yet it must read back as "Y".
    EXPECT_EQ(settings.printer_detail->records->front().mrp_flag, QStringLiteral("Y"));

    // The body reports code 1, but the status is not the expected one, so the call fails all the
    // same.
    standin->forceReply(QStringLiteral("/api/Printer/updatePrinterSetting"), 201, R"({"code":1})");
    EXPECT_EQ(failureText([&] { runTask(PrinterSettingNetwork::updatePrinterSettingDetail({update}, nullptr)); }),
              QStringLiteral("Failed to create album. The server answered 201"));
}
