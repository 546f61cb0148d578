/*
 * Weighs a typed amount against a limit and words a question when it is higher. Both entry points
 * read the text through one helper, compare in whole paise and then fill in the words. They keep
 * no state and book nothing, so the caller acts on the answer. An empty result also covers text
 * that gives no finite figure, so it does not show that the amount is valid.
 */
#include "grn/abovedue.h"

#include "common/comman.h"
#include "common/moneyformat.h"

#include <cmath>

namespace AboveDue {

bool isAbove(double amount, double limit)
{
    // Comparing whole paise drops binary residue: 0.1 + 0.2 against 0.3 compares 30 with 30, so it
    // is not above.
    return std::llround(amount * 100) > std::llround(limit * 100);
}

namespace {
std::optional<double> figureOf(const QString &text)
{
    const std::optional<double> read = Comman::tryParseAmount(text);
    // llround in isAbove has no specified result for NaN or infinity, so both stop here.
    if (!read || !std::isfinite(*read))
        return std::nullopt;
    return read;
}
}

std::optional<Question> duePayment(const QString &amount, double due)
{
    const std::optional<double> paid = figureOf(amount);
    if (!paid || !isAbove(*paid, due))
        return std::nullopt;
    // Below zero here: a due of 100 and 150.50 paid give -50.5, negated for the excess and kept
    // signed for the GRN's due.
    const double left = std::round((due - *paid) * 100) / 100;
    Question q;
    q.title = QStringLiteral("More than the due");
    q.message = QStringLiteral("%1 is more than this GRN's due of %2. Paid so, the distributor is booked %3 more "
                               "than is owed, and the GRN shows a due of %4.")
                    .arg(MoneyFormat::rupees(*paid), MoneyFormat::rupees(due), MoneyFormat::rupees(-left),
                         Comman::formatDouble(left));
    q.change = QStringLiteral("Change the amount");
    q.go = QStringLiteral("Pay %1").arg(MoneyFormat::rupees(*paid));
    return q;
}

std::optional<Question> paidAtSave(const QString &paid, double total)
{
    const std::optional<double> amount = figureOf(paid);
    if (!amount || !isAbove(*amount, total))
        return std::nullopt;
    Question q;
    q.title = QStringLiteral("Paid more than the total");
    q.message = QStringLiteral("The paid amount %1 is more than this GRN's total of %2. Saved so, the distributor is "
                               "booked %3 more than the goods cost, and the GRN shows a due of %4.")
                    .arg(MoneyFormat::rupees(*amount), MoneyFormat::rupees(total),
                         MoneyFormat::rupees(*amount - total), Comman::formatDouble(total - *amount));
    q.change = QStringLiteral("Change the amount");
    q.go = QStringLiteral("Save with %1 paid").arg(MoneyFormat::rupees(*amount));
    return q;
}

}
