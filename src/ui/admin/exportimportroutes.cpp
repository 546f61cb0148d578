/*
 * Maps the route name "/exportimport_screen" to a builder that creates a new ExportImportScreen at
 * each call.
 */
#include "exportimportroutes.h"

#include "admin/exportimportscreen.h"
#include "shell/zandrelapp.h"

QHash<QString, ScreenBuilder> exportImportRoutes(ZandrelApp &app)
{
    Q_UNUSED(app);
    return {
        {QStringLiteral("/exportimport_screen"),
         [](const RouteSettings &) -> QWidget * { return new ExportImportScreen; }},
    };
}
