#pragma once

#include "shell/navigator.h"

class ZandrelApp;

/// "/business_billing_screen" (argument SellerProductlist; none gives an invoice without
/// seller and items).
QHash<QString, ScreenBuilder> invoiceRoutes(ZandrelApp &app);
