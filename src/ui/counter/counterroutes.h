#pragma once

#include "shell/navigator.h"

class ZandrelApp;

/// The billing counter's routes: "/cart_screen", "/billing_screen" (argument
/// BillingPosArguments) and "/favorite_product_screen".
QHash<QString, ScreenBuilder> counterRoutes(ZandrelApp &app);
