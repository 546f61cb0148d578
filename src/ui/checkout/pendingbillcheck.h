#pragma once

#include "checkout/pendingbill.h"
#include "common/errors.h"

#include <qcoro/qcorotask.h>

#include <functional>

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

/// What a Save does for a bill found saved before the cart is emptied and the counter reset,
/// the steps its own save would have taken (the receipt, the last-bill preferences); answers a
/// text to add to what the cashier is told (empty when all went well).
using EndSale = std::function<QCoro::Task<QString>(const PendingBill::Lookup &found)>;

/// Run first by Save and Verify of the cart: when an earlier save of its bill got no reply, the
/// bill is looked up in the shop's order history (PendingBill) and the sale ended if it is
/// there, so that the goods are not booked a second time. Only a bill that is not there lets
/// the press go on. Messages go to the snack bar of `context`'s window; the counter the
/// context lies on is closed when the sale ended, after `endSale` when one is given.
QCoro::Task<PendingCheck> settlePendingBill(QWidget *context, BillingPageProvider &counter, int cartNo,
                                            EndSale endSale = {});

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
