/*
 * Builds the shop's reports from its SQLite file: a report method selects rows, decodes the JSON
 * kept in an order's raw and update_raw columns where it needs them, and fills a response record.
 * The settlement scans each bill with a lean pass that picks out only its figures and falls back
 * on the full record readers when that pass throws NotLean, so both routes must give the same
 * figures. It then adds the bills up by staff member inside one read snapshot. The purchase
 * reports instead let the database sum received goods less returned ones through one shared query.
 */
#include "reportqueries.h"

#include "checkout/paymentmath.h"
#include "common/comman.h"
#include "common/money.h"
#include "common/moneyformat.h"
#include "json/codec.h"
#include "localdb/catalogueimport.h"
#include "localdb/checkoutengine.h"
#include "localdb/localvalues.h"
#include "records/checkout.h"
#include "records/session.h"
#include "records/shopreports.h"
#include "reports/billparts.h"
#include "reports/reportperiod.h"

#include <QDate>
#include <QDateTime>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <string_view>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

using nlohmann::ordered_json;

namespace {

const QString dayFormat = QStringLiteral("yyyy-MM-dd");

// Absent or malformed text gives an invalid date rather than an error; callers pass it on to
// ReportPeriod or test it with isValid().
QDate dayOf(const std::optional<QString> &text)
{
    return text ? QDate::fromString(text->trimmed(), dayFormat) : QDate();
}

// -0 shows as "-0.0"; sums and negations of zero are written as 0.
double clean(double value)
{
    // Negative zero compares equal to 0, so both zeros take the literal 0.0; a NaN compares
    // unequal and passes through unchanged.
    return value == 0 ? 0.0 : value;
}

// A stored figure of the update map: absent or null is 0, a number or a number text its value.
double figure(const Json::Value &value, const char *what)
{
    if (value.isNull())
        return 0;
    const ordered_json &json = value.json();
    if (json.is_number())
        return json.get<double>();
    // A text that does not parse falls through to the throw below, as do booleans, lists and
    // objects; what only names the figure in the message.
    if (json.is_string()) {
        if (const auto v = Comman::tryParseDouble(value.toText()))
            return *v;
    }
    throw DbError(QStringLiteral("the stored %1 is not a number").arg(QLatin1String(what)));
}

QString storedText(const Json::Value &value, const QString &absent)
{
    return value.isNull() ? absent : value.toText();
}

std::optional<QString> storedTextOrNone(const Json::Value &value)
{
    return value.isNull() ? std::nullopt : std::optional<QString>(value.toText());
}

// A pay-mode amount as the card saves it: "" or "-" (an untouched split field) is 0.
double payAmount(const ordered_json &value)
{
    if (value.is_null())
        return 0;
    if (value.is_number())
        return value.get<double>();
    if (value.is_string()) {
        // Text is read by the payment rules here, not by tryParseDouble as in figure(), because an
        // untouched split field has to count as 0 instead of failing the report.
        if (const auto v = PaymentMath::amountValue(QString::fromStdString(value.get<std::string>())))
            return *v;
    }
    throw DbError(QStringLiteral("a stored payment amount is not a number"));
}

// For texts that must hold a number: there is no default, and the message quotes the text so that
// the stored value can be found.
double readNumber(const QString &text, const char *what)
{
    if (const auto v = Comman::tryParseDouble(text))
        return *v;
    throw DbError(QStringLiteral("the %1 \"%2\" is not a number").arg(QLatin1String(what), text));
}

struct StoredOrder
{
    RegisterRequest::Info request;
    ordered_json raw;
};

StoredOrder decodeRaw(const DbRow &row)
{
    StoredOrder order;
    order.raw = Json::detail::parseObject(row.text(u"raw").toUtf8());
    // The record is read from the object already parsed above, so the stored text is parsed once
    // for both members.
    order.request = Json::read<RegisterRequest::Info>(order.raw);
    return order;
}

// A stored text as its UTF-8 bytes, read as a blob (no round trip through UTF-16); NULL as the
// text "null", as DbRow::text gives it.
QByteArray storedBytes(const DbRow &row, QStringView column)
{
    const QVariant value = row.value(column);
    return value.isNull() ? QByteArrayLiteral("null") : value.toByteArray();
}

// A NULL column would arrive here as the text "null", so a caller that can meet an order without
// an update tests the column first, as getinvoicereport does.
CheckoutUpdateModel::Info decodeUpdate(const DbRow &row)
{
    return Json::fromText<CheckoutUpdateModel::Info>(row.text(u"update_raw").toUtf8());
}

// The tax a bill added on top of its prices; a bill stored without a GST split has none.
double exclusiveGst(const ordered_json &raw)
{
    const auto it = raw.find("gstDetail");
    // A gstDetail stored as null, or as anything but an object, counts as no split;
    // leanExclusiveGst keeps the same rule.
    if (it == raw.end() || !it->is_object())
        return 0;
    const auto split = Json::read<CheckoutWithregisterModel::GstDetail>(*it);
    return split.notInclusive ? split.notInclusive->NotInclusiveGst : 0;
}

// The comparison is exact and an absent flag is unequal to "Y", so a line without the flag counts
// as a sale.
bool isReturnLine(const Product &line)
{
    return line.isReturn == u"Y";
}

// The local date and time of a stored UTC order time.
std::pair<QString, QString> localDateAndTime(const QString &stored)
{
    const QDateTime local = ReportPeriod::localFromStored(stored);
    // A text that cannot be read as a time is still shown, cut at its first blank and not
    // converted: "abc 12" gives "abc" and "12", and a text without a blank gives itself and an
    // empty time.
    if (!local.isValid()) {
        const qsizetype blank = stored.indexOf(u' ');
        return blank < 0 ? std::pair{stored.trimmed(), QString()}
                         : std::pair{stored.left(blank).trimmed(), stored.mid(blank + 1).trimmed()};
    }
    return {local.toString(dayFormat), local.toString(QStringLiteral("HH:mm:ss"))};
}

// Orders of the shop in [from, to), newest first; the bounds are UTC texts of ReportPeriod.
// The shop's orders of the given statuses within the period, to bind with the shop id and the
// period's bounds.
std::string ordersQuery(const char *columns, const char *statuses)
{
    // Columns and statuses are spliced into the SQL, so they must be literals of this code and
    // never input; the shop id and bounds are bound, in that order. The upper bound is exclusive,
    // so an order at exactly period.to belongs to the next period and adjoining periods never
    // count it twice.
    return std::string("SELECT ") + columns + " FROM orders WHERE shopId = ? AND status IN (" + statuses
           + ") AND time >= ? AND time < ?";
}

DbRows ordersBetween(SqliteConnection &db, const QString &shopId, const char *statuses,
                     const ReportPeriod &period, const char *columns)
{
    // Times are compared and sorted as texts. Orders with the same time come in no promised order.
    return db.select(ordersQuery(columns, statuses) + " ORDER BY time DESC", {shopId, period.from, period.to});
}

// ---- settlement ----

// What the settlement reads of a stored line when the bill is read whole: the figures of its
// amounts, by the words of the full line record, and nothing else.
struct PricedLine
{
    std::optional<QString> MeasureUnit;
    std::optional<QString> isMeasurable;
    std::optional<QString> price;
    std::optional<double> quantity;
    std::optional<QString> selling_price;
    std::optional<QString> isReturn;
    std::optional<QString> weight;
    double purchase_price = 0;

