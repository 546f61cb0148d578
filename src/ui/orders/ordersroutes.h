#pragma once

#include "shell/navigator.h"

class ZandrelApp;

/// The past-bill routes: order history, order search, home delivery, order detail and its A4 invoice.
QHash<QString, ScreenBuilder> ordersRoutes(ZandrelApp &app);
