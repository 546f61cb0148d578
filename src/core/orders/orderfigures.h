#pragma once

#include "records/orders.h"

#include <QString>

#include <optional>
#include <vector>

/// What the order detail screen and its panels work out of one past bill. Every figure
/// comes from the bill's record alone, so the screen shows the same in both data modes.
namespace OrderFigures {

/// A value of the record as a number: a number, or a text holding one. Throws PosError
/// naming `what` when it is absent or does not read.
double number(const Json::Value &value, const char *what);
/// As number(), but an absent value is 0.
double numberOrZero(const Json::Value &value, const char *what);
/// A text of the record read as a number; 0 when it does not read.
double textOrZero(const QString &text);

/// The bill's invoice number; empty for an order never saved (no number, "null", or the
/// update's "0").
QString invoiceNumber(const OrderHistoryModel::Order &order);

/// The amount of one line as the checkout priced it: selling price ÷ pack weight × quantity
/// for a measured line (flag "Y" and a unit other than "NA"; a weight of 0 or unreadable
/// counts as 1), selling price × quantity otherwise. Throws PosError when the price or the quantity does not read.
double lineAmount(const OrderHistoryModel::Products &line);

/// The caption of the payment line from the order's type and payment type.
QString paymentCaption(const Json::Value &type, const Json::Value &paymentType);

/// The customer row: name ("Unkown" when absent), address ("//" as a blank, "NA" when
/// absent) and mobile ("Unknown" for a skipped number, "null" when absent).
struct CustomerLines
{
    QString name, address, mobile;
};
CustomerLines customerLines(const std::optional<User> &user);

/// The price panel "Price detail"; each optional row is shown only when set.
struct PricePanel
{
    enum class Icon { none, minus, plus };
    QString total;                    ///< "₹ " and the price with two decimals
    std::optional<QString> discount;  ///< "₹ " and the instant discount as stored
    std::optional<QString> roundoff;  ///< "₹ " and the round-off as stored
    std::optional<QString> taxExc;    ///< "₹ " and the exclusive GST with two decimals
    QString totalPrice;               ///< "₹ " and the total price
    bool oldBalance = false;          ///< the old-balance row and the grand total show
    Icon icon = Icon::none;
    QString oldBalanceValue;
    QString grandTotal;
};
/// Throws PosError when the price, the instant discount or the round-off does not read.
PricePanel pricePanel(const OrderHistoryModel::Order &order);

/// One row of the GST panel: the four centred texts.
struct GstRow
{
    double rate = 0;
    QString itemValue, cgst, sgst, tax;
};
/// The rows at 0, 5, 12, 18 and 28 % and at most one other rate, in that order, summed as the
/// A4 invoice sums them (a return's rates read as rates); empty when the bill's tax-inclusive
/// total is not above 0 (or the bill has no GST split).
std::vector<GstRow> gstPanel(const OrderHistoryModel::Order &order);

/// The payment-mode panel "PAYMENT MODE".
struct PaymentModePanel
{
    double paidTotal = 0;
    QString paidText;               ///< "₹ " and the paid total
    std::optional<QString> label;   ///< "Remaining " or "Extra Paid " when the second row shows
    QString difference;             ///< "₹ " and the difference with two decimals
};
PaymentModePanel paymentModePanel(const OrderHistoryModel::Order &order);
}