    bool operator==(const PricedLine &) const = default;
    // Ties each JSON key to its member. A further figure for the settlement has to be added here,
    // in line() and in the keys of leanBillSums, or the two routes over a bill would differ.
    static constexpr auto fields()
    {
        using R = PricedLine;
        return std::tuple{Json::text("MeasureUnit", &R::MeasureUnit),
                          Json::text("isMeasurable", &R::isMeasurable), Json::text("price", &R::price),
                          Json::number("quantity", &R::quantity),
                          Json::text("selling_price", &R::selling_price),
                          Json::text("isReturn", &R::isReturn), Json::text("weight", &R::weight),
                          Json::numberOrZero("purchase_price", &R::purchase_price)};
    }
    // Makes a full line record so that isReturnLine and CheckoutEngine::isMeasured can judge it.
    // Only these eight members are filled and the others keep their defaults, so do not hand the
    // result to code that reads more of a line.
    Product line() const
    {
        Product p;
        p.MeasureUnit = MeasureUnit;
        p.isMeasurable = isMeasurable;
        p.price = price;
        p.quantity = quantity;
        p.selling_price = selling_price;
        p.isReturn = isReturn;
        p.weight = weight;
        p.purchase_price = purchase_price;
        return p;
    }
};

struct PricedBill
{
    // Optional because a bill may be stored without the list; billSums then adds no lines.
    std::optional<std::vector<PricedLine>> product;

