/*
 * Builds the table from route names to the functions that make their screens. appRoutes first
 * fills it with a start list, where three names build real screens and the rest build titled
 * placeholders, then merges in the tables of the feature areas, which take over any name they
 * share with it. The table holds builders, not widgets: a screen is constructed only when the
 * builder of its name runs. The placeholder closures refer to the ZandrelApp passed in, so that
 * object must outlive the table and the pages built from it.
 */
#include "routetable.h"

#include "loginscreen.h"
#include "placeholderscreen.h"
#include "routescreen.h"
#include "updateactivityscreen.h"
#include "zandrelapp.h"

#include "admin/adminroutes.h"
#include "admin/exportimportroutes.h"
#include "catalogue/catalogueroutes.h"
#include "counter/counterroutes.h"
#include "grn/grnroutes.h"
#include "invoice/invoiceroutes.h"
#include "orders/ordersroutes.h"
#include "printersettings/printersettingroutes.h"
#include "prn/damageroutes.h"
#include "prn/prnroutes.h"
#include "reports/gstreportroutes.h"
#include "reports/reportroutes.h"

#include <QDateTime>

namespace {
// Screens of features still to come: their title and class name on an otherwise empty page.
ScreenBuilder later(ZandrelApp &app, const QString &screenClass, const QString &title)
{
    // The class name and title are captured by value, since the builder runs after this function
    // has returned and its reference parameters may be gone. app is captured by reference and not
    // owned. The route settings stay unnamed because the page does not depend on what a push
    // carries.
    return [&app, screenClass, title](const RouteSettings &) -> QWidget * {
        // Each run makes a new widget and passes it no parent, so its lifetime is left to whoever
        // runs the builder. The navigator is looked up inside the callback, when the page calls
        // it, and not while the table is being built.
        return new PlaceholderScreen(screenClass, title, [&app] { app.navigator().pop(); });
    };
}

// The four report screens are built with the moment of their push.
ScreenBuilder laterAtPush(ZandrelApp &app, const QString &screenClass, const QString &title)
{
    return [&app, screenClass, title](const RouteSettings &) -> QWidget * {
        // The clock is read inside the builder, so each push gets its own moment: pages pushed at
        // 10:00 and 10:05 receive those two times. Read in laterAtPush itself, it would give every
        // page the time at which the table was built.
        return new PlaceholderScreen(screenClass, title, [&app] { app.navigator().pop(); },
                                     QDateTime::currentDateTime());
    };
}
}

