/*
 * Checks the application's frame: the named routes and their stack, the registry of shared state
 * holders, and the loading overlay. Each test makes its own home first and then an application
 * that skips its first route, so the stack starts empty and a test sees only the screens it opened
 * itself.
 */
#include "catalogue/categorytypeprovider.h"
#include "counter/billingpageprovider.h"
#include "grn/grnpageprovider.h"
#include "shell/featureregistry.h"
#include "shell/loadingoverlay.h"
#include "shell/navigator.h"
#include "shell/overlaydialog.h"
#include "shell/placeholderscreen.h"
#include "shell/zandrelapp.h"
#include "temphome.h"

#include <QThread>

#include <gtest/gtest.h>

namespace {
// The 44 names here match the count the test below expects. A new route needs both changed, as the
// loop opens only what is listed.
const char *const kRoutes[] = {
    "/", "/LoginScreen", "/cart_screen", "/billing_screen", "/order_history_screen",
    "/particular_history_screen", "/damage_products_screen", "/order_history_detail_screen",
    "/home_delivery_screen", "/grn_pos_screen", "/prn_pos_screen", "/save_grn_pos_screen",
    "/save_prn_pos_screen", "/purchase_report_screen", "/purchase_report_detail_screen",
    "/sales_report_screen", "/creditors_report_detail_screen", "/user_report_screen",
    "/settlement_report_screen", "/settingpage_screen", "/printersettingpage_screen",
    "/product_info_screen", "/uploadproduct_screen", "/all_product_upload_screen",
    "/grn_history_screen", "/all_distributor_screen", "/payment_mode_screen",
    "/product_search_screen", "/shop_expenses_screen", "/shop_loyality_screen",
    "/favorite_product_screen", "/free_product_info_screen", "/creditors_search_screen",
    "/create_staff_screen", "/define_role_screen", "/invoice_report_screen",
    "/product_performance_report_screen", "/gstr_report_screen", "/exportimport_screen",
    "/employee_product_wise_sales_report_screen", "/business_billing_screen",
    "/business_order_screen", "/create_category", "/update_screen",
};
}

TEST(RouteTable, EveryNamedRouteOpensItsScreen)
{
    TempHome home;
    ZandrelApp app(ZandrelApp::FirstRoute::Skip);
    app.resize(1024, 700);
    app.show();
    Navigator &nav = app.navigator();
    EXPECT_EQ(nav.routeNames().size(), 44);
    for (const char *name : kRoutes) {
        // Adds the route's name to any failure inside the loop, which would otherwise not show
        // which screen failed.
        SCOPED_TRACE(name);
        QWidget *screen = nav.pushNamed(QString::fromLatin1(name));
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(nav.top(), screen);
        EXPECT_EQ(nav.currentWidget(), screen);
        EXPECT_TRUE(screen->isVisible());
        EXPECT_EQ(nav.settingsOf(screen).name, QString::fromLatin1(name));
        nav.pop();
        // Lets events left over from the closed screen run before the next one opens.
        QCoreApplication::processEvents();
    }
    // An unknown name throws; it does not return a null screen.
    EXPECT_THROW(nav.pushNamed(QStringLiteral("/no_such_screen")), std::invalid_argument);
}

TEST(RouteTable, ReplacingAndRemovingAllKeepTheStackInOrder)
{
    TempHome home;
    ZandrelApp app(ZandrelApp::FirstRoute::Skip);
    Navigator &nav = app.navigator();
    nav.pushNamed(QStringLiteral("/cart_screen"));
    nav.pushNamed(QStringLiteral("/billing_screen"), 3);
    // The argument given with the push stays with the route's settings, where the screen can read
    // it later.
    EXPECT_EQ(nav.settingsOf(nav.top()).arguments.toInt(), 3);
    nav.pushReplacementNamed(QStringLiteral("/business_billing_screen"));
    // A replacement swaps only the top entry, so the cart screen beneath it stays.
    EXPECT_EQ(nav.stackNames(), (QStringList{"/cart_screen", "/business_billing_screen"}));
    nav.pushNamedAndRemoveAll(QStringLiteral("/create_category"));
    EXPECT_EQ(nav.stackNames(), QStringList{"/create_category"});
    // The last screen cannot be popped: the depth stays 1, so the window is never left without
    // one.
    nav.pop();
    EXPECT_EQ(nav.depth(), 1);
}

