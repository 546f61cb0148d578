/*
 * Turns one stored bill into the texts and sums of the order detail screen. Prices, quantities and
 * discounts must read as numbers or a PosError is thrown, while the balance fields fall back to 0.
 * The panel functions only read the order and build a fresh struct, so they share no changing
 * state and need no order of calls. Line amounts and GST sums are worked out again from the
 * record; the panel totals adjust the stored total.
 */
#include "orders/orderfigures.h"

#include "common/comman.h"
#include "common/moneyformat.h"
#include "common/errors.h"
#include "invoice/invoicefigures.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>

namespace {
const QString rupee = QStringLiteral(u"\u20B9 ");

QString num(double v) { return Comman::numberText(v); }

// Tells an unreadable value from a zero by an empty result, leaving callers to throw or to fall
// back. JSON null, booleans, arrays and objects read as empty.
std::optional<double> read(const Json::Value &value)
{
    const auto &json = value.json();
    if (json.is_number())
        return json.get<double>();
    if (json.is_string())
        return Comman::tryParseDouble(value.toText());
    return std::nullopt;
}

double readText(const QString &text, const char *what)
{
    const auto v = Comman::tryParseDouble(text);
    if (!v)
        throw PosError(QStringLiteral("Order: %1 is not a number").arg(QLatin1String(what)));
    return *v;
}
}

double OrderFigures::number(const Json::Value &value, const char *what)
{
    const auto v = read(value);
    if (!v)
        throw PosError(QStringLiteral("Order: %1 is not a number").arg(QLatin1String(what)));
    return *v;
}

double OrderFigures::numberOrZero(const Json::Value &value, const char *what)
{
    return value.isNull() ? 0.0 : number(value, what);
}

double OrderFigures::textOrZero(const QString &text)
{
    return Comman::tryParseDouble(text).value_or(0.0);
}

QString OrderFigures::invoiceNumber(const OrderHistoryModel::Order &order)
{
    // Blanks are trimmed before the comparison, so " 0 " also counts as no invoice.
    const QString invoice = order.invoice.isNull() ? QString() : order.invoice.toText().trimmed();
    return invoice == u"null" || invoice == u"0" ? QString() : invoice;
}

double OrderFigures::lineAmount(const OrderHistoryModel::Products &line)
{
    const double sp = number(line.selling_price, "selling_price");
    const double quantity = number(line.quantity, "quantity");
    // As the checkout priced the line: a measured line's price is for its pack weight.
    const bool measured = line.isMeasurable == QLatin1String("Y") && line.MeasureUnit != QLatin1String("NA");
    if (!measured)
        return sp * quantity;
    // A price of 50 for a pack weight of 500 and a quantity of 250 gives 50 / 500 * 250 = 25. The
    // fallback to 1 keeps a zero weight out of the division.
    const auto weight = line.weight ? Comman::tryParseDouble(*line.weight) : std::nullopt;
    const double pack = weight && *weight != 0 ? *weight : 1.0;
    return sp / pack * quantity;
}

QString OrderFigures::paymentCaption(const Json::Value &type, const Json::Value &paymentType)
{
    const QString t = type.toText();
    if (t == u"homedelivery") {
        return paymentType.toText() == u"cod" ? QStringLiteral("Cash On Delivery , Home Delivery")
                                              : QStringLiteral("Paid , Home Delivery");
    }
    if (t == u"kivora")
        return QStringLiteral("Paid : Quorel's Kivora");
    if (t == u"POS")
        return QStringLiteral(" Paid : At Counter");
    return QStringLiteral("Paid : Online");
}

OrderFigures::CustomerLines OrderFigures::customerLines(const std::optional<User> &user)
{
    CustomerLines lines;
    const User u = user.value_or(User{});
    lines.name = u.name.value_or(QStringLiteral("Unkown"));
    lines.address = u.address ? QString(*u.address).replace(QStringLiteral("//"), QStringLiteral(" "))
                              : QStringLiteral("NA");
    lines.mobile = u.mobile == RegisterRequest::skippedMobile ? QStringLiteral("Unknown")
                                                           : u.mobile.value_or(QStringLiteral("null"));
    return lines;
}

