#pragma once

#include "shell/navigator.h"

class ZandrelApp;

/// The 44 named routes and the screen each push of a name builds.
QHash<QString, ScreenBuilder> appRoutes(ZandrelApp &app);
