#pragma once

#include "common/errors.h"

#include <qcoro/qcorotask.h>

class BillingPageProvider;
class QWidget;

namespace Checkout {

enum class PendingCheck {
    /// Nothing stands in the way: go on with the Save or Verify.
    goOn,
    /// The cart's bill was found saved: the sale ended (cart emptied, counter reset and
    /// closed, the cashier told the invoice). Nothing may be sent.
    saleEnded,
    /// The cashier was told why nothing can be sent now (the history could not be read, or
    /// the saved bill no longer matches the cart).
    stop,
};

/// Run first by Save and Verify of the cart: when an earlier save of its bill got no reply, the
/// bill is looked up in the shop's order history (PendingBill) and the sale ended if it is
/// there, so that the goods are not booked a second time. Only a bill that is not there lets
/// the press go on. Messages go to the snack bar of `context`'s window; the counter the
/// context lies on is closed when the sale ended.
QCoro::Task<PendingCheck> settlePendingBill(QWidget *context, BillingPageProvider &counter, int cartNo);

/// What the Verify step throws, in place of a reply, when settlePendingBill did not let it go
/// on: the cashier has been told, nothing was sent, and there is nothing to report.
class PendingBillSettled : public PosError
{
public:
    explicit PendingBillSettled(PendingCheck check)
        : PosError(QStringLiteral("The cart's earlier bill was settled first")), m_check(check)
    {}
    PendingCheck check() const { return m_check; }

private:
    PendingCheck m_check;
};
}
