#pragma once

#include "shell/navigator.h"

class ZandrelApp;

/// The damaged-stock routes.
QHash<QString, ScreenBuilder> damageRoutes(ZandrelApp &app);
