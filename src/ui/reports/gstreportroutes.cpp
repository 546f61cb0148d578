/*
 * Maps two route names to builders that make a new screen at each call, both starting on the
 * current date.
 */
#include "gstreportroutes.h"

#include "reports/gstrreportscreen.h"
#include "reports/salesreportprovider.h"
#include "reports/salesreportscreen.h"
#include "shell/zandrelapp.h"

#include <QDate>

QHash<QString, ScreenBuilder> gstReportRoutes(ZandrelApp &app)
{
    // The sales builder keeps a reference to app, so app must outlive the returned table.
    return {
        {QStringLiteral("/sales_report_screen"),
         [&app](const RouteSettings &) -> QWidget * {
             return new SalesReportScreen(app.registry().get<SalesReportProvider>(), QDate::currentDate());
         }},
        {QStringLiteral("/gstr_report_screen"),
         [](const RouteSettings &) -> QWidget * { return new GstrReportScreen(QDate::currentDate()); }},
    };
}