    bool operator==(const PricedBill &) const = default;
    static constexpr auto fields() { return std::tuple{Json::list("product", &PricedBill::product)}; }
};

// The values serve as indexes into the paid arrays, as bit numbers in paidFields and as offsets
// into the summed values. A new field goes before payFieldCount, and the member table in fieldOf
// needs it at the same place.
enum PayField { cash, card, phonepay, paytm, googlepay, zomato, swiggy, payFieldCount };

PayField payField(std::string_view mode)
{
    if (mode == "Card")
        return PayField::card;
    if (mode == "PhonePe")
        return PayField::phonepay;
    if (mode == "Paytm")
        return PayField::paytm;
    if (mode == "Google Pay")
        return PayField::googlepay;
    if (mode == "Zomato")
        return PayField::zomato;
    if (mode == "Swiggy")
        return PayField::swiggy;
    // A mode that matches none of the names exactly is counted as cash, so no payment drops out of
    // the sums; "card" in small letters would land here too.
    return PayField::cash;
}

// The due an order leaves: credit given and extras used add to it; extras kept and credit
// cleared take from it.
double dueOf(double credit, double extra, double creditCleared, double extraUsed)
{
    // With credit 50, extra 10, credit cleared 20 and extra used 5 the due is 50 - 10 - 20 + 5 =
    // 25.
    return credit - extra - creditCleared + extraUsed;
}

// What one bill adds to the settlement.
struct BillFigures
{
    // The line sums are already signed, with returned lines below zero, and selling also carries
    // the bill's discount.
    double mrp = 0, selling = 0, purchase = 0, collection = 0, due = 0;
    // The stored credit, extra, credit cleared and extra used.
    double credit = 0, extra = 0, cleared = 0, used = 0;
    // Each pay field's sum as the line shows it (negated for a return); 0 where none is paid.
    std::array<double, payFieldCount> paid{};
    // Bit f is set when the update names a mode of field f, even with amount 0; a staff line of
    // one bill uses it to tell a named field from one never paid.
    unsigned paidFields = 0;
    // Index into the settlement's staffIds, and -1 until the bill has been read; the count check
    // after the reading pass makes sure that no bill keeps the -1.
    int staff = -1;
};

// The sums of a bill's lines, and the tax it added on top of its prices.
struct BillSums
{
    // The tax is kept without a sign here; the settlement negates it for a returned bill.
    double mrp = 0, selling = 0, purchase = 0, exclusiveGst = 0;
};

// Quantity must hold a value and a given weight must not be 0, since neither is tested here; both
// callers refuse such lines first. A price of 100 for weight 500 with quantity 750 gives 100 / 500
// * 750 = 150, or -150 when returned; without a weight it is price times quantity.
void addLine(BillSums &sums, const std::optional<double> &quantity, double unitPrice, double sellingPrice,
             double purchasePrice, bool returned, std::optional<double> weight)
{
    // As the checkout prices a line: a measured one by its price per weight.
    const auto amount = [&](double unit) { return weight ? unit / *weight * *quantity : unit * *quantity; };
    const double sign = returned ? -1 : 1;
    sums.mrp += sign * amount(unitPrice);
    sums.selling += sign * amount(sellingPrice);
    sums.purchase += sign * amount(purchasePrice);
}

// A stored number text of the plain form the program writes ("120", "-10.5"), read as the
// record readers read it; any other form is left to them.
double plainNumber(std::string_view text)
{
    // Traced for "-10.5": the start skips the sign, the digits run to the point, and one digit
    // follows it, so the text is plain. ".5" has no leading digit, "12." has no fraction and "1e5"
    // stops at the e, so these end in NotLean.
    std::size_t i = !text.empty() && text.front() == '-' ? 1 : 0;
    const std::size_t digitsFrom = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i;
    bool plain = i > digitsFrom;
    if (plain && i < text.size() && text[i] == '.') {
        const std::size_t fraction = ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        plain = i > fraction;
    }
    double value = 0;
    if (plain && i == text.size()) {
        // from_chars ignores the locale, so the point is the decimal mark on every machine. A
        // value outside the range of a double reports an error and also ends in NotLean.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error == std::errc() && end == text.data() + text.size())
            return value;
    }
    throw BillParts::NotLean{};
}

// The tax on top of a split read by the lean pass: a split that is not an object adds none,
// as when it is read whole.
double leanExclusiveGst(BillParts::Scanner &scan)
{
    using BillParts::NotLean;
    if (scan.peek() != '{') {
        // The value still has to be consumed, or the scanner would stand in front of it when the
        // next member of the bill is due.
        scan.skip();
        return 0;
    }
    // Stays 0 when the split has no notInclusive part or holds null there, as exclusiveGst returns
    // 0 for an absent part.
    double gst = 0;
    static constexpr std::string_view onTop[] = {"notInclusive"};
    scan.keptMembers(onTop, [&](int) {
        if (scan.null())
            return;
        if (scan.peek() != '{')
            throw NotLean{};
        static constexpr std::string_view figure[] = {"NotInclusiveGst"};
        // The result is zero when the key was not met; whether a split without its figure is
        // acceptable is then left to the full reader.
        if (!scan.keptMembers(figure, [&](int) { gst = scan.number(); }))
            throw NotLean{};
    });
    return gst;
}

// The lean pass over a stored bill: only the line figures and the tax on top.
BillSums leanBillSums(std::string_view raw)
{
    using BillParts::NotLean;
    BillParts::Scanner scan(raw);
    BillSums sums;
    static constexpr std::string_view parts[] = {"product", "gstDetail"};
    scan.keptMembers(parts, [&](int part) {
        // The index follows the order of parts: 1 is the tax split and 0 the list of lines. They
        // may be stored in either order, because each only writes its own sums.
        if (part == 1) {
            sums.exclusiveGst = leanExclusiveGst(scan);
            return;
        }
        if (scan.null())
            return;
        scan.elements([&] {
            // The names stand in the order of keys, with the text members first. That makes
            // quantity, which is 6, both the number of texts and the first number, so numbers[0]
            // is the quantity and numbers[1] the purchase price.
            enum Key { unit, measurable, price, selling, returned, weight, quantity, purchase };
            static constexpr std::string_view keys[] = {"MeasureUnit", "isMeasurable", "price",
                                                        "selling_price", "isReturn", "weight",
                                                        "quantity", "purchase_price"};
            // Declared inside the element callback, so each line starts with nothing set and
            // cannot inherit a value from the line before it.
            std::optional<std::string_view> texts[quantity];
            std::optional<double> numbers[2];
            scan.keptMembers(keys, [&](int index) {
                if (index >= quantity)
                    numbers[index - quantity] = scan.numberOrNull();
                else if (!scan.null())
                    texts[index] = scan.text();
            });
            // A line lacking price, selling price or quantity is not judged here; the full reading
            // decides on it and raises the error with its own message.
            if (!texts[price] || !texts[selling] || !numbers[0])
                throw NotLean{};
            std::optional<double> perWeight;
            // Has to agree with CheckoutEngine::isMeasured, which the full reading asks, or a bill
            // would be summed differently by the two routes. An absent unit is unequal to "NA", so
            // such a line counts as measured when its flag is "Y".
            if (texts[measurable] == "Y" && texts[unit] != "NA") {
                if (!texts[weight])
                    throw NotLean{};
                perWeight = plainNumber(*texts[weight]);
                // The weight is a divisor in addLine, so 0 must not reach it; the full reading
                // turns this case into a DbError.
                if (*perWeight == 0)
                    throw NotLean{};
            }
            // An absent or null purchase price counts as 0, so the line adds nothing to the
            // purchase sum.
            addLine(sums, numbers[0], plainNumber(*texts[price]), plainNumber(*texts[selling]),
                    numbers[1].value_or(0.0), texts[returned] == "Y", perWeight);
        });
    });
    scan.finish();
    return sums;
}

BillSums billSums(std::string_view raw)
{
    // NotLean means only that the text is outside what the lean pass handles, not that the bill is
    // bad. The partial sums of that pass are lost with the exception, and the reading below starts
    // again from nothing, so no line is counted twice.
    try {
        return leanBillSums(raw);
    } catch (const BillParts::NotLean &) {
    }
    const ordered_json json = Json::detail::parseObject(QByteArray(raw.data(), qsizetype(raw.size())));
    BillSums sums;
    // value_or returns a list of its own, which the loop keeps alive, so the lines do not depend
    // on the temporary PricedBill.
    for (const PricedLine &priced : Json::read<PricedBill>(json).product.value_or(std::vector<PricedLine>{})) {
        const Product line = priced.line();
        const double unitPrice = LocalValues::number(line.price, "price");
        const double sellingPrice = LocalValues::number(line.selling_price, "selling_price");
        // Tested before addLine, which reads the optional without a check.
        if (!line.quantity)
            throw DbError(QStringLiteral("checkout line without quantity"));
        std::optional<double> perWeight;
        // perWeight stays empty for a line sold by the piece, and that is what makes addLine
        // multiply the plain price by the quantity.
        if (CheckoutEngine::isMeasured(line)) {
            perWeight = LocalValues::number(line.weight, "weight");
            if (*perWeight == 0)
                throw DbError(QStringLiteral("measured checkout line with weight 0"));
        }
        addLine(sums, line.quantity, unitPrice, sellingPrice, line.purchase_price, isReturnLine(line), perWeight);
    }
    sums.exclusiveGst = exclusiveGst(json);
    return sums;
}

// The settlement's values of a stored update.
struct UpdateFigures
{
    // False for every state other than "purchased"; the settlement then turns the signs of
    // discount, tax and payments.
    bool purchased = true;
    double discount = 0;
    // Kept as text because it serves as the key that gathers the bills of one staff member, so
    // both readers must give the same id in the same form.
    std::string empId;
    double credit = 0, extra = 0, cleared = 0, used = 0;
    std::array<double, payFieldCount> paid{};
    unsigned paidFields = 0;
};

UpdateFigures leanUpdate(std::string_view text)
{
    using BillParts::NotLean;
    BillParts::Scanner scan(text);
    UpdateFigures update;
    static constexpr std::string_view keys[] = {"state", "instant_discount", "empId", "credit_value",
                                                "pending_value", "past_credit", "past_pending", "pay-modes"};
    // In the order of keys 3 to 6, since the default case below writes through stored[index - 3]:
    // "past_credit" is key 5 and goes to stored[2], which is cleared.
    double *stored[] = {&update.credit, &update.extra, &update.cleared, &update.used};
    // A stored figure: absent or null is 0, a number or a number text its value.
    const auto figure = [&] {
        if (scan.null())
            return 0.0;
        return scan.peek() == '"' ? plainNumber(scan.text()) : scan.number();
    };
    const unsigned seen = scan.keptMembers(keys, [&](int index) {
        switch (index) {
        case 0:
            update.purchased = scan.text() == "purchased";
            return;
        case 1:
            update.discount = scan.number();
            return;
        case 2:
            if (scan.peek() == '"') {
                update.empId = scan.text();
            } else {
                // A whole number reads as its digits.
                const std::string_view digits = scan.numberText();
                // A minus sign, a fraction or an exponent fails the digit test, so -1, 1.0 and 1e3
                // are left to the full reader. Up to 18 digits always fit a signed 64-bit integer.
                if (digits.empty() || digits.size() > 18 || digits.find_first_not_of("0123456789") != std::string_view::npos)
                    throw NotLean{};
                update.empId = digits;
            }
            return;
        case 7: {
            if (scan.null())
                return;
            std::vector<std::string_view> modes;
            std::array<double, payFieldCount> sums{};
            scan.members([&](std::string_view mode) {
                // An object parsed whole holds one value for each name, while this loop would add
                // both amounts of a repeated mode, so such a text goes to the full reader.
                if (std::find(modes.begin(), modes.end(), mode) != modes.end())
                    throw NotLean{};
                modes.push_back(mode);
                // A pay-mode amount as the card saves it: "" or "-" (an untouched split field) is 0.
                double amount = 0;
                // A quoted amount may be empty or "-" and then leaves the 0 set above; a null does
                // the same through the branch below.
                if (scan.peek() == '"') {
                    const std::string_view t = scan.text();
                    if (!t.empty() && t != "-")
                        amount = plainNumber(t);
                } else if (!scan.null()) {
                    amount = scan.number();
                }
                // An infinite or NaN amount would spoil every sum it is added to.
                if (!std::isfinite(amount))
                    throw NotLean{};
                const PayField f = payField(mode);
                // Added, not assigned, because several modes can share a field: "Cash" with 100
                // and an unlisted mode with 20 make cash 120.
                sums[f] += amount;
                update.paidFields |= 1u << f;
            });
            update.paid = sums;
            return;
        }
        default:
            *stored[index - 3] = figure();
        }
    });
    scan.finish();
    // The low three bits stand for state, instant_discount and empId, which must all be present.
    // The credit figures and pay modes may be missing and then count as 0.
    if (!(seen & 1u) || !(seen & 2u) || !(seen & 4u))
        throw NotLean{};
    return update;
}

// Works as billSums does: the lean pass first, then the whole record from the start if that pass
// gives up. The values must be the same by both routes.
UpdateFigures updateFigures(std::string_view text)
{
    try {
        return leanUpdate(text);
    } catch (const BillParts::NotLean &) {
    }
    const auto update = Json::fromText<CheckoutUpdateModel::Info>(QByteArray(text.data(), qsizetype(text.size())));
    UpdateFigures figures;
    // Any other state makes the bill a return, as in the lean pass.
    figures.purchased = update.state == u"purchased";
    figures.discount = update.instant_discount;
    figures.empId = update.empId.toStdString();
    figures.credit = figure(update.credit_value, "credit");
    figures.extra = figure(update.pending_value, "extra");
    figures.cleared = figure(update.past_credit, "credit cleared");
    figures.used = figure(update.past_pending, "extra used");
    // When the pay modes are not an object the fields stay 0 and no bit is set.
    if (update.payModes.json().is_object()) {
        for (const auto &[mode, amount] : update.payModes.json().items()) {
            const PayField f = payField(mode);
            figures.paid[f] += payAmount(amount);
            figures.paidFields |= 1u << f;
        }
    }
    return figures;
}

// The values of a staff line that add up over the staff member's bills, in this order:
// Totalprices, collection, total_selling_prices, the pay fields, credit, pending,
// credit_clear and pending_clear.
constexpr int summedCount = 3 + payFieldCount + 4;

// Lays a bill out by index: 0 to 2 are the price sums, 3 to 9 the pay fields and 10 to 13 the
// credit figures, 14 in all. The due is left out because a combined line works it out from the
// last four.
std::array<double, summedCount> summedOf(const BillFigures &bill)
{
    std::array<double, summedCount> out{clean(bill.mrp), clean(bill.collection), clean(bill.selling)};
    for (int f = 0; f < payFieldCount; ++f)
        out[3 + f] = bill.paid[f];
    out[3 + payFieldCount] = bill.credit;
    out[4 + payFieldCount] = bill.extra;
    out[5 + payFieldCount] = bill.cleared;
    out[6 + payFieldCount] = bill.used;
    return out;
}

// Gives the text member that shows a summed value, so that one loop can fill the whole line. The
// table has to keep the order of summedOf, and summed must be from 0 to 13, as it is not checked.
QString &fieldOf(SettlementReportModel::OrderDetail &line, int summed)
{
    using D = SettlementReportModel::OrderDetail;
    static QString D::*const members[summedCount] = {
        &D::Totalprices, &D::collection, &D::total_selling_prices,
        // in the order of PayField
        &D::cash, &D::card, &D::phonepay, &D::paytm, &D::googlepay, &D::zomato, &D::swiggy,
        &D::credit, &D::pending, &D::credit_clear, &D::pending_clear};
    return line.*members[summed];
}

// One staff member's line: the first bill as it stands, then the sums of all their bills.
struct StaffLine
{
    // Counts the bills of this staff member and decides the form of the line: 1 shows the bill as
    // it stands, more show the combined sums.
    std::size_t bills = 0;
    // The rowid of the newest bill, kept so that its stored credit texts can be read again when it
    // turns out to be the only one.
    qint64 firstBill = 0;
    BillFigures first;
    // Each summed value as its shown text reads back, and the sum that text shows.
    std::array<double, summedCount> kept{};
    // Filled from the second bill on, so it holds nothing to show while bills is 1.
    std::array<double, summedCount> shown{};
};

// ---- purchase ----

// The grouping column of the purchase report, from a fixed list only.
const char *groupColumn(const QString &type)
{
    // The name goes into the SQL text, so the input only picks one of these literals and is never
    // used itself. An unknown type gives nullptr, which getPurchaseReport answers with an empty
    // list.
    if (type == u"gst")
        return "gst";
    if (type == u"hsnNo")
        return "hsnNo";
    if (type == u"categoryId")
        return "categoryId";
    return nullptr;
}

// The result is used both as the month shown in the response and as the start of a LIKE pattern,
// hence the form yyyy-MM without a day.
QString monthOrCurrent(const std::optional<QString> &month)
{
    if (month && !month->isEmpty())
        return *month;
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM"));
}

// Received rows less returned ones of a month as (group columns..., q, v). Returns are the
// "prn" rows of the goods-received table and the rows of the local purchase returns, each
// dated by its return's billing date (the first return of that number).
std::string purchaseRows(const std::string &grnColumns, const std::string &prnColumns)
{
    // Holds three placeholders, in the order received, returned goods, local returns, and both
    // column lists must have the same length. Ten received at 5 give q 10 and v 50, two returned
    // give -2 and -10, so the group sums to 8 and 40. UNION ALL keeps equal rows, so two identical
    // lines both count, and joining only the lowest Id of a return number keeps a line from being
    // multiplied by further transactions of that number.
    return "SELECT " + grnColumns + ", g.quantity AS q, g.purchasePrice * g.quantity AS v "
           "FROM grn g WHERE g.flag = 'grn' AND g.invoiceDate LIKE ? "
           "UNION ALL SELECT " + grnColumns + ", -g.quantity, -g.purchasePrice * g.quantity "
           "FROM grn g WHERE g.flag = 'prn' AND g.invoiceDate LIKE ? "
           "UNION ALL SELECT " + prnColumns + ", -p.quantity, -p.purchasePrice * p.quantity "
           "FROM PRN p JOIN prn_Transaction t ON t.Id = (SELECT MIN(Id) FROM prn_Transaction "
           "WHERE prnTransactionId = p.transactionId) WHERE t.billing_Date LIKE ?";
}

// A purchase sum as the report shows it: the database adds the lines in binary, which leaves
// 8.299999999999999 for 8.3 received; quantities go to the gram, values to the paisa.
QString purchaseQuantity(const DbRow &row)
{
    return MoneyFormat::quantityText(row.text(u"QTY"));
}

QString purchaseValue(const DbRow &row)
{
    return MoneyFormat::amountText(row.text(u"Total"));
}

} // namespace

