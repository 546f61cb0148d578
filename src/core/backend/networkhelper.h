#pragma once

#include "records/checkout.h"

#include <qcoro/qcorotask.h>

/// The checkout call of the server mode.
class NetworkHelper
{
public:
    /// Posts the request to "/api/booking/checkout_with_register"; status 200 gives the priced
    /// reply, any other status fails with "Failed to create album."; a lost connection fails
    /// with "No Internet connection" without a dialog (the checkout screen handles it).
    static QCoro::Task<CheckoutResponse> checkoutcall(CheckoutRequest request);
};
