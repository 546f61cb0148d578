/*
 * Turns the texts of the payment panel into numbers and decides from them whether a bill may be
 * saved. Payment texts pass through amountValue, so an empty field counts as 0 and an unreadable
 * one yields no value, which the sums and dues hand on instead of guessing. Only the discount text
 * throws. Nothing is stored here: each result depends on its arguments alone.
 */
#include "checkout/paymentmath.h"

#include "common/comman.h"
#include "common/errors.h"
#include "common/money.h"

#include <cmath>

namespace {

double readNumber(const QString &text)
{
    const auto value = Comman::tryParseAmount(text);
    if (!value)
        throw PosError(QStringLiteral("Not a number: ") + text);
    return *value;
}

// Whole paise let amounts be compared exactly. Rounding is needed because 0.29 * 100 falls just
// under 29 in a double, and truncation would give 28.
qint64 paise(double amount) { return std::llround(round2(amount) * 100); }

} // namespace

double PaymentMath::instantDiscount(const QString &text, double subtotal)
{
    if (text.indexOf(QLatin1Char('%'), 1) < 0) {
        const double v = readNumber(text);
        return v > 0 && v < subtotal ? v : 0.0;
    }
    const double p = readNumber(text.left(text.indexOf(QLatin1Char('%'))));
    return p > 0 && p < 100 ? p / 100 * subtotal : 0.0;
}

PaymentMath::RoundOff PaymentMath::roundOff(double grandTotal)
{
    // For 99.50 the nearest rupee is 100, so d is -0.5, the text shows the positive 0.5 and the
    // total becomes 100.
    const double d = round2(grandTotal - std::round(grandTotal));
    return RoundOff{Comman::numberText(-d), grandTotal - d};
}

std::optional<double> PaymentMath::amountValue(const QString &text)
{
    if (text.isEmpty() || text == QLatin1String("-"))
        return 0.0;
    return Comman::tryParseAmount(text);
}

std::optional<double> PaymentMath::dueAfterEdit(double due, const QString &oldText,
                                                const QString &newText)
{
    const auto before = amountValue(oldText);
    const auto after = amountValue(newText);
    if (!before || !after)
        return std::nullopt;
    // With 100 due, changing "20" to "50" leaves 70.
    return round2(due - (*after - *before));
}

std::vector<PaymentMath::PaymentField>
PaymentMath::shownPayments(const QString &selectedMode, const QString &mainText,
                           const std::vector<PaymentField> &splitFields)
{
    // The main field goes in first, so a split field of the selected mode is dropped and not
    // counted twice.
    std::vector<PaymentField> shown{{selectedMode, mainText}};
    for (const PaymentField &field : splitFields) {
        bool known = false;
        for (const PaymentField &s : shown)
            known = known || s.first == field.first;
        if (!known)
            shown.push_back(field);
    }
    return shown;
}

std::optional<double> PaymentMath::paidAmount(const std::vector<PaymentField> &payments)
{
    double sum = 0;
    for (const PaymentField &p : payments) {
        const auto v = amountValue(p.second);
        if (!v)
            return std::nullopt;
        sum += *v;
    }
    return sum;
}

std::optional<double> PaymentMath::dueAmount(double grandTotal,
                                             const std::vector<PaymentField> &payments,
                                             const QString &creditAction, double creditValue)
{
    const auto paid = paidAmount(payments);
    if (!paid)
        return std::nullopt;
    // Extras carry a negative value and so raise the due: 500 less 300 paid less -50 leaves 250.
    return round2(grandTotal - *paid - (creditAction.isEmpty() ? 0.0 : creditValue));
}

std::optional<QString> PaymentMath::saveRefusal(const SaveCheck &check)
{
    if (!check.verified)
        return QStringLiteral("Click on Verify Number");
    // A Verify refuses a cart without goods; these went after it.
    if (check.noGoods)
        return emptyCartText;
    // An amount that does not read is named first: the due the card shows is then not what
    // stands in the way.
    for (const PaymentField &p : check.payments) {
        // Negatives are refused per field because the sum would hide them: 150 and -50 would
        // settle a bill of 100.
        const auto value = amountValue(p.second);
        if (!value || *value < 0)
            return QStringLiteral("Enter a valid amount for ") + p.first;
    }
    const auto due = dueAmount(check.grandTotal, check.payments, check.creditAction, check.creditValue);
    if (check.dueAmount != 0 || !due || paise(*due) != 0)
        return QStringLiteral("Due amount should be zero");
    return std::nullopt;
}
