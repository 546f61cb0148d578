#pragma once

#include "checkout/paymentmath.h"

#include <qcoro/qcorotask.h>

#include <QString>

#include <functional>
#include <vector>

class BillingPageProvider;
class QWidget;

namespace Checkout {

/// What the cashier set on the payment card at the press: the amount fields as shown, and the
/// credit choice.
struct CashierPayment
{
    std::vector<PaymentMath::PaymentField> typed;
    QString creditAction;
    double creditValue = 0;
    /// Puts amounts back into the card's fields as they are (PaymentCard::showPayments); the
    /// card refills them when empty.
    std::function<void(const std::vector<PaymentMath::PaymentField> &)> show;
};
/// The payment the counter shows, with the card's own way to put amounts back.
CashierPayment cashierPayment(const BillingPageProvider &counter, std::vector<PaymentMath::PaymentField> typed,
                              std::function<void(const std::vector<PaymentMath::PaymentField> &)> show);

/// Before a Save sends anything: the old credit the verified bill settles (or none) must still
/// be the customer's open credit (CreditRecheck::standing), for another till or cart may have
/// collected it since. Answers true when the save may go on. Otherwise nothing is sent: the
/// bill was verified again, its credit choice dropped and the cashier's amounts kept
/// (CreditRecheck::paymentAnew), and the cashier told the new figures (CreditRecheckText::changedTo,
/// in a dialog that stays when money goes back or is still to collect; when that Verify fails the
/// counter is left unverified, CreditRecheckText::notVerified), or the credit could not be read
/// (CreditRecheckText::unreadable). Runs under the counter's busy overlay.
QCoro::Task<bool> creditStillAsVerified(QWidget *context, BillingPageProvider &counter, int cartNo,
                                        CashierPayment paid);
/// After a Save of a verified bill was refused: the bill is verified anew, as above, only when its
/// old credit is known to have moved (CreditRecheck::afterRefusal); otherwise it stays as the
/// cashier made it. Answers whether it was verified anew (false: the refusal's reason is the
/// caller's to tell).
QCoro::Task<bool> creditVerifiedAnewAfterRefusal(QWidget *context, BillingPageProvider &counter, int cartNo,
                                                 CashierPayment paid);
}
