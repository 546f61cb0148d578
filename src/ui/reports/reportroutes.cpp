/*
 * Maps each report's route name to a function that builds its screen. The table itself creates no
 * screen: a builder runs when its route is opened, and only then fetches the providers it needs
 * from the app's registry. Screens take these providers by reference and get no parent here, so
 * the receiver of the returned pointer has to take charge of the widget.
 */
#include "reportroutes.h"

#include "counter/usersearchprovider.h"
#include "reports/alluserreportprovider.h"
#include "reports/creditorsreportprovider.h"
#include "reports/creditorsreportscreen.h"
#include "reports/employeeproductsalesreportprovider.h"
#include "reports/invoicereportscreen.h"
#include "reports/productperformancereportprovider.h"
#include "reports/productperformancescreen.h"
#include "reports/productwisesalesscreen.h"
#include "reports/purchasereportdetailsprovider.h"
#include "reports/purchasereportprovider.h"
#include "reports/purchasereportscreen.h"
#include "reports/settlementreportprovider.h"
#include "reports/settlementreportscreen.h"
#include "reports/userreportprovider.h"
#include "reports/userreportscreen.h"

#include "shell/zandrelapp.h"

#include <QDateTime>

QHash<QString, ScreenBuilder> reportRoutes(ZandrelApp &app)
{
    // Each builder copies this small lambda, and with it the reference to the app, so the app must
    // outlive the returned table. The return type is spelled out because a deduced one would drop
    // the reference and try to copy the registry.
    auto holders = [&app]() -> FeatureRegistry & { return app.registry(); };
    return {
        {QStringLiteral("/settlement_report_screen"),
         [holders](const RouteSettings &) -> QWidget * {
             return new SettlementReportScreen(holders().get<SettlementReportProvider>());
         }},
        {QStringLiteral("/invoice_report_screen"),
         [](const RouteSettings &) -> QWidget * { return new InvoiceReportScreen; }},
        {QStringLiteral("/employee_product_wise_sales_report_screen"),
         [holders](const RouteSettings &) -> QWidget * {
             return new EmployeeProductWiseSalesReportScreen(holders().get<EmployeeProductSalesReportProvider>());
         }},
        {QStringLiteral("/product_performance_report_screen"),
         [holders](const RouteSettings &) -> QWidget * {
             return new ProductPerformanceReportScreen(holders().get<ProductPerformanceReportProvider>());
         }},
        {QStringLiteral("/purchase_report_screen"),
         [holders](const RouteSettings &) -> QWidget * {
             // The time is read when the builder runs, not when the table is made, so each opening
             // starts on the month that is current then.
             return new PurchaseReportScreen(holders().get<PurchaseReportProvider>(), QDateTime::currentDateTime());
         }},
        {QStringLiteral("/purchase_report_detail_screen"),
         [holders](const RouteSettings &) -> QWidget * {
             return new PurchaseReportDetailScreen(holders().get<PurchaseReportDetailsProvider>(),
                                                   QDateTime::currentDateTime());
         }},
        {QStringLiteral("/creditors_report_detail_screen"),
         [holders](const RouteSettings &) -> QWidget * {
             // This screen works with two holders, and their order follows its constructor.
             return new CreditorsReportScreen(holders().get<AllUserReportProvider>(),
                                              holders().get<CreditorsReportProvider>());
         }},
        {QStringLiteral("/creditors_search_screen"),
         [holders](const RouteSettings &) -> QWidget * {
             return new CreditorsReportSeachScreen(holders().get<UserSearchProvider>());
         }},
        {QStringLiteral("/user_report_screen"),
         [holders](const RouteSettings &settings) -> QWidget * {
             // The one builder here that uses the route's settings: the arguments given by the
             // opener are passed on to the screen.
             return new UserReportScreen(holders().get<UserReportProvider>(), settings.arguments);
         }},
    };
}