// Works in two passes over the same orders: the first fixes their order, the second reads their
// contents in whatever order the file yields them. The sums are made only afterwards, newest
// first.
SettlementReportResponse ReportQueries::getSettlementReport(SqliteConnection &db,
                                                            const SettlementReportModel::Info &info)
{
    const QDate start = dayOf(info.startDate);
    // Without an end date the report covers the start day alone.
    const ReportPeriod period = info.endDate ? ReportPeriod::days(start, dayOf(info.endDate))
                                             : ReportPeriod::day(start);
    const QString shopId = info.shopId.value_or(QString());
    // One read snapshot for the list and the bills, so that both see one state of the file.
    SqliteTransaction snapshot(db, SqliteTransaction::Mode::Deferred);
    // The bills are summed newest first (the order of the staff lines and of the sums), but
    // read in one pass as the file gives them, each kept only as its figures: a year of them
    // held whole would take hundreds of megabytes.
    const char *settled = "'purchased', 'returned'";
    const DbRows ids = ordersBetween(db, shopId, settled, period, "rowid AS id");
    std::vector<qint64> rowids(ids.size());
    // From a bill's rowid to its place in the newest-first list, which lets the unordered pass
    // below put its figures where they belong.
    std::unordered_map<qint64, std::size_t> placeOf;
    placeOf.reserve(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        rowids[i] = ids[i].value(u"id").toLongLong();
        placeOf.emplace(rowids[i], i);
    }

    // Sized in advance, so each bill is written straight into its place and the references taken
    // below stay valid.
    std::vector<BillFigures> bills(ids.size());
    std::vector<std::string> staffIds;
    std::unordered_map<std::string, int> staffIndex;
    std::size_t read = 0;
    db.forEachRow(ordersQuery("rowid, raw, update_raw", settled),
                  {shopId, period.from, period.to}, [&](const SqliteConnection::RowView &row) {
                      const auto place = placeOf.find(row.integer(0));
                      // A row that the first pass did not list means the two reads saw different
                      // states of the orders; the count after the loop catches the opposite case,
                      // a listed bill that never came.
                      if (place == placeOf.end())
                          throw DbError(QStringLiteral("a bill of the settlement changed while it was read"));
                      ++read;
                      // A stored NULL reads as the text "null", as the record readers see it.
                      const auto text = [&](int column) {
                          return row.isNull(column) ? std::string_view("null") : row.bytes(column);
                      };
                      // The numbers follow the column list of the query: 0 is rowid, 1 raw and 2
                      // update_raw.
                      const BillSums sums = billSums(text(1));
                      UpdateFigures update = updateFigures(text(2));

                      BillFigures &bill = bills[place->second];
                      bill.mrp = sums.mrp;
                      bill.purchase = sums.purchase;
                      // The discount works against the sign of the lines: a sale of 100 less 10
                      // gives 90, and its return gives -100 + 10 = -90.
                      bill.selling = sums.selling + (update.purchased ? -update.discount : update.discount);
                      const double gst = (update.purchased ? 1 : -1) * sums.exclusiveGst;
                      bill.credit = update.credit;
                      bill.extra = update.extra;
                      bill.cleared = update.cleared;
                      bill.used = update.used;
                      bill.due = dueOf(update.credit, update.extra, update.cleared, update.used);
                      // What was actually taken in: the net price with the tax on top, less what
                      // stays owed. Selling 90 with tax 5 and a due of 20 gives 5 + 90 - 20 = 75.
                      bill.collection = gst + bill.selling - bill.due;
                      bill.paidFields = update.paidFields;
                      // A return negates each payment, and clean() keeps an unpaid field from
                      // turning into -0.
                      for (int f = 0; f < payFieldCount; ++f)
                          bill.paid[f] = clean(update.purchased ? update.paid[f] : -update.paid[f]);
                      // A known id keeps its index and an unknown one gets the next, since emplace
                      // does not overwrite. The id text may have been moved away after this, so
                      // staffIds takes its copy from the map's key.
                      auto [staff, added] = staffIndex.emplace(std::move(update.empId), int(staffIds.size()));
                      if (added)
                          staffIds.push_back(staff->first);
                      bill.staff = staff->second;
                  });
    // Each rowid has one place, so equal counts prove that every entry of bills was filled and its
    // staff index can be used.
    if (read != ids.size())
        throw DbError(QStringLiteral("a bill of the settlement changed while it was read"));

    double mrpTotal = 0, sellingTotal = 0, collectionTotal = 0, purchaseTotal = 0, dueTotal = 0;
    std::vector<StaffLine> byStaff(staffIds.size());
    // Lists the staff in the order in which their newest bills appear, which becomes the order of
    // the lines in the report.
    std::vector<int> staffOrder;
    // Sums of doubles depend on the order of adding, so this loop goes by place and not by the
    // order of the reading pass. The shop totals stay unrounded until they are written out.
    for (std::size_t i = 0; i < bills.size(); ++i) {
        const BillFigures &bill = bills[i];
        mrpTotal += bill.mrp;
        sellingTotal += bill.selling;
        collectionTotal += bill.collection;
        purchaseTotal += bill.purchase;
        dueTotal += bill.due;

        StaffLine &line = byStaff[std::size_t(bill.staff)];
        const std::array<double, summedCount> values = summedOf(bill);
        // The first bill is kept as it is, without rounding, because it may remain the only one.
        if (line.bills++ == 0) {
            staffOrder.push_back(bill.staff);
            line.firstBill = rowids[i];
            line.first = bill;
            line.kept = values;
            continue;
        }
        // A combined line shows each sum with two decimals, and the next bill adds to what
        // that text reads back as.
        for (int k = 0; k < summedCount; ++k) {
            // Each step adds to the rounded value, not to the exact sum. With bills of 0.125 the
            // kept value runs 0.125, 0.25 and then 0.38 for 0.375, and the fourth bill adds to
            // 0.38.
            line.shown[k] = clean(values[k] + line.kept[k]);
            line.kept[k] = ReportQueries::shownValue(line.shown[k]);
        }
    }

    std::vector<SettlementReportModel::OrderDetail> details;
    details.reserve(staffOrder.size());
    for (const int staff : staffOrder) {
        const StaffLine &line = byStaff[std::size_t(staff)];
        SettlementReportModel::OrderDetail detail;
        // A single bill shows its figures as numberText writes them, without the two fixed
        // decimals of a combined line.
        if (line.bills == 1) {
            const BillFigures &bill = line.first;
            detail.Totalprices = Comman::numberText(clean(bill.mrp));
            detail.total_selling_prices = Comman::numberText(clean(bill.selling));
            detail.collection = Comman::numberText(clean(bill.collection));
            detail.due_sum = Comman::numberText(clean(bill.due));
            for (int f = 0; f < payFieldCount; ++f)
                fieldOf(detail, 3 + f) = bill.paidFields & (1u << f) ? Comman::numberText(bill.paid[f])
                                                                    : QStringLiteral("0");
            // The stored texts of the credit figures, as they stand.
            const std::optional<DbRow> row = db.selectFirst(
                "SELECT CAST(update_raw AS BLOB) AS update_raw FROM orders WHERE rowid = ?", {line.firstBill});
            if (!row)
                throw DbError(QStringLiteral("a bill of the settlement changed while it was read"));
            const ordered_json update = Json::detail::parseObject(storedBytes(*row, u"update_raw"));
            // An absent key and a stored null both show as "0"; any other value keeps the form it
            // was stored in, which the parsed doubles of BillFigures no longer have.
            const auto stored = [&](const char *key) {
                const auto it = update.find(key);
                return storedText(it == update.end() ? Json::Value() : Json::Value(*it), QStringLiteral("0"));
            };
            detail.credit = stored("credit_value");
            detail.pending = stored("pending_value");
            detail.credit_clear = stored("past_credit");
            detail.pending_clear = stored("past_pending");
        } else {
            for (int k = 0; k < summedCount; ++k)
                fieldOf(detail, k) = Comman::formatDouble(line.shown[k]);
            // The due is not among the summed values. It is worked out from the kept credit
            // figures at 10 to 13, so that it agrees with the rounded amounts shown on the same
            // line.
            detail.due_sum = Comman::formatDouble(clean(dueOf(line.kept[3 + payFieldCount], line.kept[4 + payFieldCount],
                                                              line.kept[5 + payFieldCount], line.kept[6 + payFieldCount])));
        }
        const std::string &empId = staffIds[std::size_t(staff)];
        // This id is shown with fixed details and is not looked up in multiLogin.
        if (empId == "1") {
            detail.employee_name = QStringLiteral("Admin");
            detail.employee_mobile = QStringLiteral("0000000000");
        } else {
            detail.employee_mobile = QStringLiteral("null");
            // If the staff member is not found, the name stays unset and the mobile keeps the text
            // "null"; if several rows carry the id, the one with the lowest rowid is taken.
            if (const auto found = db.selectFirst("SELECT name, mobile FROM multiLogin "
                                                  "WHERE stafId = ? ORDER BY rowid LIMIT 1",
                                                  {QString::fromStdString(empId)})) {
                detail.employee_name = found->text(u"name");
                detail.employee_mobile = found->text(u"mobile");
            }
        }
        details.push_back(std::move(detail));
    }

    SettlementReportResponse response;
    response.order_detail = std::move(details);
    // Counts sales and returns alike, as both statuses were selected.
    response.no_of_billing = QString::number(ids.size());
    response.total_price_by_shop = Comman::formatDouble(clean(mrpTotal));
    response.total_selling_price_by_shop = Comman::formatDouble(clean(sellingTotal));
    response.total_collaction_price_by_shop = Comman::formatDouble(clean(collectionTotal));
    response.total_due_sum = Comman::formatDouble(clean(dueTotal));
    // Net selling less purchase price; the tax added on top is in the collection but not in the
    // profit.
    response.total_profit_by_shop = Comman::formatDouble(clean(sellingTotal - purchaseTotal));
    return response;
}

