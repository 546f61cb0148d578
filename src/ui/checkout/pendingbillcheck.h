#pragma once

#include "checkout/billsaver.h"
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
    /// the saved bill's goods were taken out of a cart that holds more since).
    stop,
};

/// The receipt of a bill found saved.
struct FoundBillReceipt
{
    /// The printer and roll; nothing is printed without one.
    std::optional<BillSaver::PrintSetup> print;
    /// Printed only when the lost save was "save and print" (a Verify finds the bill), rather
    /// than because this press asks for it (a Save).
    bool asTheLostSaveAsked = false;
};

/// What the cashier pressed on a cart with a kept bill.
enum class PendingPress {
    /// Save or Verify: only a bill known not to be saved lets the press go on.
    billing,
    /// ✕: the sale is cancelled. A bill found saved ends as its save would, whatever the cart
    /// holds since; a bill whose outcome cannot be learned is dropped only when the cashier,
    /// told its goods and time, chooses so.
    cancel,
};

/// The receipt of a found bill when the press itself asks for none (Verify, ✕, logout): the
/// counter's printer, or `fallback` when none is set, printing only when the lost save was
/// "save and print". `fallback` must outlive the settling.
FoundBillReceipt lostSaveReceipt(ReceiptPrinterPort &fallback);

/// Run first by Save, Verify and ✕ of the cart: when an earlier save of its bill got no reply, the
/// bill is looked up in the shop's order history (PendingBill), so that the goods are not
/// booked a second time. Only a bill that is not there lets the press go on.
///
/// A bill found saved ends as its own save would have, from what the counter kept of that save
/// (else from the history record): its receipt, the last-bill preferences, and the A4 invoice
/// when Business Billing is ticked. When the cart holds what was sent, the cart is emptied and
/// the counter reset and closed (snack bar); when it changed since, the bill's goods leave the
/// cart, what was added stays, the counter is left unverified and a dialog that stays until
/// closed tells what happened.
///
/// Bills of a cart emptied after their lost save (PendingBill::detach) are looked up first and
/// never touch the cart: one found saved is told in a dialog of its own, and a billing press
/// then stops so that the cashier reads it before billing the new goods.
QCoro::Task<PendingCheck> settlePendingBill(QWidget *context, BillingPageProvider &counter, int cartNo,
                                            FoundBillReceipt receipt = {},
                                            PendingPress press = PendingPress::billing);

/// Before a logout: the kept bills of every cart are looked up; those found saved end as their
/// save would (receipt when it was save and print), those found not saved end with the cart
/// that logout empties. Answers true: what could not be learned stays kept and is listed by
/// keptBills for the cashier to decide.
QCoro::Task<bool> settleBillsBeforeLogout(QWidget *context);
/// The bills still kept, of every cart: what they hold and when they were sent.
struct KeptBill
{
    int cartNo = 0;
    PendingBill::Entry bill;
};
std::vector<KeptBill> keptBills();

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
