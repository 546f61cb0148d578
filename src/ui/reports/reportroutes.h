#pragma once

#include "shell/navigator.h"

class ZandrelApp;

/// The settlement, invoice, product-wise sales, product performance, purchase, creditors and customer reports.
QHash<QString, ScreenBuilder> reportRoutes(ZandrelApp &app);
