#pragma once

#include "shell/navigator.h"

class ZandrelApp;

/// The goods-received routes: GRN counter, save, history and distributors.
QHash<QString, ScreenBuilder> grnRoutes(ZandrelApp &app);