// Gives the double that the two-decimal text of sum reads back as, mostly without making the text.
// 2.675 is stored slightly below its name and gives 2.67 here; multiplying by 100 as a plain
// double would round up to 267.5 first and end in 2.68.
double ReportQueries::shownValue(double sum)
{
    // x × 100 is exact in an 80-bit long double (53 + 7 bits), so rounding it half away from
    // zero rounds the exact value as formatDouble does; below 1e13 the cents are a whole
    // double, and dividing by 100 gives the double nearest the two-decimal text, as reading
    // it does.
    if constexpr (std::numeric_limits<long double>::digits >= 64) {
        // Larger and non-finite values take the route through the text below, as does every value
        // where long double has fewer than 64 digits of precision.
        if (std::isfinite(sum) && std::fabs(sum) < 1e13)
            return static_cast<double>(std::roundl(static_cast<long double>(sum) * 100)) / 100.0;
    }
    return Comman::parseDouble(Comman::formatDouble(sum));
}

InvoiceReportResponse ReportQueries::getinvoicereport(SqliteConnection &db, const QString &month,
                                                      const LoginResponse &shop)
{
    // Cancelled bills are listed here too, unlike in the settlement and the sales reports.
    const DbRows rows = ordersBetween(db, shop.shopId, "'purchased', 'returned', 'cancel'",
                                      ReportPeriod::month(month), "invId, raw, update_raw, time");

    // Runs parallel to rows: the order at index i belongs to the row at index i, which the second
    // loop relies on.
    std::vector<StoredOrder> orders;
    orders.reserve(rows.size());
    QStringList categoryIds;
    for (const DbRow &row : rows) {
        orders.push_back(decodeRaw(row));
        for (const Product &line : orders.back().request.product.value_or(std::vector<Product>{})) {
            // Fails the report early, and it also lets the second loop read categoryId without
            // testing it.
            if (!line.categoryId)
                throw DbError(QStringLiteral("a stored line has no category"));
            if (!categoryIds.contains(*line.categoryId))
                categoryIds.append(*line.categoryId);
        }
    }
    // The ids are gathered first so that the category names are fetched in one call for the whole
    // month, not once per line.
    const QMap<QString, QString> names = CatalogueImport::getCategoryNameByIds(db, categoryIds);

    std::vector<FinalReport> reports;
    reports.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const DbRow &row = rows[i];
        const RegisterRequest::Info &request = orders[i].request;
        const QVariant updateRaw = row.value(u"update_raw");
        std::optional<CheckoutUpdateModel::Info> update;
        // An order whose update is NULL is still listed, but without order id, instant discount
        // and total.
        if (!updateRaw.isNull())
            update = decodeUpdate(row);
        const auto [date, time] = localDateAndTime(row.text(u"time"));

        FinalReport report;
        report.Return = QStringLiteral("0");
        for (const Product &line : request.product.value_or(std::vector<Product>{})) {
            // One returned line is enough to mark the bill, and later lines do not reset the mark.
            if (line.transection_type == u"return")
                report.Return = QStringLiteral("1");
            if (!line.barcode_id)
                throw DbError(QStringLiteral("a stored line has no barcode"));
            report.Barcode = line.barcode_id;
            report.ProductName = line.productName;
            report.Quantity = line.quantity;
            report.Price = line.price;
            report.SP = line.selling_price;
            // Money to the paisa: 3 x 33.30 is 99.9, not the 99.89999999999999 binary gives.
            report.TotalSellingPrice = round2(
                CheckoutEngine::lineAmount(LocalValues::number(line.selling_price, "selling_price"), line));
            report.CP = Comman::numberText(line.purchase_price);
            report.GST = Comman::numberText(line.gst_percentage);
            report.HSN = line.hsn;
            // A category id without a name in the map shows as "None".
            report.Category = names.value(*line.categoryId, QStringLiteral("None"));
        }
        report.InvoiceNo = row.text(u"invId");
        if (update) {
            report.orderId = update->order_id;
            report.InstantDiscount = update->instant_discount;
            report.Total = Comman::numberText(round2(update->total));
        }
        // The bill's sums as stored can carry binary digits (99.89999999999999); written to the paisa.
        report.Subtotal = request.totalAmount ? std::optional(Comman::numberText(round2(*request.totalAmount)))
                                              : std::nullopt;
        report.StoreName = shop.name;
        // A session without a shop code still has its bills: the id alone then.
        report.StoreNCIN = shop.shopCode.value_or(QString()) + shop.shopId;
        report.OtherUnitOfProduct = QString();
        report.SalesmanName = QString();
        report.Date = date;
        report.Time = time;
        reports.push_back(std::move(report));
    }
    InvoiceReportResponse response;
    response.invoiceWiseArray = std::move(reports);
    return response;
}

