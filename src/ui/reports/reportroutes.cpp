#include "reportroutes.h"

#include "shell/zandrelapp.h"

QHash<QString, ScreenBuilder> reportRoutes(ZandrelApp &app)
{
    Q_UNUSED(app);
    return {};
}
