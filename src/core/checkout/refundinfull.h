#pragma once

// A return is refunded in full: its grand total is the goods brought back, paid out as they
// are. No part of it becomes credit or extras, so what the customer owes or has paid extra
// stays as it was, the same in both data modes, and the day's settlement collects exactly
// the cash that moved.

#include "checkout/paymentmath.h"
#include "common/comman.h"

#include <cmath>

namespace Checkout {

/// "A return is refunded in full: pay out ₹<refund>" (two decimals, as the amount field shows
/// the refund).
inline QString refundInFullText(double refund)
{
    return QStringLiteral("A return is refunded in full: pay out \u20B9") + Comman::formatDouble(refund);
}

/// Whether the amounts shown pay a return's refund out exactly, with no credit action.
inline bool paysOutInFull(const PaymentMath::SaveCheck &check)
{
    const auto due = PaymentMath::dueAmount(check.grandTotal, check.payments, {}, 0);
    return check.creditAction.isEmpty() && check.dueAmount == 0 && due
        && std::llround(*due * 100) == 0;
}
}
