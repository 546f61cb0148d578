#include "ordersroutes.h"

#include "shell/zandrelapp.h"

QHash<QString, ScreenBuilder> ordersRoutes(ZandrelApp &app)
{
    Q_UNUSED(app);
    return {};
}
