#pragma once

#include "shell/navigator.h"

class ZandrelApp;

/// The purchase-return routes.
QHash<QString, ScreenBuilder> prnRoutes(ZandrelApp &app);
