/*
 * Connects the damage screens to the app: the booking screen as a named route, the list of
 * bookings as a builder handed to the catalogue screen.
 */
#include "damageroutes.h"

#include "catalogue/shopproductinfoscreen.h"
#include "counter/billingpageprovider.h"
#include "prn/damagepageprovider.h"
#include "prn/damageproductinfoscreen.h"
#include "prn/damageproductprovider.h"
#include "prn/damageproductscreen.h"
#include "shell/zandrelapp.h"

QHash<QString, ScreenBuilder> damageRoutes(ZandrelApp &app)
{
    // Both builders keep a reference to the registry, so it must outlive them.
    auto &registry = app.registry();
    // The catalogue's information screen hosts the damage list as its fifth tab.
    ShopProductInfoScreen::damageTab = [&registry]() -> QWidget * {
        return new DamageProductInfoScreen(registry.get<DamageProductProvider>());
    };
    return {
        {QStringLiteral("/damage_products_screen"),
         [&registry](const RouteSettings &) -> QWidget * {
             return new DamageProductScreen(registry.get<BillingPageProvider>(),
                                            registry.get<DamagePageProvider>());
         }},
    };
}