SalesReportProductAndEmployeeWiseResponse ReportQueries::productwisesales(SqliteConnection &db,
                                                                          const QString &day,
                                                                          const QString &shopId)
{
    DbRows rows;
    // Without a day there is no period to bind, so the query leaves out the time bounds and reads
    // all sold and returned bills of the shop.
    if (day.isEmpty()) {
        rows = db.select("SELECT raw FROM orders WHERE shopId = ? AND status IN ('purchased', 'returned') "
                         "ORDER BY time DESC",
                         {shopId});
    } else {
        rows = ordersBetween(db, shopId, "'purchased', 'returned'",
                             ReportPeriod::day(QDate::fromString(day, dayFormat)), "raw");
    }
    std::vector<ProductDetail> details;
    // From product id to its place in details, so each product has one entry and the entries keep
    // the order in which the products were first met.
    std::map<QString, std::size_t> placeOf;
    for (const DbRow &row : rows) {
        const RegisterRequest::Info request = decodeRaw(row).request;
        for (const Product &line : request.product.value_or(std::vector<Product>{})) {
            // All four are dereferenced below, so a line lacking one of them stops the report
            // instead of being left out of the sums.
            if (!line.pid || !line.productName || !line.selling_price || !line.quantity)
                throw DbError(QStringLiteral("a stored line lacks its product, name, price or quantity"));
            const double q = isReturnLine(line) ? -*line.quantity : *line.quantity;
            ProductDetail detail;
            detail.productName = *line.productName;
            detail.sp = *line.selling_price;
            // Called only for its check: the price is shown as stored text, but an unreadable one
            // has to raise an error.
            readNumber(*line.selling_price, "selling price");
            const auto place = placeOf.find(*line.pid);
            if (place == placeOf.end()) {
                detail.quantity = Comman::numberText(clean(q));
                placeOf.emplace(*line.pid, details.size());
                details.push_back(std::move(detail));
            } else {
                ProductDetail &held = details[place->second];
                // The running quantity is held as its shown text, so it is read back, added to and
                // rounded to three decimals. That turns 0.1 + 0.2 = 0.30000000000000004 into 0.3,
                // and clean() covers sales and returns that cancel out.
                detail.quantity = Comman::numberText(clean(round3(readNumber(held.quantity, "quantity") + q)));
                held = std::move(detail);
            }
        }
    }
    SalesReportProductAndEmployeeWiseResponse response;
    response.Product_detail = std::move(details);
    return response;
}

