/*
 * Prices a checkout request through the local database or over the network and gives both paths
 * the same result shape.
 */
#include "checkout/checkoutcall.h"

#include "backend/networkhelper.h"
#include "common/preferences.h"
#include "localdb/databasehelper.h"

QCoro::Task<PricedCheckout> Checkout::checkoutInDataMode(RegisterRequest::Info info)
{
    if (Preferences::instance().getString(PrefKey::localMode, QStringLiteral("N")) == QLatin1String("Y")) {
        auto local = Databasehelper::instance().checkoutRegisterPriced(std::move(info));
        co_return co_await std::move(local);
    }
    PricedCheckout priced;
    // Copied before info is moved into the request below, which would take the lines with it.
    priced.lines = info.product.value_or(std::vector<Product>{});
    auto remote = NetworkHelper::checkoutcall(CheckoutRequest{std::move(info)});
    priced.response = co_await std::move(remote);
    co_return priced;
}
