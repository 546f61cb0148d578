#pragma once

#include <QString>

#include <optional>
#include <vector>

struct CheckoutResponse;
struct Product;
namespace CheckoutWithregisterModel { struct GstInPercentages; }
namespace OrderHistoryModel { struct History; struct Products; }

/// Value without GST and GST of one rate of a bill's GST-inclusive rows.
struct RateTotals
{
    double rate = 0;
    double taxable = 0;
    double tax = 0;
    bool operator==(const RateTotals &) const = default;
};

/// The figures of one A4 tax invoice, as the invoice view shows them.
struct InvoiceFigures
{
    QString contactNo;
    double subTotal = 0;
    double netValue = 0;
    double discount = 0;
    double creditAmount = 0;
    /// The first credit note's flag: "CR" old balance, "P" extra paid, "n" none.
    QString creditFlag = QStringLiteral("n");
    QString buyerName;
    QString buyerAddress;
    QString buyerPhone;
    QString buyerGstNo;
    QString invoiceNo;
    /// The bill's order id, which finds it in the order history.
    QString orderId;
    QString invoiceDate;
    double taxExclusive = 0;
    QString paidAmount = QStringLiteral("0");
    /// "Remaining : Rs …", "Extra : Rs …", or "0" for no line.
    QString balanceText = QStringLiteral("0");
    /// The inclusive rows summed by rate, in the order the rates first occur.
    std::vector<RateTotals> rates;
    /// Whether the bill had GST-inclusive rows (the rate table is shown).
    bool inclusiveRows = false;
    /// A return bill: the invoice is headed as a sales return and its figures are the refund
    /// alone, whatever the customer owed or had paid extra before.
    bool isReturn = false;

    bool operator==(const InvoiceFigures &) const = default;

    /// The value without GST at a rate; 0 when the bill has no row at it.
    double taxableAt(double rate) const;
    /// The GST at a rate; 0 when the bill has no row at it.
    double taxAt(double rate) const;
    /// The first rate that is none of 0, 5, 12, 18 and 28; 911 (no rate) when there is none.
    double otherRate() const;
};

/// One row of the invoice's item table, every cell as shown.
struct InvoiceItemRow
{
    QString srNo, item, hsn, price, qty, unit, gst, taxable, rate, total;
    bool operator==(const InvoiceItemRow &) const = default;
};

namespace InvoiceFigureRules {
/// The text that heads the invoice of a return bill.
inline const QString returnTitle = QStringLiteral("Sales Return");

/// A bill's GST rows summed by rate, in the order the rates first occur. A rate is named as
/// itself: the shop file keeps a returned line's rate negative, its tax going back.
std::vector<RateTotals> sumByRate(
    const std::optional<std::vector<CheckoutWithregisterModel::GstInPercentages>> &rows);

/// The figures of a checkout reply and the last-bill values the save stored. `sub`, `total`
/// and `instantDiscount` are the texts of "sub", "total" and "id"; `paid`, `balance` and
/// `balanceFlag` those of "asdf", "wer" and "werD" (empty when absent). Throws PosError when a
/// number does not parse or the reply lacks its GST detail or a credit note's records.
/// A return settles no credit note (Checkout::settledCreditNote): its invoice shows no old
/// balance or extra and its net value is the refund. A bill's invoice number is given at the
/// save and is not in the reply (its order id is), so it is left empty for the caller to fill
/// in from the order history.
InvoiceFigures fromBill(const CheckoutResponse &reply, const QString &contactNo, const QString &sub,
                        const QString &total, const QString &instantDiscount, const QString &paid,
                        const QString &balance, const QString &balanceFlag, bool isReturn = false);

/// The figures of the last saved bill from the last-bill preferences (the reply under the
/// empty key, "contactone", "sub", "total", "id", "asdf", "wer", "werD"). Starts from empty
/// figures, so nothing of an earlier bill can remain; throws PosError naming what is missing.
InvoiceFigures lastBill(bool isReturn = false);

/// Whether the checkout lines are those of a return bill (the return cart marks every line).
bool isReturnBill(const std::vector<Product> &lines);

/// Whether a past bill is a return: its state "returned" or its lines marked as returns.
bool isReturnBill(const OrderHistoryModel::History &bill);

/// The row of the item at `index` (from 0): total = selling price × quantity ÷ weight, as the
/// cart computes a line, with a weight below 1 (or no number) taken as 1; the taxable value
/// takes the GST out of the selling price and is rounded to two decimals. An unreadable
/// selling price leaves both amounts empty.
InvoiceItemRow itemRow(const Product &item, int index);

/// The figures of a past bill from its record alone. `paid` is the paid total the order
/// detail worked out (its plain number text); `contactone` the shop's stored contact, used
/// when the record carries no shop mobile. The invoice number is the bill's invoice number,
/// its order id when it has none. A return shows its refund alone, as the counter's does.
/// Throws PosError when the price, a discount, a cleared or open credit amount or the
/// tax-exclusive amount does not read; a bill without a GST split simply has no rate rows.
InvoiceFigures fromPastOrder(const OrderHistoryModel::History &bill, const QString &paid,
                             const QString &contactone);

/// A past bill's item row (seven columns: SR No., Item, Price, QTY, Unit, Rate, Total; the
/// other cells stay empty): the total is the line's amount as the counter computed it.
/// Absent values show as "null". Throws PosError when the line's amount does not read.
InvoiceItemRow pastOrderRow(const OrderHistoryModel::Products &line, int index);
}
