#pragma once

#include <qcoro/qcorotask.h>

class BillingPageProvider;
class QWidget;

namespace Checkout {

/// Before a Save sends anything: the old credit the verified bill settles (or none) must still
/// be the customer's open credit (CreditRecheck::standing), for another till or cart may have
/// collected it since. Answers true when the save may go on. Otherwise nothing is sent and the
/// snack bar over `context` says why: the bill was verified again, with its credit choice
/// dropped, so that the counter shows the new figures (CreditRecheckText::changed; when that
/// Verify fails the counter is left unverified, CreditRecheckText::notVerified), or the credit
/// could not be read (CreditRecheckText::unreadable). Runs under the counter's busy overlay.
QCoro::Task<bool> creditStillAsVerified(QWidget *context, BillingPageProvider &counter, int cartNo);
}
