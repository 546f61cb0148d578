#include "grnroutes.h"

#include "shell/zandrelapp.h"

QHash<QString, ScreenBuilder> grnRoutes(ZandrelApp &app)
{
    Q_UNUSED(app);
    return {};
}
