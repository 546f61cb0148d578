#pragma once

#include "checkout/billsaver.h"
#include "checkout/keptbill.h"
#include "checkout/pendingbill.h"
#include "common/errors.h"
#include "shell/inputfilter.h"

#include <qcoro/qcorotask.h>

#include <functional>

class BillingPageProvider;
class QWidget;

namespace Checkout {

enum class PendingCheck {
    /// Nothing stands in the way: go on with the press (on a cart that may now be empty: its
    /// bill was found saved and its sale ended).
    goOn,
    /// The cart's bill was found saved: its sale ended as after its save (cart emptied,
    /// counter reset and closed, the cashier told the invoice). Nothing may be sent.
    saleEnded,
    /// Nothing may change: the cashier kept the bill whose outcome could not be read, or was
    /// told that a bill found saved left goods in the cart.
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

/// What the cashier pressed on a cart with a kept bill (the kept bill's rule, KeptBill::plan,
/// decides from it).
using PendingPress = KeptBill::Press;

/// The receipt of a found bill when the press itself asks for none (Verify, a change, logout):
/// the counter's printer, or `fallback` when none is set, printing only when the lost save was
/// "save and print". `fallback` must outlive the settling.
FoundBillReceipt lostSaveReceipt(ReceiptPrinterPort &fallback);

/// The cart of a bill whose save got no reply holds what was sent until the bill's outcome is
/// known: the first press that would change it runs this first (HeldNote), and the bill is
/// looked up in the shop's order history (PendingBill), so that its goods are neither booked a
/// second time nor taken for the next customer's.
///
/// Found saved, the bill ends as its own save would have, from what the counter kept of that
/// save (else from the history record): its receipt, the last-bill preferences, the A4 invoice
/// when it was asked for, and the cart emptied and reset. Found not saved, the bill ends: a
/// Save or Verify on the counter that still shows the bill as it was sent goes on and bills its
/// goods; before any other change the cashier is told, with the goods, customer and payment, and
/// bills them now (the change does not go on, and the bill goes back on the counter as it was
/// sent, for its Save) or takes them out of the cart (the change goes on in the emptied cart). A
/// Save or Verify on a counter that lost what was sent (started again, the cart reopened) is told
/// the same and stops either way. When the history cannot be read, or does not show the
/// bill yet while the back end may still book it, the cashier keeps it (nothing changes) or
/// knowingly drops it, told that its goods stay in the cart. A bill kept by an older version on
/// a cart that changed since leaves the cart as it is: the cashier is told in a dialog that
/// stays until closed.
///
/// `shown` is what the counter shows of the bill at a Save: when the bill found saved was booked
/// with other figures (total, discount, payment, credit), the cashier is told what was booked,
/// in a dialog that stays, so that the difference is settled with the customer.
QCoro::Task<PendingCheck> settlePendingBill(QWidget *context, BillingPageProvider &counter, int cartNo,
                                            FoundBillReceipt receipt = {},
                                            PendingPress press = PendingPress::save,
                                            std::optional<BillFigures> shown = std::nullopt);

/// What a change of a verified bill changes (Checkout::mayChangeBill).
enum class BillChange {
    /// The discount, the round-off, a payment amount or mode, a credit choice.
    figures,
    /// The customer: another number or name, a number skipped or taken back.
    customer,
};

/// Before every change of what the open cart's bill books other than its goods (which go through
/// BillingPageProvider::mayChangeCart): while the cart keeps a bill whose save got no answer, that
/// save may still be booked with the figures it was sent with, so the change is asked about as a
/// change of the goods is (settlePendingBill). True when the change may go on: no bill is kept,
/// or it was found not saved (on the counter that still shows it) or knowingly dropped. A bill
/// found saved ends its sale, and the change does not go on.
QCoro::Task<bool> mayChangeBill(QWidget *context, BillingPageProvider &counter, BillChange change);
/// Runs `apply` once mayChangeBill lets it and `context` still stands; at once when the open
/// cart keeps no bill.
void changeBill(QWidget *context, BillingPageProvider &counter, BillChange change, std::function<void()> apply);
/// Whether the open cart keeps a bill whose outcome is not known and that holds its figures and
/// customer: a typed change waits for mayChangeBill. They are free once a change of them was
/// knowingly dropped (PendingBill::Entry::figuresFree).
bool billIsHeld();
/// The word once a held bill may change: the keys typed while it was asked about were not taken.
inline const QString keysNotTaken =
    QStringLiteral("What was typed while the last save was looked up was not taken: please type it again.");
/// The filter of a field whose typing changes the bill (an amount, the customer's number or
/// name): while billIsHeld, the key is refused and the bill is asked about (mayChangeBill);
/// once it may change, the cashier is told to type again (keysNotTaken). The field keeps its
/// text, cursor and selection as they were before the key.
InputFilter heldBillFilter(BillingPageProvider &counter, BillChange change, QWidget *context);

/// settlePendingBill for a change of the cart (`press`: goods, or emptying): true when the change
/// may go on. The counter's hook (CounterExtensions::beforeCartChange).
QCoro::Task<bool> beforeCartChange(QWidget *context, BillingPageProvider &counter, int cartNo,
                                   PendingPress press);

/// Before a logout: the kept bills of every cart are looked up; those found saved end as their
/// save would (receipt when it was save and print). Those found not saved are told, with their
/// goods, customer and payment, as at the counter: the cashier takes them out (they go with
/// the cart the logout empties) or bills them now, which stops the logout (false) and opens
/// their cart from the cart chooser `context` belongs to, the bill on it as it was sent.
/// Otherwise true: what could not be learned stays kept and is listed by keptBills for the
/// cashier to decide.
QCoro::Task<bool> settleBillsBeforeLogout(QWidget *context);
/// The bills still kept, of every cart: what they hold and when they were sent.
struct CartBill
{
    int cartNo = 0;
    PendingBill::Entry bill;
};
std::vector<CartBill> keptBills();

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
