/*
 * Builds the figures and item rows of an invoice from two sources: the bill last checked out,
 * whose reply and amounts lie in the preferences, and a past order from the history. lastBill
 * reads the preferences and hands them to fromBill, which works out the net value step by step;
 * fromPastOrder takes the stored total as it is. Both sum the inclusive GST rows by rate through
 * sumByRate, and taxableAt, taxAt and otherRate read that list afterwards. An amount that must be
 * a number and is not stops the build with a PosError instead of counting as zero.
 */
#include "invoice/invoicefigures.h"

#include "common/comman.h"
#include "common/errors.h"
#include "common/money.h"
#include "common/moneyformat.h"
#include "common/preferences.h"
#include "orders/orderfigures.h"
#include "records/checkout.h"
#include "records/orders.h"

#include <algorithm>
#include <cmath>

namespace {
// otherRate treats a rate outside this list as the odd one of the bill, so a rate added here stops
// being reported by it.
const double fixedRates[] = {0, 5, 12, 18, 28};
// The answer of otherRate when every rate of the bill is in fixedRates. Passed on to taxableAt or
// taxAt it matches no entry and gives 0, as long as no row carries this very rate.
constexpr double noOtherRate = 911;

double number(const QString &text, const char *what)
{
    const auto value = Comman::tryParseDouble(text);
    if (!value)
        throw PosError(QStringLiteral("The last bill's %1 is not a number: \"%2\"")
                           .arg(QLatin1String(what), text));
    return *value;
}

// An absent value and the literal text "null" both become an empty string, so the word is not
// shown as a buyer's name or address.
QString unlessNull(const std::optional<QString> &text)
{
    return !text || *text == u"null" ? QString() : *text;
}

// Compares doubles exactly, which suits rates taken over unchanged from the rows; a computed rate
// might miss. The pointer aims into `rates` and is good only while that vector is unchanged.
const RateTotals *find(const std::vector<RateTotals> &rates, double rate)
{
    const auto it = std::find_if(rates.begin(), rates.end(),
                                 [rate](const RateTotals &r) { return r.rate == rate; });
    return it == rates.end() ? nullptr : &*it;
}
}

double InvoiceFigures::taxableAt(double rate) const
{
    const RateTotals *r = find(rates, rate);
    return r ? r->taxable : 0;
}

double InvoiceFigures::taxAt(double rate) const
{
    const RateTotals *r = find(rates, rate);
    return r ? r->tax : 0;
}

// Gives only the first rate outside fixedRates, in the order the rows came: with 5, 3 and 7 it
// answers 3, and 7 is not reported.
double InvoiceFigures::otherRate() const
{
    for (const RateTotals &r : rates) {
        if (std::find(std::begin(fixedRates), std::end(fixedRates), r.rate) == std::end(fixedRates))
            return r.rate;
    }
    return noOtherRate;
}

std::vector<RateTotals> InvoiceFigureRules::sumByRate(
    const std::optional<std::vector<CheckoutWithregisterModel::GstInPercentages>> &rows)
{
    std::vector<RateTotals> rates;
    for (const auto &row : rows.value_or(std::vector<CheckoutWithregisterModel::GstInPercentages>{})) {
        // The shop file keeps a returned line's rate negative (its tax goes back).
        const double rate = std::fabs(row.gst_percentage);
        // The sign is gone by now, so sold and returned lines of one rate share an entry, while
        // the amounts keep their own signs. Rows of 5 with 100 and 5, and of -5 with -40 and -2,
        // end as rate 5 with taxable 60 and tax 3.
        auto it = std::find_if(rates.begin(), rates.end(), [rate](const RateTotals &r) { return r.rate == rate; });
        if (it == rates.end()) {
            rates.push_back({rate, row.total_amount_without_gst, row.gst_amount});
        } else {
            it->taxable += row.total_amount_without_gst;
            it->tax += row.gst_amount;
        }
    }
    return rates;
}

