#pragma once

#include "localdb/checkoutengine.h"
#include "records/checkout.h"

#include <qcoro/qcorotask.h>

namespace Checkout {

/// Prices a checkout request in the data mode: the local checkout engine when the preference
/// "Y" holds "Y" (an unset value counts as "N"), otherwise the back end's
/// "/api/booking/checkout_with_register", which shows no no-connection dialog. Answers the
/// reply with the lines as priced: the local checkout's own, which carry the rate and HSN code
/// of their products at this moment, or the request's as sent to the back end. Throws whatever
/// the engine or the call throws.
QCoro::Task<PricedCheckout> checkoutInDataMode(RegisterRequest::Info info);
}
