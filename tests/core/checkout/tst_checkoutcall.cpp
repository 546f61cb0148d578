// Pricing a cart's checkout request in each data mode.
#include "../backend/backendtesting.h"
#include "../localdb/localdbfixture.h"
#include "../printing/receiptfixtures.h"

#include "checkout/checkoutbuilders.h"
#include "checkout/checkoutcall.h"
#include "common/errors.h"
#include "common/preferences.h"
#include "standinstore.h"

#include <nlohmann/json.hpp>

namespace {
// Builds an ordinary sale (cart 1) of a single row; the fixed mobile number is looked for later in
// the stored order.
RegisterRequest::Info requestFor(const ProductTableData &row, const LoginResponse &session)
{
    return Checkout::buildCheckoutRequest({row}, 1, QStringLiteral("9876543210"), session,
                                          QDateTime::currentDateTime());
}

// Gives these tests their own suite name while keeping the setup of LocalDbTest.
class LocalCheckout : public LocalDbTest
{
};
}

TEST_F(LocalCheckout, TheLocalEngineBooksTheCartInRegister)
{
    const qint64 tea = addProduct(QStringLiteral("Tea"), QStringLiteral("8901"), 120, 110);
    ProductTableData row = receiptRow(QStringLiteral("Tea"), 2, 120, 110);
    row.shopId = QStringLiteral("12");
    // The row carries the id and barcode of the product just added, so the cart line refers to a
    // product the local database holds.
    row.catelogId = QString::number(tea);
    row.barcode = QStringLiteral("8901");
    row.gstPercent = QStringLiteral("0");
    // The checkout call takes no mode argument, so the preference has to be set before it runs.
    Preferences::instance().setString(PrefKey::localMode, QStringLiteral("Y"));

    const CheckoutResponse reply =
        runTask(Checkout::checkoutInDataMode(requestFor(row, ShopSession::restore()))).response;
    // Stops here when there is no order id, because the comparison below dereferences it.
    ASSERT_TRUE(reply.orderId);
    const DbRow order = *file()->selectFirst("SELECT * FROM orders");
    EXPECT_EQ(order.text(u"ordersId"), *reply.orderId);
    // Pricing alone already writes an order row, under the status "Register".
    EXPECT_EQ(order.text(u"status"), "Register");
    EXPECT_EQ(order.text(u"mobile"), "9876543210");
}

TEST_F(BackendTest, WithoutTheLocalModeTheBackEndPricesTheCartWithoutADialog)
{
    const LoginResponse session = signInOwner();
    ProductTableData row = receiptRow(QStringLiteral("Rice"), 2, 120, 110);
    row.catelogId = QStringLiteral("1");
    row.barcode = QStringLiteral("8901000000019");
    row.shopId = session.shopId;
    // An unset data mode counts as the server mode.
    Preferences::instance().remove(PrefKey::localMode);

    // Kept in a variable because its product lines are compared with the priced ones after the
    // call.
    const RegisterRequest::Info request = requestFor(row, session);
    const PricedCheckout priced = runTask(Checkout::checkoutInDataMode(request));
    EXPECT_TRUE(priced.response.orderId);
    // The back end prices the lines as they were sent.
    EXPECT_EQ(priced.lines, request.product.value());
    // Exactly one request may go out, and the check also guards the index used below.
    ASSERT_EQ(standin->received().size(), 1u);
    EXPECT_EQ(standin->received()[0].path, QStringLiteral("/api/booking/checkout_with_register"));

    // With nothing answering, the failure must reach the caller as a PosError, and no notice may
    // be shown on the way.
    pointAtClosedPort();
    EXPECT_THROW(runTask(Checkout::checkoutInDataMode(requestFor(row, session))), PosError);
    EXPECT_TRUE(notices.shown.empty());
}
