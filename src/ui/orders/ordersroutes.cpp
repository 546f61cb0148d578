/*
 * Maps each past-bill route name to a builder that makes a new screen at each call. The history,
 * search and invoice screens take their provider from the app's registry, and the detail and
 * invoice screens take their bill from the route's arguments. Some builders keep a reference to
 * the app, so it must outlive the table.
 */
#include "ordersroutes.h"

#include "homedelivery.h"
#include "orderdetailscreen.h"
#include "orderhistoryprovider.h"
#include "orderhistoryscreen.h"
#include "orderrowcard.h"
#include "particularorderscreen.h"
#include "pdforderscreen.h"

#include "checkout/pdfconverterprovider.h"
#include "shell/zandrelapp.h"

QHash<QString, ScreenBuilder> ordersRoutes(ZandrelApp &app)
{
    return {
        {QStringLiteral("/order_history_screen"),
         [&app](const RouteSettings &) -> QWidget * {
             return new OrderHistoryScreen(app.registry().get<OrderHistoryProvider>());
         }},
        {QStringLiteral("/particular_history_screen"),
         [&app](const RouteSettings &) -> QWidget * {
             return new ParticularOrderScreen(app.registry().get<OrderHistoryProvider>());
         }},
        {QStringLiteral("/home_delivery_screen"),
         [](const RouteSettings &) -> QWidget * { return new HomeDelivery; }},
        {QStringLiteral("/order_history_detail_screen"),
         [](const RouteSettings &settings) -> QWidget * {
             // value() gives a default History when the arguments hold another type, so the caller
             // must pass a bill, as OrderRowCard::openDetail() does.
             return new OrderDetailScreen(settings.arguments.value<OrderHistoryModel::History>());
         }},
        {QStringLiteral("/business_order_screen"),
         [&app](const RouteSettings &settings) -> QWidget * {
             return new PdfOrderScreen(app.registry().get<PdfConverterProvider>(),
                                       settings.arguments.value<OrderHistoryModel::History>());
         }},
    };
}
