#pragma once

#include "checkout/billsaver.h"
#include "checkout/paymentmath.h"

#include <vector>

class BillingPageProvider;

/// The bridge between the counter's state and the save: the bill as the payment panel shows it,
/// and the counter's reset after a saved bill.
namespace CounterBill {

/// The bill of the open cart from the counter state: its figures, reply, session and the
/// payment fields the panel shows (`shownPayments`), with the cart's rows for the receipt.
BillSaver::Bill fromCounter(const BillingPageProvider &counter, int cartNo,
                            std::vector<PaymentMath::PaymentField> shownPayments,
                            std::vector<ProductTableData> rows);

/// After a sale ends (saved, found saved, or its goods taken out): back to the start values for
/// the next bill (unverified, no customer, mode "Cash", round-off "0", due and grand total 0),
/// the cart's customer mobile and the shared fields emptied (clearSharedFields), and no earlier
/// save of the cart left pending.
void resetAfterSave(BillingPageProvider &counter, int cartNo);
/// Empties the fields every counter shares, so that the next sale (or the next cashier) starts
/// with none of the last one's: the customer's mobile and name, and every payment amount (the
/// main field, the split fields of every mode, the fifth and later included). Every way a sale
/// ends comes here: saved (resetAfterSave, PaymentCard's own after a save), found saved
/// (resetAfterSave), ✕ (CustomerCard::cancelBill), logout (BillingPageProvider::reset), a cart
/// opened on the counter (BillingPosScreen) and the cart's last line deleted
/// (BillingPageProvider::deleteSingleProduct). A save books no amount a road left all the same
/// (BillAmounts).
void clearSharedFields();
}
