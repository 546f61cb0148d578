#pragma once

#include <qcoro/qcorotask.h>

#include <optional>

class BillingPageProvider;
class QWidget;

namespace Checkout {

/// Before a Save sends anything: the old credit the verified bill settles (or none) must still
/// be the customer's open credit (CreditRecheck::standing), for another till or cart may have
/// collected it since. Answers true when the save may go on. Otherwise nothing is sent and the
/// snack bar over `context` says why: the bill was verified again, with its credit choice
/// dropped, so that the counter shows the new figures (CreditRecheckText::changedTo, with what to
/// give back of `taken`, the amounts the payment card held, in a dialog that stays; when that
/// Verify fails the counter is left unverified, CreditRecheckText::notVerified), or the credit
/// could not be read (CreditRecheckText::unreadable). Runs under the counter's busy overlay.
QCoro::Task<bool> creditStillAsVerified(QWidget *context, BillingPageProvider &counter, int cartNo,
                                        std::optional<double> taken = std::nullopt);
/// After the back end refused the Save of a verified bill that settles an old credit: another till
/// may have collected that credit between the check above and the save, and the counter would go
/// on showing a total with it. The bill is verified anew, and the cashier told as above. Answers
/// whether it was (false: the bill settles no old credit, nothing was done).
QCoro::Task<bool> creditVerifiedAnewAfterRefusal(QWidget *context, BillingPageProvider &counter, int cartNo,
                                                 std::optional<double> taken);
}
