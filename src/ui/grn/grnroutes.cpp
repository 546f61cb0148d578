/*
 * Maps the goods-received route names to functions that build their screens. A builder asks the
 * app's registry for the providers only when its route is opened, not when the table is made. The
 * save route alone reads the arguments it was opened with; the others ignore theirs.
 */
#include "grnroutes.h"

#include "cartstore/database.h"
#include "common/async.h"
#include "common/errors.h"
#include "grn/allsupplierprovider.h"
#include "grn/grnhistoryprovider.h"
#include "grn/grnhistoryscreens.h"
#include "grn/grnpageprovider.h"
#include "grn/grnposscreen.h"
#include "grn/grntotalstockpurchasepriceprovider.h"
#include "grn/savegrnposscreen.h"
#include "grn/suppliersearchprovider.h"
#include "shell/zandrelapp.h"

QHash<QString, ScreenBuilder> grnRoutes(ZandrelApp &app)
{
    // The builders keep a reference to this registry after the function has returned, so it must
    // outlive the returned table.
    auto &registry = app.registry();
    return {
        {QStringLiteral("/grn_pos_screen"),
         [&registry](const RouteSettings &) -> QWidget * {
             // No parent is passed, so whoever calls the builder has to take the new screen over.
             return new GrnPosScreen(registry.get<GrnPageProvider>(), registry.get<Database>());
         }},
        {QStringLiteral("/save_grn_pos_screen"),
         [&registry](const RouteSettings &settings) -> QWidget * {
             SaveGrnArgument argument;
             // The counter sends its total as a SaveGrnArgument inside the QVariant. If something
             // else or nothing arrives, the error is reported rather than thrown, and the screen
             // still opens, with the default argument.
             if (settings.arguments.canConvert<SaveGrnArgument>())
                 argument = settings.arguments.value<SaveGrnArgument>();
             else
                 Async::reportUncaught(std::make_exception_ptr(
                     PosError(QStringLiteral("\"/save_grn_pos_screen\" opened without its total"))));
             return new SaveGrnPosScreen(registry.get<GrnPageProvider>(), registry.get<Database>(), argument);
         }},
        {QStringLiteral("/grn_history_screen"),
         [&registry](const RouteSettings &) -> QWidget * {
             return new GrnTransactionHistory(registry.get<GrnHistoryProvider>(),
                                              &registry.get<GrnTotalStockPurchasePriceProvider>());
         }},
        {QStringLiteral("/all_distributor_screen"),
         [&registry](const RouteSettings &) -> QWidget * {
             return new AllSupplierDetailScreen(registry.get<AllSupplierProvider>(),
                                                registry.get<SupplierSearchProvider>(),
                                                registry.get<GrnHistoryProvider>());
         }},
    };
}
