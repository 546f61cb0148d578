#include "checkout/checkoutcall.h"

#include "backend/networkhelper.h"
#include "common/preferences.h"
#include "localdb/databasehelper.h"

QCoro::Task<CheckoutResponse> Checkout::checkoutInDataMode(RegisterRequest::Info info)
{
    if (Preferences::instance().getString(PrefKey::localMode, QStringLiteral("N")) == QLatin1String("Y")) {
        auto local = Databasehelper::instance().checkoutRegister(std::move(info));
        co_return co_await std::move(local);
    }
    auto remote = NetworkHelper::checkoutcall(CheckoutRequest{std::move(info)});
    co_return co_await std::move(remote);
}