OrderFigures::PricePanel OrderFigures::pricePanel(const OrderHistoryModel::Order &order)
{
    PricePanel panel;
    const double clearedCredit = textOrZero(order.credit_clear);
    const double clearedPending = textOrZero(order.pending_clear);
    const double pendingUsed = read(order.pendingUsed).value_or(0.0);
    double totalPrice = order.total;
    // The balances are tried in this order: pending used, cleared pending, cleared credit, and
    // only the first one above 0 is shown. In each branch grandTotal is the stored total and
    // totalPrice is that total with the balance worked in: a total of 100 with 20 pending used
    // shows a total price of 120 and a grand total of 100.
    if (pendingUsed > 0) {
        panel.oldBalance = true;
        panel.oldBalanceValue = num(pendingUsed);
        totalPrice = order.total + pendingUsed;
        panel.grandTotal = rupee + Comman::formatDouble(std::fabs(order.total));
    } else if (clearedPending > 0) {
        panel.oldBalance = true;
        panel.icon = PricePanel::Icon::minus;
        panel.oldBalanceValue = rupee + num(clearedPending);
        totalPrice = order.total + clearedPending;
        panel.grandTotal = rupee + Comman::formatDouble(std::fabs(order.total));
    } else if (clearedCredit > 0) {
        panel.oldBalance = true;
        panel.icon = PricePanel::Icon::plus;
        panel.oldBalanceValue = rupee + num(clearedCredit);
        // Subtracted where the other two branches add: a total of 150 with 50 of cleared credit
        // shows a total price of 100 and a grand total of 150.
        totalPrice = order.total - clearedCredit;
        panel.grandTotal = rupee + Comman::formatDouble(order.total);
    }
    panel.total = rupee + Comman::formatDouble(number(order.price, "price"));
    // The number only decides whether the row shows; the text goes out as stored. The round-off is
    // tested for being other than 0, so a negative one shows too.
    if (readText(order.instantDiscount, "instantDiscount") > 0)
        panel.discount = QString(rupee + order.instantDiscount);
    if (readText(order.RoundoffAmount, "RoundoffAmount") != 0)
        panel.roundoff = QString(rupee + order.RoundoffAmount);
    const double exclusive = numberOrZero(order.gst_exclusive, "gst_exclusive");
    if (exclusive > 0)
        panel.taxExc = QString(rupee + Comman::formatDouble(exclusive));
    // A sum worked out here: to the paisa, never with a binary tail.
    panel.totalPrice = rupee + MoneyFormat::amountText(totalPrice);
    return panel;
}

std::vector<OrderFigures::GstRow> OrderFigures::gstPanel(const OrderHistoryModel::Order &order)
{
    std::vector<GstRow> rows;
    // The negated comparison also sends a NaN total to the empty result.
    if (!order.gst || !order.gst->inclusive || !(order.gst->inclusive->totalAmountWithInclusiveGst > 0))
        return rows;
    const std::vector<RateTotals> sums = InvoiceFigureRules::sumByRate(order.gst->inclusive->gstInPercentages);
    // Both halves of the tax carry half the rate, so 18 gives 9 in each. A value text of
    // 12345.678912 is cut to 12345.67891; the padding blanks are trimmed before it is read back.
    const auto rowOf = [](double rate, double value, double tax) {
        // The item value is cut to eleven characters of its text, not rounded.
        const QString cut = QString(num(value) + QString(13, QLatin1Char(' '))).left(11);
        const double shown = Comman::tryParseDouble(cut.trimmed()).value_or(0.0);
        const QString half = QStringLiteral(" ") + num(rate / 2) + QStringLiteral(" %");
        return GstRow{rate, QStringLiteral(" ") + num(shown), half, half, QStringLiteral(" ") + num(tax)};
    };
    // The outer loop sets the row order, whatever order the sums come in. Whole rates are exact in
    // a double, so they can be compared with ==.
    for (const double fixed : {0.0, 5.0, 12.0, 18.0, 28.0}) {
        for (const RateTotals &sum : sums) {
            if (sum.rate == fixed)
                rows.push_back(rowOf(sum.rate, sum.taxable, sum.tax));
        }
    }
    for (const RateTotals &sum : sums) {
        if (sum.rate != 0 && sum.rate != 5 && sum.rate != 12 && sum.rate != 18 && sum.rate != 28) {
            rows.push_back(rowOf(sum.rate, sum.taxable, sum.tax));
            // Stops at the first rate outside the fixed five, in the order of the sums.
            break;
        }
    }
    return rows;
}

OrderFigures::PaymentModePanel OrderFigures::paymentModePanel(const OrderHistoryModel::Order &order)
{
    PaymentModePanel panel;
    const double credit = textOrZero(order.credit);
    const double pending = textOrZero(order.pending);
    panel.paidTotal = order.total;
    // Credit wins when both are above 0. With a total of 500, a credit of 120 leaves 380 paid,
    // while a pending of 50 makes it 550; with neither, label stays unset and paidTotal is the
    // order total.
    if (credit > 0) {
        panel.label = QStringLiteral("Remaining ");
        panel.paidTotal = order.total - credit;
        panel.difference = rupee + Comman::formatDouble(credit);
    } else if (pending > 0) {
        panel.label = QStringLiteral("Extra Paid ");
        panel.paidTotal = order.total + pending;
        panel.difference = rupee + Comman::formatDouble(pending);
    }
    panel.paidText = rupee + MoneyFormat::amountText(panel.paidTotal);
    return panel;
}