// Net value is the total less both discounts, plus or minus the credit note, plus the exclusive
// GST. A total of 500 with discounts of 20 and 10, a CR note of 50 and exclusive GST of 18 gives
// 500 - 30 + 50 + 18 = 538. The subtotal is only shown and takes no part in this.
InvoiceFigures InvoiceFigureRules::fromBill(const CheckoutResponse &reply, const QString &contactNo,
                                            const QString &sub, const QString &total,
                                            const QString &instantDiscount, const QString &paid,
                                            const QString &balance, const QString &balanceFlag,
                                            bool isReturn)
{
    InvoiceFigures f;
    f.isReturn = isReturn;
    f.contactNo = contactNo;
    f.subTotal = number(sub, "subtotal");
    double net = number(total, "total");

    const double instant = number(instantDiscount, "instant discount");
    if (reply.discount > 0 || instant > 0) {
        f.discount = reply.discount + instant;
        net -= f.discount;
    }

    // A return skips the note altogether, so its flag and amount stay unset and the net value is
    // not moved by it. On a sale, a note that is there but has no records is an error; of several
    // records only the first counts.
    if (reply.creditNote && !isReturn) {
        if (!reply.creditNote->records || reply.creditNote->records->empty())
            throw PosError(QStringLiteral("The last bill's credit note has no records."));
        const auto &note = reply.creditNote->records->front();
        f.creditFlag = note.creditFlag.value_or(QString());
        f.creditAmount = note.creditAmount;
        // CR raises what is to be paid and P lowers it. With another flag the net value stays,
        // though the note's amount is still kept in the figures.
        if (f.creditFlag == u"CR")
            net += f.creditAmount;
        else if (f.creditFlag == u"P")
            net -= f.creditAmount;
    }

    if (!reply.gst_detail)
        throw PosError(QStringLiteral("The last bill has no GST detail."));
    const auto &inclusive = reply.gst_detail->inclusive;
    // Without a positive inclusive total the rates stay empty, and taxableAt and taxAt then answer
    // 0 for every rate.
    if (inclusive && inclusive->totalAmountWithInclusiveGst > 0) {
        f.inclusiveRows = true;
        f.rates = sumByRate(inclusive->gstInPercentages);
    }

    net += reply.gst_exclusive;
    f.netValue = net;
    f.taxExclusive = reply.gst_exclusive;

    f.buyerName = unlessNull(reply.customer_name);
    f.buyerAddress = unlessNull(reply.customer_address);
    f.buyerGstNo = unlessNull(reply.gstno);
    const QString mobile = reply.mobile.value_or(QString());
    // The mobile stored for a customer who gave none must not be printed as a phone number.
    f.buyerPhone = mobile == RegisterRequest::skippedMobile ? QString() : mobile;
    f.orderId = reply.orderId.value_or(QString());
    // Keeps what stands before the first space: "2024-05-01 10:30" becomes "2024-05-01", and a
    // text without a space stays whole.
    f.invoiceDate = reply.date.value_or(QString()).section(u' ', 0, 0);

    f.paidAmount = paid;
    if (!balance.isEmpty()) {
        if (balanceFlag == u"CR")
            f.balanceText = QStringLiteral("Remaining : Rs ") + balance;
        else if (balanceFlag == u"P")
            f.balanceText = QStringLiteral("Extra : Rs ") + balance;
    }
    return f;
}

