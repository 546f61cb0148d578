#include "adminroutes.h"

#include "shell/zandrelapp.h"

QHash<QString, ScreenBuilder> adminRoutes(ZandrelApp &app)
{
    Q_UNUSED(app);
    return {};
}