// Lists the movements of one barcode: first the bill lines from the orders, newest first, then the
// stock entries. The two parts are appended one after the other and not merged by date.
ProductPerformanceReportResponse
ReportQueries::getProductPerformanceReport(SqliteConnection &db, const ProductPerfromance::Info &info,
                                           const QString &shopId)
{
    const QString barcode = info.barcode.value_or(QString());
    const ReportPeriod period = ReportPeriod::days(dayOf(info.startDate), dayOf(info.endDate));
    const DbRows rows = ordersBetween(db, shopId, "'purchased', 'returned'", period, "invId, raw, time");

    std::vector<ProductPerfromance::Record> records;
    for (const DbRow &row : rows) {
        const RegisterRequest::Info request = decodeRaw(row).request;
        const auto [date, time] = localDateAndTime(row.text(u"time"));
        for (const Product &line : request.product.value_or(std::vector<Product>{})) {
            // The barcode is inside the stored JSON, so every bill of the period is decoded and
            // the lines are filtered here. A line without a barcode compares as an empty one.
            if (line.barcode_id.value_or(QString()) != barcode)
                continue;
            double quantity = line.quantity.value_or(0);
            // The profit is that of the whole line, not of one unit: three pieces sold at 12 and
            // bought at 10 give 36 - 30 = 6, and a return of them gives -6.
            double profit =
                CheckoutEngine::lineAmount(LocalValues::number(line.selling_price, "selling_price"), line)
                - CheckoutEngine::lineAmount(line.purchase_price, line);
            ProductPerfromance::Record record;
            record.transectionType = QStringLiteral("Invoice No.");
            if (isReturnLine(line)) {
                record.transectionType = QStringLiteral("Return Invoice No.");
                quantity = -quantity;
                profit = -profit;
            }
            record.transectionNo = row.text(u"invId");
            record.MRP = line.price;
            record.SP = line.selling_price;
            record.PP = Json::Value(ordered_json(line.purchase_price));
            // A returned quantity of 0 was negated to -0 above, which clean() turns back into 0.
            record.quantity = Json::Value(ordered_json(clean(quantity)));
            // Rounded to a whole number with halves away from zero, so 2.5 becomes 3 and -2.5
            // becomes -3.
            record.Profit = Json::Value(ordered_json(static_cast<std::int64_t>(std::round(profit))));
            record.Date = date;
            record.Time = time;
            records.push_back(std::move(record));
        }
    }

    // Stock entries carry local entry dates.
    const QDate first = dayOf(info.startDate), last = dayOf(info.endDate);
    // Without two valid dates the stock entries are left out, as no bounds could be built for
    // them.
    if (first.isValid() && last.isValid()) {
        const DbRows entries = db.select(
            "SELECT grnNo, mrp, sellingPrice, purchasePrice, quantity, entryDate FROM grn "
            "WHERE shopId = ? AND barcode = ? AND entryDate >= ? AND entryDate <= ?",
            {shopId, barcode, QString(first.toString(dayFormat) + QStringLiteral(" 00:00:00")),
             QString(last.toString(dayFormat) + QStringLiteral(" 23:59:59"))});
        for (const DbRow &entry : entries) {
            const QString when = entry.text(u"entryDate").trimmed();
            const qsizetype blank = when.indexOf(u' ');
            ProductPerfromance::Record record;
            record.transectionType = QStringLiteral("GRN No.");
            record.transectionNo = entry.text(u"grnNo");
            record.MRP = entry.text(u"mrp");
            record.SP = entry.text(u"sellingPrice");
            // Purchase price and quantity go out as JSON texts just as the row gives them, whereas
            // the bill records above carry JSON numbers.
            record.PP = Json::Value(ordered_json(entry.text(u"purchasePrice").toStdString()));
            record.quantity = Json::Value(ordered_json(entry.text(u"quantity").toStdString()));
            record.Profit = Json::Value(ordered_json("0"));
            // The stored text is cut at its first blank into date and time; an entry without a
            // blank gives its whole text as the date and an empty time.
            record.Date = blank < 0 ? when : when.left(blank).trimmed();
            record.Time = blank < 0 ? QString() : when.mid(blank + 1).trimmed();
            records.push_back(std::move(record));
        }
    }
    ProductPerformanceReportResponse response;
    response.orderWiseArray = std::move(records);
    return response;
}

// Sums a month's purchases by tax rate, HSN number or category, whichever the request's type
// names.
PurchaseReportResponse ReportQueries::getPurchaseReport(SqliteConnection &db,
                                                        const PurchaseReportRequest::Info &info)
{
    const QString month = monthOrCurrent(info.invoiceDate);
    // The month is a prefix of the stored date text, so 2024-03% matches every day of March 2024.
    const QString prefix = month + u'%';
    PurchaseReportResponse response;
    response.invoiceDate = month;
    // Made before the type is looked at, so the detail part is present even when the type is
    // unknown; total_price is left unset in that case.
    response.order_detail.emplace();
    const char *column = groupColumn(info.type.value_or(QString()));
    std::vector<PurchaseReportModel::Records> records;
    if (column) {
        const std::string c(column);
        const bool byCategory = c == "categoryId";
        // The table r gives its own names to the columns, because those of the union differ from
        // branch to branch; the grouping below depends on k, q and v.
        std::string sql = "WITH r(k, q, v) AS (" + purchaseRows("g." + c, "p." + c) + ") ";
        if (byCategory) {
            // One row per category id, named as every report names a category.
            sql += "SELECT COALESCE(" + CatalogueImport::categoryNameSql("r.k") + ", 'Unkown') AS id, "
                   "SUM(q) AS QTY, SUM(v) AS Total FROM r GROUP BY r.k ORDER BY id";
        } else {
            // The keys are sorted by their number: as texts "12" would come before "5".
            sql += "SELECT k AS id, SUM(q) AS QTY, SUM(v) AS Total FROM r GROUP BY k "
                   "ORDER BY CAST(k AS REAL)";
        }
        // By category a return of the goods-received table counts wherever its date holds the month.
        const QString returnsPattern = byCategory ? QString(u'%' + month + u'%') : prefix;
        // Bound in the order of the branches in purchaseRows: received, returned goods, local
        // returns.
        const DbRows rows = db.select(sql, {prefix, returnsPattern, prefix});
        double total = 0;
        for (const DbRow &row : rows) {
            const QString value = purchaseValue(row);
            // Adds the amounts as shown, so the total matches the printed rows: two groups of
            // 1.004 show 1.00 each and make 2.00, not the 2.01 of their exact sum.
            total += readNumber(value, "total");
            records.push_back({row.text(u"id"), purchaseQuantity(row), value});
        }
        // Adding two-decimal values in binary can leave a tail again, so the sum is rounded once
        // more.
        response.total_price = clean(round2(total));
    }
    response.order_detail->records = std::move(records);
    return response;
}

