#pragma once

#include "shell/navigator.h"

class ZandrelApp;

/// The purchase-return and damaged-stock routes.
QHash<QString, ScreenBuilder> prnRoutes(ZandrelApp &app);
