#include "gstreportroutes.h"

#include "shell/zandrelapp.h"

QHash<QString, ScreenBuilder> gstReportRoutes(ZandrelApp &app)
{
    Q_UNUSED(app);
    return {};
}
