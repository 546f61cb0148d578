#pragma once

// The two bodies of a sale: the checkout request built from the cart rows (Verify), and the
// checkout update that closes the bill (Save), with the last-bill preferences the A4 invoice
// reads afterwards.

#include "checkout/paymentmath.h"
#include "records/checkout.h"
#include "records/session.h"

#include <nlohmann/json_fwd.hpp>

#include <QDateTime>

#include <vector>

struct ProductTableData;
class Preferences;

namespace Checkout {

/// The cart that takes returns: every line of its checkout is a return.
inline constexpr int returnCart = 5;

/// The customer's open credit note that a bill of this cart settles along with its goods: the
/// first record of the reply's note ("CR" owed and paid now, "P" paid extra and used now), or
/// none. A return bill settles none: its refund is the goods brought back, and what the customer
/// owes or has paid extra stays open for a later sale (the bill shows it for information only).
const CheckoutWithregisterModel::Records *settledCreditNote(const CheckoutResponse &reply,
                                                            int cartNo);

/// The checkout request of a cart: one line per row in the cart's order, the total amount the
/// sum of selling price x quantity x count, the action "returned" for the return cart and
/// "purchased" otherwise, the shop and staff ids from the session record.
RegisterRequest::Info buildCheckoutRequest(const std::vector<ProductTableData> &rows, int cartNo,
                                           const QString &mobile, const LoginResponse &session,
                                           const QDateTime &now);

/// The bill's figures as the payment panel holds them at the save.
struct BillFigures
{
    /// The cart subtotal.
    double subtotal = 0;
    double instantDiscount = 0;
    double grandTotal = 0;
    QString roundOff = QStringLiteral("0");
    /// "" none, "CR" credit, "P" extras.
    QString creditAction;
    double creditValue = 0;
    /// The amounts the panel shows, in its order.
    std::vector<PaymentMath::PaymentField> payments;
};

/// The checkout-update map in its key order. The old credit keys ("pastCredit", "past_pending",
/// "past_credit", "past_orderId") come only with a credit note the bill settles. Throws
/// PosError when the reply lacks its userId or authId, or an amount does not read as a number:
/// nothing may be sent then.
nlohmann::ordered_json buildCheckoutUpdate(const CheckoutResponse &reply, const BillFigures &bill,
                                           const LoginResponse &session, int cartNo);

/// Writes the last-bill preferences after a successful save: the reply under the empty key,
/// "sub", "id", "total", "asdf" (the paid amount), "wer" and "werD".
void storeLastBill(Preferences &store, const CheckoutResponse &reply, const BillFigures &bill);
}
