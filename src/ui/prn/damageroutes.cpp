#include "damageroutes.h"

#include "shell/zandrelapp.h"

QHash<QString, ScreenBuilder> damageRoutes(ZandrelApp &app)
{
    Q_UNUSED(app);
    return {};
}
