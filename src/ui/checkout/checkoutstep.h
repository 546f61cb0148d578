#pragma once

#include "backend/apiclient.h"
#include "records/checkout.h"

#include <qcoro/qcorotask.h>

#include <QString>

class BillingPageProvider;
class QWidget;

/// The counter's words for a Verify that did not verify the bill.
namespace VerifyText {
inline const QString noReply =
    QString::fromUtf16(ErrorText::answerLost) + QStringLiteral(". The bill was not verified: please verify again.");
inline const QString cartChanged = QStringLiteral(
    "The cart changed while it was being verified. Please verify again.");
/// A line sold by weight whose product has the weight 0: its price per weight is unknown. The
/// line keeps the weight it was added with, so only a line added after the fix has the new one.
inline const QString noWeight = QStringLiteral(
    "%1 is sold by weight but its weight is 0: set its weight in Product Info, then delete its line, "
    "add it again and verify again.");
}

namespace Checkout {

/// The Verify step of the open cart (BillingPosScreen::cartNo): puts the counter's busy
/// overlay up, builds the checkout request from the cart's rows under `mobile` with the
/// session the counter loaded, keeps its lines in BillingPosScreen::productForCheckoutt, and
/// prices it in the data mode. On the reply the counter is verified with the reply's grand
/// total and the overlay goes away. Any failure takes the overlay away, leaves the counter
/// unverified (also when an earlier step had verified it) and throws PosError("Checkout Error").
/// A reply is used only for the cart it priced: when the open cart or its lines changed while
/// the step waited, the reply is dropped the same way and the cashier is asked to verify again
/// (VerifyText::cartChanged, in the snack bar); when the back end's answer was lost
/// (OutcomeUnknown), the cashier is told in a dialog over `context` (VerifyText::noReply). A cart
/// without goods is no bill: nothing is priced and the snack bar says so
/// (PaymentMath::emptyCartText). When an
/// earlier save of the cart's bill got no reply, that bill is looked up first
/// (settlePendingBill); if the step may not go on it throws PendingBillSettled and sends nothing.
/// A counter that shows, verified, a bill already sent from the cart with the goods it holds
/// and for the same customer keeps that order: nothing is sent, and its Save sends the order
/// again (the cashier is told, PendingBillText::verifiedAsSent), unless `anew`: the figures of
/// that order no longer hold (the customer's old credit moved since), and the goods are priced
/// afresh as a new order, once the earlier bill was looked up.
QCoro::Task<CheckoutResponse> hitServerForCheckout(QWidget *context, QString mobile,
                                                   BillingPageProvider &counter, bool anew = false);

/// Tells the cashier that the answer to a Save was lost and where to look before
/// saving again (BillSaveText::outcomeUnknown), in a dialog that stays until "OK".
void showNoReplyInTime(QWidget *context);
}
