#pragma once

// The arithmetic of the payment panel: instant discount, round-off, the due amount while the
// cashier types, the amounts a bill is saved with, and the checks before a save. Money is a
// double rounded only through round2.

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace PaymentMath {

/// The instant discount a dialog text gives on the subtotal. A text without "%" after its
/// first character is an amount v, kept when 0 < v < subtotal; otherwise the number before the
/// first "%" is a percentage p of the subtotal, kept when 0 < p < 100. Anything out of bounds
/// gives 0 (no discount). Throws PosError when the text does not read as a number.
double instantDiscount(const QString &text, double subtotal);

/// The round-off of a grand total: d = grand total minus its nearest whole rupee (halves away
/// from zero), to two decimals. `roundOffText` is -d in number text (100.45 gives "-0.45",
/// 100.55 gives "0.45") and `roundedTotal` the whole-rupee grand total.
struct RoundOff
{
    QString roundOffText;
    double roundedTotal = 0;
};
RoundOff roundOff(double grandTotal);

/// An amount field's text as a number: "" and "-" are 0; no value when it does not read.
std::optional<double> amountValue(const QString &text);

/// The due amount after an amount field changed from `oldText` to `newText`: due minus the
/// change, rounded; no value (the due stays) when either text does not read as a number.
std::optional<double> dueAfterEdit(double due, const QString &oldText, const QString &newText);

/// One amount field the panel shows: its payment mode and text.
using PaymentField = std::pair<QString, QString>;

/// The amounts a bill is saved with: exactly the fields the panel shows, the selected mode's
/// main field first, then each visible split field in order. A mode shown twice keeps its
/// first field.
std::vector<PaymentField> shownPayments(const QString &selectedMode, const QString &mainText,
                                        const std::vector<PaymentField> &splitFields);

/// The sum of the amounts; no value when one of them does not read as a number.
std::optional<double> paidAmount(const std::vector<PaymentField> &payments);

/// What is still due: the grand total less the payments and less the credit or extras taken
/// (`creditValue`, counted only with an action), rounded; no value when a payment does not read
/// as a number. The payment card shows it and the save takes nothing but 0.
std::optional<double> dueAmount(double grandTotal, const std::vector<PaymentField> &payments,
                                const QString &creditAction, double creditValue);

/// What the save buttons check before anything is sent.
struct SaveCheck
{
    bool verified = false;
    double dueAmount = 0;
    double grandTotal = 0;
    /// "" none, "CR" credit, "P" extras.
    QString creditAction;
    /// Positive for "CR", negative for "P", 0 without an action.
    double creditValue = 0;
    std::vector<PaymentField> payments;
    /// The cart holds no goods: there is nothing to bill, whatever a reply once priced.
    bool noGoods = false;
};

/// The words for a "-" pressed in an amount field: a payment is never negative.
inline const QString negativeAmountText =
    QStringLiteral("A payment is never negative: \u201c-\u201d cannot be entered in an amount.");

/// The counter's words for a Verify or a Save of a cart that holds no goods.
inline const QString emptyCartText = QStringLiteral("Cart is empty: add the goods to bill first");

/// The snack-bar text refusing a save, or no value when the bill may be saved:
/// "Click on Verify Number" for an unverified bill; emptyCartText for a cart without goods; "Enter a valid amount for <mode>" when a
/// shown payment's text does not read as a finite number, or reads below zero (a payment is never
/// negative); "Due amount should be zero" while a
/// due remains, by the counter's figure or by `dueAmount` of the shown payments.
std::optional<QString> saveRefusal(const SaveCheck &check);
}
