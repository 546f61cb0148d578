#pragma once

#include "shell/navigator.h"

class ZandrelApp;

/// The shop file's export, import and cloud-drive backup screen.
QHash<QString, ScreenBuilder> exportImportRoutes(ZandrelApp &app);
