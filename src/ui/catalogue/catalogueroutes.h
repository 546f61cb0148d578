#pragma once

#include "shell/navigator.h"

class ZandrelApp;

/// The product catalogue's routes: product information, search, upload, import and categories.
QHash<QString, ScreenBuilder> catalogueRoutes(ZandrelApp &app);
