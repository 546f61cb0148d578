/*
 * Offers the printer settings screen to navigation as a path-to-builder table.
 */
#pragma once

#include "shell/navigator.h"

class ZandrelApp;

/// "/printersettingpage_screen" (no argument).
QHash<QString, ScreenBuilder> printerSettingRoutes(ZandrelApp &app);