QHash<QString, ScreenBuilder> appRoutes(ZandrelApp &app)
{
    auto builds = [](auto make) -> ScreenBuilder {
        // Adapts a function without arguments to the ScreenBuilder signature and drops the route
        // settings. make is copied into the closure because the parameter ends with this call, and
        // the stated QWidget * result converts each concrete screen pointer to the common base.
        return [make](const RouteSettings &) -> QWidget * { return make(); };
    };
    // Names are compared exactly, including case and the leading slash. RouteScreen also pushes
    // "/cart_screen", which is not in this list, so that name has to come from one of the tables
    // merged below.
    QHash<QString, ScreenBuilder> routes{
        {QStringLiteral("/"), builds([] { return new RouteScreen; })},
        {QStringLiteral("/LoginScreen"), builds([] { return new LoginScreen; })},
        {QStringLiteral("/order_history_screen"), later(app, QStringLiteral("OrderHistoryScreen"), QStringLiteral("Order History"))},
        {QStringLiteral("/particular_history_screen"), later(app, QStringLiteral("ParticularOrderScreen"), QStringLiteral("Order Search"))},
        {QStringLiteral("/damage_products_screen"), later(app, QStringLiteral("DamageProductScreen"), QStringLiteral("Damage Products"))},
        {QStringLiteral("/order_history_detail_screen"), later(app, QStringLiteral("OrderDetailScreen"), QStringLiteral("Order Detail"))},
        {QStringLiteral("/home_delivery_screen"), later(app, QStringLiteral("HomeDelivery"), QStringLiteral("Home Delivery"))},
        {QStringLiteral("/grn_pos_screen"), later(app, QStringLiteral("GrnPosScreen"), QStringLiteral("Create GRN"))},
        {QStringLiteral("/prn_pos_screen"), later(app, QStringLiteral("PrnPosScreen"), QStringLiteral("Create PRN"))},
        {QStringLiteral("/save_grn_pos_screen"), later(app, QStringLiteral("SaveGrnPosScreen"), QStringLiteral("Save Grn"))},
        {QStringLiteral("/save_prn_pos_screen"), later(app, QStringLiteral("SavePrnPosScreen"), QStringLiteral("Save Prn"))},
        {QStringLiteral("/purchase_report_screen"), laterAtPush(app, QStringLiteral("PurchaseReportScreen"), QStringLiteral("Purchase Report"))},
        {QStringLiteral("/purchase_report_detail_screen"), laterAtPush(app, QStringLiteral("PurchaseReportDetailScreen"), QStringLiteral("Purchase Report Details"))},
        {QStringLiteral("/sales_report_screen"), laterAtPush(app, QStringLiteral("SalesReportScreen"), QStringLiteral("Sales Report"))},
        {QStringLiteral("/creditors_report_detail_screen"), later(app, QStringLiteral("CreditorsReportScreen"), QStringLiteral("Creditors Report"))},
        {QStringLiteral("/user_report_screen"), later(app, QStringLiteral("UserReportScreen"), QStringLiteral("User Report"))},
        {QStringLiteral("/settlement_report_screen"), later(app, QStringLiteral("SettlementReportScreen"), QStringLiteral("Settlement Report"))},
        {QStringLiteral("/settingpage_screen"), later(app, QStringLiteral("SettingPageScreen"), QStringLiteral("Settings"))},
        {QStringLiteral("/printersettingpage_screen"), later(app, QStringLiteral("PrinterSettingScreen"), QStringLiteral("Printer Setting"))},
        {QStringLiteral("/product_info_screen"), later(app, QStringLiteral("ShopProductInfoScreen"), QStringLiteral("ProductInfo"))},
        {QStringLiteral("/uploadproduct_screen"), later(app, QStringLiteral("UploadProductScreen"), QStringLiteral("Upload Product"))},
        {QStringLiteral("/all_product_upload_screen"), later(app, QStringLiteral("AllProductUploadScreen"), QStringLiteral("All Product upload"))},
        {QStringLiteral("/grn_history_screen"), later(app, QStringLiteral("GrnTransactionHistory"), QStringLiteral("GRN History"))},
        {QStringLiteral("/all_distributor_screen"), later(app, QStringLiteral("AllSupplierDetailScreen"), QStringLiteral("Distributor List"))},
        {QStringLiteral("/payment_mode_screen"), later(app, QStringLiteral("PaymentModeScreen"), QStringLiteral("Payment Mode"))},
        {QStringLiteral("/product_search_screen"), later(app, QStringLiteral("ShopProductSearchScreen"), QStringLiteral("Product Search"))},
        {QStringLiteral("/shop_expenses_screen"), later(app, QStringLiteral("ShopExpansesScreen"), QStringLiteral("Shop Expenses"))},
        {QStringLiteral("/shop_loyality_screen"), later(app, QStringLiteral("LoyalitySetUpScreen"), QStringLiteral("Loyalty Setup"))},
        {QStringLiteral("/free_product_info_screen"), later(app, QStringLiteral("FreeProductInfoScreen"), QStringLiteral("Free Product Info"))},
        {QStringLiteral("/creditors_search_screen"), later(app, QStringLiteral("CreditorsReportSeachScreen"), QStringLiteral("Customer Search"))},
        {QStringLiteral("/create_staff_screen"), later(app, QStringLiteral("StaffAddAndInfoScreen"), QStringLiteral("Staff"))},
        {QStringLiteral("/define_role_screen"), later(app, QStringLiteral("DefineRoleScreen"), QStringLiteral("Define Role"))},
        {QStringLiteral("/invoice_report_screen"), later(app, QStringLiteral("InvoiceReportScreen"), QStringLiteral("Invoice Report"))},
        {QStringLiteral("/product_performance_report_screen"), later(app, QStringLiteral("ProductPerformanceReportScreen"), QStringLiteral("Product Performance Report"))},
        {QStringLiteral("/gstr_report_screen"), laterAtPush(app, QStringLiteral("GstrReportScreen"), QStringLiteral("GSTR Report"))},
        {QStringLiteral("/exportimport_screen"), later(app, QStringLiteral("ExportImportScreen"), QStringLiteral("Export/Import"))},
        {QStringLiteral("/employee_product_wise_sales_report_screen"), later(app, QStringLiteral("EmployeeProductWiseSalesReportScreen"), QStringLiteral("Product Wise Sales Report"))},
        {QStringLiteral("/business_billing_screen"), later(app, QStringLiteral("PdfConverterScreen"), QStringLiteral("Business Detail"))},
        {QStringLiteral("/business_order_screen"), later(app, QStringLiteral("PdfOrderScreen"), QStringLiteral("Business Detail"))},
        {QStringLiteral("/create_category"), later(app, QStringLiteral("CreateCategoryScreen"), QStringLiteral("Create Category"))},
        {QStringLiteral("/update_screen"), builds([] { return new UpdateActivityScreen; })},
    };
    // Inserting a whole hash overwrites the value of a name already present and adds the names
    // that are not. A table that brings "/grn_history_screen" would replace its placeholder, while
    // one that spelled it "/grnhistory_screen" would add a second entry and leave the placeholder
    // in place.
    routes.insert(counterRoutes(app));
    routes.insert(invoiceRoutes(app));
    routes.insert(printerSettingRoutes(app));
    // Each back-office area replaces its placeholders above with its own screens.
    routes.insert(catalogueRoutes(app));
    routes.insert(grnRoutes(app));
    routes.insert(prnRoutes(app));
    routes.insert(damageRoutes(app));
    routes.insert(ordersRoutes(app));
    // The order of the merges decides between tables that share a name: the one inserted last
    // wins. An entry of reportRoutes thus beats one of the same name from gstReportRoutes, and no
    // merge overrides exportImportRoutes.
    routes.insert(gstReportRoutes(app));
    routes.insert(reportRoutes(app));
    routes.insert(adminRoutes(app));
    routes.insert(exportImportRoutes(app));
    return routes;
}