InvoiceFigures InvoiceFigureRules::lastBill(bool isReturn)
{
    const Preferences &prefs = Preferences::instance();
    // Only a key that is absent throws; a stored empty text passes here and is left to the later
    // parsing.
    auto required = [&prefs](const QString &key, const char *what) {
        const auto value = prefs.getString(key);
        if (!value)
            throw PosError(QStringLiteral("The last bill has no %1.").arg(QLatin1String(what)));
        return *value;
    };
    const QString replyText = required(QString(), "checkout reply");
    CheckoutResponse reply;
    // A parse failure is thrown again as a PosError that says which text was unreadable, with the
    // original reason kept at its end.
    try {
        reply = Json::fromText<CheckoutResponse>(replyText.toUtf8());
    } catch (const std::exception &e) {
        throw PosError(QStringLiteral("The last bill's checkout reply cannot be read: ")
                       + exceptionText(e));
    }
    const QString contact = required(QStringLiteral("contactone"), "contact number");
    // The key names don't tell their content: `id` holds the instant discount, `asdf` the paid
    // amount, `wer` the balance and `werD` its flag. The last three may be missing and then count
    // as empty, while the others are required.
    return fromBill(reply, contact, required(QStringLiteral("sub"), "subtotal"),
                    required(QStringLiteral("total"), "total"),
                    required(QStringLiteral("id"), "instant discount"),
                    prefs.getString(QStringLiteral("asdf"), QString()),
                    prefs.getString(QStringLiteral("wer"), QString()),
                    prefs.getString(QStringLiteral("werD"), QString()), isReturn);
}

// One returned line is enough to make the whole bill a return; a bill without lines is none.
bool InvoiceFigureRules::isReturnBill(const std::vector<Product> &lines)
{
    return std::any_of(lines.begin(), lines.end(),
                       [](const Product &line) { return line.isReturn == u"Y"; });
}

bool InvoiceFigureRules::isReturnBill(const OrderHistoryModel::History &bill)
{
    // The order's status decides first. Without an order, or with a status other than "returned",
    // the lines are still looked at.
    const Json::Value state = bill.order ? bill.order->statusToken : Json::Value();
    if (!state.isNull() && state.toText() == u"returned")
        return true;
    const auto &lines = bill.products;
    return lines && std::any_of(lines->begin(), lines->end(), [](const OrderHistoryModel::Products &line) {
               return line.isReturn == u"Y";
           });
}

InvoiceItemRow InvoiceFigureRules::itemRow(const Product &item, int index)
{
    InvoiceItemRow row;
    row.srNo = QString::number(index + 1);
    row.item = item.productName.value_or(QString());
    row.hsn = item.hsn.value_or(QString());
    row.price = item.price.value_or(QString());
    const double quantity = item.quantity.value_or(0);
    row.qty = MoneyFormat::quantityText(quantity);
    row.unit = item.MeasureUnit.value_or(QString());
    row.gst = Comman::numberText(item.gst_percentage);
    row.rate = item.selling_price.value_or(QString());

    // The weight is a divisor below, so a missing, unreadable or smaller than 1 value becomes 1.
    double weight = Comman::tryParseDouble(item.weight.value_or(QString())).value_or(1);
    if (weight < 1)
        weight = 1;
    const auto sellingPrice = Comman::tryParseDouble(item.selling_price.value_or(QString()));
    // Without a readable selling price the row goes out with its total and taxable amount unset.
    if (!sellingPrice)
        return row;
    // The selling price covers `weight` units: 100 for a weight of 2, at quantity 3, comes to 150.
    const double total = *sellingPrice * quantity / weight;
    // The selling price includes the GST, which is taken out here: 118 at 18 % is 118 × 100 / 118
    // = 100, so two pieces are taxable at 200. At a rate of 0 the whole total is taxable.
    const double taxable = item.gst_percentage > 0
        ? round2(*sellingPrice * 100 / (item.gst_percentage + 100) * quantity / weight)
        : total;
    // A price times a quantity leaves binary tails (33.3 × 3 is 99.89999999999999).
    row.total = MoneyFormat::amountText(total);
    row.taxable = MoneyFormat::amountText(taxable);
    return row;
}

namespace {
double pastNumber(const QString &text, const char *what)
{
    const auto value = Comman::tryParseDouble(text);
    if (!value)
        throw PosError(QStringLiteral("The bill's %1 is not a number: \"%2\"")
                           .arg(QLatin1String(what), text));
    return *value;
}

// The match is exact, case included: "NA" is hidden, "na" is shown.
QString shownUnless(const std::optional<QString> &text, std::initializer_list<const char *> hidden)
{
    if (!text)
        return QString();
    for (const char *h : hidden) {
        if (*text == QLatin1String(h))
            return QString();
    }
    return *text;
}
}

