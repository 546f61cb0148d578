/*
 * Maps the two purchase-return paths to builders that create their screens from the provider and
 * the cart database in the app's registry.
 */
#include "prnroutes.h"

#include "cartstore/database.h"
#include "common/async.h"
#include "common/errors.h"
#include "prn/prnpageprovider.h"
#include "prn/prnposscreen.h"
#include "prn/saveprnposscreen.h"
#include "shell/zandrelapp.h"

QHash<QString, ScreenBuilder> prnRoutes(ZandrelApp &app)
{
    // The builders run after this function has returned and hold the registry by reference, so it
    // must outlive the returned table.
    auto &registry = app.registry();
    return {
        {QStringLiteral("/prn_pos_screen"),
         [&registry](const RouteSettings &) -> QWidget * {
             return new PrnPosScreen(registry.get<PrnPageProvider>(), registry.get<Database>());
         }},
        {QStringLiteral("/save_prn_pos_screen"),
         [&registry](const RouteSettings &settings) -> QWidget * {
             // Without a SavePrnArgument the total stays 0; that is reported, and the screen opens
             // all the same.
             SavePrnArgument argument;
             if (settings.arguments.canConvert<SavePrnArgument>())
                 argument = settings.arguments.value<SavePrnArgument>();
             else
                 Async::reportUncaught(std::make_exception_ptr(
                     PosError(QStringLiteral("\"/save_prn_pos_screen\" opened without its total"))));
             return new SavePrnPosScreen(registry.get<PrnPageProvider>(), registry.get<Database>(), argument);
         }},
    };
}
