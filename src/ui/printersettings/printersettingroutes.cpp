/*
 * Maps the printer settings path to a builder that creates the screen. Both providers are fetched
 * from the registry when the builder runs, and `app` is captured by reference, so it must outlive
 * the table.
 */
#include "printersettings/printersettingroutes.h"

#include "checkout/logosignatureprovider.h"
#include "checkout/printersettingprovider.h"
#include "printersettings/printersettingscreen.h"
#include "shell/zandrelapp.h"

QHash<QString, ScreenBuilder> printerSettingRoutes(ZandrelApp &app)
{
    return {
        {QStringLiteral("/printersettingpage_screen"),
         [&app](const RouteSettings &) -> QWidget * {
             return new PrinterSettingScreen(app.registry().get<PrinterSettingProvider>(),
                                             app.registry().get<LogoSignatureProvider>());
         }},
    };
}