InvoiceFigures InvoiceFigureRules::fromPastOrder(const OrderHistoryModel::History &bill,
                                                 const QString &paid, const QString &contactone)
{
    const OrderHistoryModel::Order order = bill.order.value_or(OrderHistoryModel::Order{});
    InvoiceFigures f;
    const std::optional<QString> shopMobile = bill.shop_info ? bill.shop_info->mobile : std::nullopt;
    f.contactNo = shopMobile && !shopMobile->isEmpty() ? *shopMobile : contactone;
    f.subTotal = OrderFigures::number(order.price, "price");
    // Taken as stored. The discount, credit and exclusive GST set below are for showing and must
    // not be applied to it again.
    f.netValue = order.total;

    // An unreadable discount counts as 0, but an unreadable instant discount throws.
    const double discount = Comman::tryParseDouble(order.discount).value_or(0.0);
    const double instant = pastNumber(order.instantDiscount, "instant discount");
    f.discount = discount > 0 || instant > 0 ? discount + instant : discount;

    f.isReturn = isReturnBill(bill);
    if (f.isReturn) {
        // The refund alone: a return settles nothing the customer owed or had paid extra.
    } else if (order.credit_clear != u"null" && order.credit_clear != u"0") {
        f.creditFlag = QStringLiteral("CR");
        f.creditAmount = pastNumber(order.credit_clear, "cleared credit");
    } else if (order.pending_clear != u"null" && order.pending_clear != u"0") {
        f.creditFlag = QStringLiteral("P");
        f.creditAmount = pastNumber(order.pending_clear, "cleared extra");
    }

    if (order.gst && order.gst->inclusive && order.gst->inclusive->totalAmountWithInclusiveGst > 0)
        f.rates = sumByRate(order.gst->inclusive->gstInPercentages);
    // Set from the rates found, whereas fromBill sets it by the inclusive total alone.
    f.inclusiveRows = !f.rates.empty();

    const User user = bill.user.value_or(User{});
    f.buyerName = shownUnless(user.name, {"null", "NA"});
    f.buyerAddress = shownUnless(user.address, {"null", "NA"});
    f.buyerPhone = shownUnless(user.mobile, {"11111111"});
    f.buyerGstNo = user.gst_no.value_or(QString());

    const QString invoice = order.invoice.isNull() ? QString() : order.invoice.toText();
    f.orderId = order.id.toText();
    // An order without an invoice number is shown under its order id.
    f.invoiceNo = invoice.isEmpty() || invoice == u"null" ? f.orderId : invoice;
    f.invoiceDate = order.time.toText();
    f.taxExclusive = OrderFigures::numberOrZero(order.gst_exclusive, "gst_exclusive");
    f.paidAmount = paid;

    // A credit above zero wins, and pending is then not even parsed. The word "null" means no
    // amount and has to be ruled out first, since pastNumber throws on text that is not a number.
    if (order.credit != u"null" && pastNumber(order.credit, "credit") > 0)
        f.balanceText = QStringLiteral("Remaining : Rs ") + order.credit;
    else if (order.pending != u"null" && pastNumber(order.pending, "pending") > 0)
        f.balanceText = QStringLiteral("Extra : Rs ") + order.pending;
    else
        f.balanceText = QStringLiteral("0");
    return f;
}

// Unlike itemRow, this leaves HSN, GST and taxable amount unset, and shows a missing name or unit
// as the word "null".
InvoiceItemRow InvoiceFigureRules::pastOrderRow(const OrderHistoryModel::Products &line, int index)
{
    InvoiceItemRow r;
    r.srNo = QString::number(index + 1);
    r.item = line.name.value_or(QStringLiteral("null"));
    r.price = line.price.toText();
    r.qty = line.quantity.toText();
    r.unit = line.MeasureUnit.value_or(QStringLiteral("null"));
    r.rate = line.selling_price.toText();
    r.total = MoneyFormat::amountText(OrderFigures::lineAmount(line));
    return r;
}