TEST(FeatureRegistry, HoldersAreMadeOnFirstLookupAndShared)
{
    TempHome home;
    ZandrelApp app(ZandrelApp::FirstRoute::Skip);
    FeatureRegistry &registry = app.registry();
    // Counts the registered kinds, not the objects made: the next line shows that a kind can be
    // registered and not yet created.
    EXPECT_EQ(registry.size(), 42);
    EXPECT_FALSE(registry.isCreated<CategorytypeProvider>());
    CategorytypeProvider &categories = registry.get<CategorytypeProvider>();
    EXPECT_TRUE(registry.isCreated<CategorytypeProvider>());
    EXPECT_EQ(categories.storeType(), QStringLiteral("Select Store Type"));
    // The addresses are compared, since equal contents would not prove that both lookups gave the
    // same object.
    EXPECT_EQ(&registry.get<CategorytypeProvider>(), &categories);
    EXPECT_FALSE(registry.isCreated<GrnPageProvider>());

    QWidget *screen = app.navigator().pushNamed(QStringLiteral("/cart_screen"));
    // A screen reaches the same holder through its widget as the registry gives directly, so both
    // see one state.
    EXPECT_EQ(&ZandrelApp::holder<CategorytypeProvider>(screen), &categories);

    // This type is never registered, so asking for it throws; the registry does not make one on
    // demand.
    struct NotAHolder : StateHolder {};
    EXPECT_THROW(registry.get<NotAHolder>(), std::logic_error);
}

TEST(FeatureRegistry, ResetAllBringsEveryMadeHolderBackAndNotifies)
{
    TempHome home;
    ZandrelApp app(ZandrelApp::FirstRoute::Skip);
    auto &billing = app.registry().get<BillingPageProvider>();
    auto &grn = app.registry().get<GrnPageProvider>();
    billing.setnooftable(QStringLiteral("9"));
    grn.setDistributorId(QStringLiteral("17"));
    int billingChanges = 0;
    int grnChanges = 0;
    // Connected after the values are set, so the counters see only the changes that the reset
    // announces.
    QObject::connect(&billing, &StateHolder::changed, [&] { ++billingChanges; });
    QObject::connect(&grn, &StateHolder::changed, [&] { ++grnChanges; });
    app.registry().resetAll();
    // The reset goes back to the holder's starting value, "6", and not to an empty text.
    EXPECT_EQ(billing.nooftable(), QStringLiteral("6"));
    EXPECT_EQ(grn.distributorId(), QString());
    EXPECT_EQ(billingChanges, 1);
    EXPECT_EQ(grnChanges, 1);
    // A holder nobody has asked for is not created just to be reset.
    EXPECT_FALSE(app.registry().isCreated<CategorytypeProvider>());
}

TEST(LoadingOverlay, ShowsOverTheWindowAndGoesOnDismiss)
{
    TempHome home;
    ZandrelApp app(ZandrelApp::FirstRoute::Skip);
    app.show();
    QWidget *screen = app.navigator().pushNamed(QStringLiteral("/grn_pos_screen"));
    LoadingOverlay::show(screen);
    EXPECT_TRUE(LoadingOverlay::isShown(screen));
    ASSERT_NE(OverlayDialog::top(screen), nullptr);
    // The user cannot close the overlay; the code that showed it has to dismiss it.
    EXPECT_FALSE(OverlayDialog::top(screen)->isDismissible());
    // Shown again while already up: the single dismiss below must still clear it, so calls to show
    // are not counted.
    LoadingOverlay::show(screen, QStringLiteral("Saving"));
    LoadingOverlay::dismiss(screen);
    EXPECT_FALSE(LoadingOverlay::isShown(screen));
    // The dialog is looked for only after pending events have run, as its removal may finish
    // there.
    QCoreApplication::processEvents();
    EXPECT_EQ(OverlayDialog::top(screen), nullptr);
}
