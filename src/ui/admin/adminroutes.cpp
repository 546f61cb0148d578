/*
 * Maps the administration route names to functions that build their screens. Filling the map
 * creates no screen: a builder runs when its route is opened, fetches what the screen needs from
 * the application's registry and returns a new widget. The registry is therefore asked at opening
 * time, not at start-up.
 */
#include "adminroutes.h"

#include "admin/definerolescreen.h"
#include "admin/loyalityprovider.h"
#include "admin/loyalitysetupscreen.h"
#include "admin/paymentmodeprovider.h"
#include "admin/paymentmodescreen.h"
#include "admin/settingpagescreen.h"
#include "admin/shopaccountprovider.h"
#include "admin/shopexpansesprovider.h"
#include "admin/shopexpansesscreen.h"
#include "admin/shoprolesprovider.h"
#include "admin/shopstaffprovider.h"
#include "admin/staffaddandinfoscreen.h"
#include "counter/billingpageprovider.h"
#include "shell/zandrelapp.h"

QHash<QString, ScreenBuilder> adminRoutes(ZandrelApp &app)
{
    // The registry outlives every screen the routes build.
    FeatureRegistry *r = &app.registry();
    // Each lambda copies the pointer; capturing it by reference would leave the builders with a
    // dead local once this function returns.
    return {
        {QStringLiteral("/create_staff_screen"),
         [r](const RouteSettings &) -> QWidget * { return new StaffAddAndInfoScreen(r->get<ShopStaffProvider>()); }},
        {QStringLiteral("/define_role_screen"),
         [r](const RouteSettings &) -> QWidget * { return new DefineRoleScreen(r->get<ShopRolesProvider>()); }},
        {QStringLiteral("/payment_mode_screen"),
         [r](const RouteSettings &) -> QWidget * { return new PaymentModeScreen(r->get<PaymentModeProvider>()); }},
        {QStringLiteral("/settingpage_screen"),
         [r](const RouteSettings &) -> QWidget * {
             // Settings takes two providers, the counter's own besides the shop account's.
             return new SettingPageScreen(r->get<BillingPageProvider>(), r->get<ShopAccountProvider>());
         }},
        {QStringLiteral("/shop_expenses_screen"),
         [r](const RouteSettings &) -> QWidget * { return new ShopExpansesScreen(r->get<ShopExpansesProvider>()); }},
        {QStringLiteral("/shop_loyality_screen"),
         [r](const RouteSettings &) -> QWidget * { return new LoyalitySetUpScreen(r->get<LoyalityProvider>()); }},
    };
}
