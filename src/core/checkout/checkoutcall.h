#pragma once

#include "records/checkout.h"

#include <qcoro/qcorotask.h>

namespace Checkout {

/// Prices a checkout request in the data mode: the local checkout engine when the preference
/// "Y" holds "Y" (an unset value counts as "N"), otherwise the back end's
/// "/api/booking/checkout_with_register", which shows no no-connection dialog. Answers the
/// reply; throws whatever the engine or the call throws.
QCoro::Task<CheckoutResponse> checkoutInDataMode(RegisterRequest::Info info);
}
