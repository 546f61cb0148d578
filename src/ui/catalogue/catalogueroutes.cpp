#include "catalogueroutes.h"

#include "shell/zandrelapp.h"

QHash<QString, ScreenBuilder> catalogueRoutes(ZandrelApp &app)
{
    Q_UNUSED(app);
    return {};
}