PurchaseReportDetailsModelResponse
ReportQueries::getPurchaseDetailReport(SqliteConnection &db, const PurchaseReportDetailsModel::Info &info)
{
    const QString month = monthOrCurrent(info.invoiceDate);
    const QString prefix = month + u'%';
    // The supplier name comes from a subquery and not from a join, so a line whose supplier is
    // unknown stays in the sums with a NULL name.
    const std::string grnColumns =
        "strftime('%m', g.invoiceDate), g.distributorId, "
        "(SELECT name FROM supplier_detail WHERE supplierId = g.distributorId), g.gst";
    const std::string prnColumns =
        "strftime('%m', t.billing_Date), p.distributorId, "
        "(SELECT name FROM supplier_detail WHERE supplierId = p.distributorId), p.gst";
    // The four columns of the lists above fill m, d, n and k, and purchaseRows appends q and v, so
    // both lists must keep this order.
    const std::string sql = "WITH r(m, d, n, k, q, v) AS (" + purchaseRows(grnColumns, prnColumns)
                            + ") SELECT m AS Month, d AS distributorId, n AS DistributorName, k AS id, "
                              "SUM(q) AS QTY, SUM(v) AS Total FROM r GROUP BY m, d, n, k "
                              "ORDER BY m, d, n, CAST(k AS REAL)";
    std::vector<PurchaseReportDetailsModel::Records> records;
    // The same month prefix serves all three branches here, and the row's members are filled by
    // position.
    for (const DbRow &row : db.select(sql, {prefix, prefix, prefix}))
        records.push_back({row.text(u"Month"), row.text(u"distributorId"), row.text(u"DistributorName"),
                           row.text(u"id"), purchaseQuantity(row), purchaseValue(row)});
    PurchaseReportDetailsModelResponse response;
    response.purchase_detail.emplace();
    response.purchase_detail->records = std::move(records);
    response.invoiceDate = month;
    return response;
}

AllUserReportResponse ReportQueries::getalluserdetails(SqliteConnection &db, const QString &shopId)
{
    const DbRows rows = db.select("SELECT name, mobile, address, userId FROM user WHERE shopId = ? "
                                  "ORDER BY rowid",
                                  {shopId});
    AllUserReportResponse response;
    // A shop without users leaves users_detail unset, which differs from an empty list.
    if (rows.empty())
        return response;
    std::vector<AllUserReport::Records> users;
    users.reserve(rows.size());
    for (const DbRow &row : rows)
        users.push_back({row.text(u"name"), row.text(u"mobile"), row.text(u"address"), row.text(u"userId")});
    response.users_detail = std::move(users);
    return response;
}

CreditorsReportResponse ReportQueries::getcreditorreport(SqliteConnection &db, const QString &shopId,
                                                         const QString &shopName)
{
    // The inner query finds the time of each customer's newest entry and the join keeps only that
    // one. The flag is tested afterwards, so a customer whose newest entry has another flag is
    // left out even if older ones match. The left joins keep entries whose customer or employee is
    // no longer found. The shop id is bound twice, once for each level.
    const DbRows rows = db.select(
        "SELECT u.name AS CustName, u.email AS CustEmail, u.mobile AS CustMobile, "
        "u.address AS CustAddress, l.orderId, l.creditAmount, l.creditFlag, l.time, "
        "m.name AS EmployeeName, m.mobile AS EmployeeMobile, m.active AS EmployeeActiveOrNot, "
        "m.admin_flag AS IsAdmin FROM lending_table l "
        "JOIN (SELECT userId, MAX(time) AS latest FROM lending_table WHERE shopId = ? GROUP BY userId) x "
        "ON x.userId = l.userId AND x.latest = l.time "
        "LEFT JOIN user u ON u.userId = l.userId "
        "LEFT JOIN multiLogin m ON m.stafId = l.empId "
        "WHERE l.shopId = ? AND l.creditFlag IN ('P', 'CR') ORDER BY l.time DESC",
        {shopId, shopId});
    std::vector<CreditorsReport::Records> records;
    records.reserve(rows.size());
    for (const DbRow &row : rows) {
        CreditorsReport::Records r = LocalValues::recordFromRow<CreditorsReport::Records>(row);
        // The shop name is no column of the query, so it is added to each record here.
        r.ShopName = shopName;
        records.push_back(std::move(r));
    }
    CreditorsReportResponse response;
    response.records = std::move(records);
    return response;
}

UserReportResponse ReportQueries::customerNotes(SqliteConnection &db, const QString &mobile,
                                                const QString &shopId)
{
    UserReportResponse response;
    const std::optional<DbRow> customer =
        db.selectFirst("SELECT userId FROM user WHERE mobile = ? AND shopId = ? ORDER BY rowid",
                       {mobile, shopId});
    // An unknown mobile leaves the history unset, and so does a shop without any purchased order;
    // a known customer without bills in a shop that has some gets an empty list.
    if (!customer)
        return response;
    const QString userId = customer->text(u"userId");
    if (!db.selectFirst("SELECT 1 FROM orders WHERE shopId = ? AND status = 'purchased' LIMIT 1", {shopId}))
        return response;
    // A shop's year holds tens of thousands of bills: only those whose update names this
    // customer (the whole part of its stored userId, a loose test) are read, and the exact
    // comparison below decides.
    const DbRows rows = db.select("SELECT rowid AS id, ordersId, update_raw, time FROM orders "
                                  "WHERE shopId = ? AND status = 'purchased' "
                                  "AND CAST(json_extract(update_raw, '$.userId') AS INTEGER) = CAST(? AS INTEGER) "
                                  "ORDER BY time DESC",
                                  {shopId, userId});
    std::vector<UserReportModel::History> history;
    for (const DbRow &row : rows) {
        const CheckoutUpdateModel::Info update = decodeUpdate(row);
        // The cast in the query keeps only the leading whole number, so "12" and "12abc" both pass
        // it for customer 12; this comparison drops the wrong ones.
        if (update.userId != userId)
            continue;
        // The bill itself is fetched only once the customer is confirmed, so the larger text is
        // not read for bills that the loose test let through.
        const std::optional<DbRow> stored = db.selectFirst("SELECT raw FROM orders WHERE rowid = ?", {row.value(u"id")});
        // The list and this read are separate statements, so the row may be gone by now; the
        // report then fails instead of leaving a bill out unnoticed.
        if (!stored)
            throw DbError(QStringLiteral("a bill of the customer went away while it was read"));
        const RegisterRequest::Info request = decodeRaw(*stored).request;
        if (!request.totalAmount)
            throw DbError(QStringLiteral("a stored order has no total amount"));
        UserReportModel::Order order;
        order.orderId = row.text(u"ordersId");
        order.type = update.type;
        // The bill's amount as registered, before what the update changed; the total below comes
        // from the update.
        order.price = Comman::numberText(*request.totalAmount);
        // What the customer was asked to pay: after the discount, with any old balance.
        order.total = Comman::numberText(update.total);
        order.discount = QStringLiteral("0");
        order.instantDiscount = Comman::numberText(update.instant_discount);
        order.subtotal = Comman::numberText(update.subtotal);
        // Unlike the settlement, which shows "0", a figure that was not stored stays unset here.
        order.credit = storedTextOrNone(update.credit_value);
        order.pending = storedTextOrNone(update.pending_value);
        order.credit_clear = storedTextOrNone(update.past_credit);
        // The extra used is given under two names, here and in pendingUsed, from the same stored
        // value.
        order.pending_clear = storedTextOrNone(update.past_pending);
        order.pendingUsed = storedTextOrNone(update.past_pending);
        // Only the local date is kept; the time of day is dropped.
        order.time = localDateAndTime(row.text(u"time")).first;
        history.push_back(UserReportModel::History{std::move(order)});
    }
    response.history = std::move(history);
    return response;
}
