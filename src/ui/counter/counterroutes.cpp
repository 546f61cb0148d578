#include "counterroutes.h"

#include "billingpageprovider.h"
#include "billingposscreen.h"
#include "cartscreen.h"
#include "favoritepageprovider.h"
#include "favoriteproducts.h"

#include "shell/zandrelapp.h"

#include "common/async.h"
#include "common/errors.h"

namespace {
// The counter needs its cart. A bare number is taken as the cart; without an argument the
// failure is reported and the counter opens on cart 1 rather than not at all.
BillingPosArguments billingArguments(const QVariant &argument)
{
    if (argument.metaType() == QMetaType::fromType<BillingPosArguments>())
        return argument.value<BillingPosArguments>();
    BillingPosArguments fallback;
    if (argument.typeId() == QMetaType::Int) {
        fallback.cartNo = argument.toInt();
    } else {
        Async::reportUncaught(std::make_exception_ptr(
            PosError(QStringLiteral("\"/billing_screen\" opened without its cart"))));
    }
    return fallback;
}
}

QHash<QString, ScreenBuilder> counterRoutes(ZandrelApp &app)
{
    auto provider = [&app]() -> BillingPageProvider & {
        return app.registry().get<BillingPageProvider>();
    };
    return {
        {QStringLiteral("/cart_screen"),
         [provider](const RouteSettings &) -> QWidget * { return new CartScreen(provider()); }},
        {QStringLiteral("/billing_screen"),
         [provider](const RouteSettings &settings) -> QWidget * {
             return new BillingPosScreen(provider(), billingArguments(settings.arguments));
         }},
        {QStringLiteral("/favorite_product_screen"),
         [&app, provider](const RouteSettings &) -> QWidget * {
             return new FavoriteProducts(provider(), app.registry().get<FavoritePageProvider>());
         }},
    };
}
