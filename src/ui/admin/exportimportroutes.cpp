#include "exportimportroutes.h"

#include "shell/zandrelapp.h"

QHash<QString, ScreenBuilder> exportImportRoutes(ZandrelApp &app)
{
    Q_UNUSED(app);
    return {};
}
