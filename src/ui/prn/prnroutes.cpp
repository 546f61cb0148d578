#include "prnroutes.h"

#include "shell/zandrelapp.h"

QHash<QString, ScreenBuilder> prnRoutes(ZandrelApp &app)
{
    Q_UNUSED(app);
    return {};
}
