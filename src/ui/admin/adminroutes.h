#pragma once

#include "shell/navigator.h"

class ZandrelApp;

/// The owner's administration pages: staff, roles, payment modes, settings, expenses and loyalty.
QHash<QString, ScreenBuilder> adminRoutes(ZandrelApp &app);
