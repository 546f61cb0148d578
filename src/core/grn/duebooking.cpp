/*
 * Settles a due payment whose GRN may have changed between showing and booking. judge() compares
 * the due carried by the payment with the one just read, and Road turns such outcomes into the
 * dialog's next step. The calls run pressed(), answered() if a question is open, a booking of
 * payment(), then booked(), which can open a new question and lead back to answered(). Nothing
 * here writes to the ledger; the caller does the booking.
 */
#include "grn/duebooking.h"

#include "common/comman.h"
#include "common/moneyformat.h"
#include "localdb/purchasenotes.h"

#include <cmath>

namespace DueBooking {
namespace {
std::optional<double> dueOf(const std::optional<QString> &text)
{
    const std::optional<double> due = text ? Comman::tryParseDouble(*text) : std::nullopt;
    if (!due || !std::isfinite(*due))
        return std::nullopt;
    return due;
}
}

bool moved(double shown, double now)
{
    return std::llround(shown * 100) != std::llround(now * 100);
}

std::optional<AboveDue::Question> question(const QString &amount, double shown, double now)
{
    // Measured against the due now: shown 500, now 300 and 400 typed is above by 100, though it
    // was below the figure shown.
    std::optional<AboveDue::Question> above = AboveDue::duePayment(amount, now);
    if (!moved(shown, now))
        return above;
    const std::optional<double> paid = Comman::tryParseAmount(amount);
    AboveDue::Question q;
    q.title = QStringLiteral("The due has changed");
    q.message = QStringLiteral("This GRN's due is now %1, not the %2 shown: a payment was booked on it meanwhile.")
                    .arg(MoneyFormat::rupees(now), MoneyFormat::rupees(shown));
    if (above)
        q.message += u' ' + above->message;
    else if (paid)
        q.message += QStringLiteral(" Paid so, the GRN shows a due of %1.")
                         .arg(Comman::formatDouble(std::round((now - *paid) * 100) / 100));
    q.change = QStringLiteral("Change the amount");
    q.go = paid ? QStringLiteral("Pay %1").arg(MoneyFormat::rupees(*paid)) : QStringLiteral("Pay");
    return q;
}

Outcome judge(const PayGrnDueAmount::Info &payment, const std::optional<QString> &now)
{
    const std::optional<double> shown = dueOf(payment.dueAmount);
    const std::optional<double> paid = payment.paid ? Comman::tryParseAmount(*payment.paid) : std::nullopt;
    // Checked before the due now, so an unreadable amount gives NotBooked even when the GRN is not
    // found.
    if (!shown || !paid)
        return {Outcome::Kind::NotBooked, {}};
    const std::optional<double> due = dueOf(now);
    if (!due)
        return {Outcome::Kind::Gone, {}};
    // Shown 500 and now 300 stops here, whatever the amount. With both at 500, paying 200 leaves
    // 300, and paying 600 is still Booked, with a due of -100.
    if (moved(*shown, *due))
        return {Outcome::Kind::Moved, *now};
    return {Outcome::Kind::Booked, PurchaseNotes::amountText(std::round((*due - *paid) * 100) / 100)};
}

Road::Road(QString shownDue) : m_shown(std::move(shownDue)) {}

Road::Step Road::pressed(const QString &amount)
{
    m_amount = amount;
    const double shown = dueOf(m_shown).value_or(0.0);
    // Passing the shown due twice rules out a moved due, so only the question above the due can
    // come up.
    m_question = DueBooking::question(amount, shown, shown);
    return m_question ? Step::Ask : Step::Book;
}

Road::Step Road::answered(bool go)
{
    // With no question open, even a yes books nothing; the reset below makes a repeated answer end
    // here.
    if (!m_question)
        return Step::Back;
    m_question.reset();
    return go ? Step::Book : Step::Back;
}

Road::Step Road::booked(const Outcome &outcome)
{
    m_question.reset();
    switch (outcome.kind) {
    case Outcome::Kind::Booked:
        m_after = outcome.due;
        return Step::Done;
    case Outcome::Kind::Moved: {
        // The old due is read before m_shown is replaced; otherwise question() would compare the
        // new due with itself and see no move. Replacing it lets the next payment() carry the due
        // the person is now asked about.
        const double before = dueOf(m_shown).value_or(0.0);
        m_shown = outcome.due;
        m_outOfDate = true;
        m_question = DueBooking::question(m_amount, before, dueOf(m_shown).value_or(0.0));
        return m_question ? Step::Ask : Step::Back;
    }
    case Outcome::Kind::Gone:
        m_outOfDate = true;
        return Step::Tell;
    // The shown due and the out-of-date mark stay as they were, so PAY can be pressed again.
    case Outcome::Kind::NotBooked:
        break;
    }
    return Step::Back;
}

PayGrnDueAmount::Info Road::payment(PayGrnDueAmount::Info row) const
{
    row.paid = m_amount;
    row.dueAmount = m_shown;
    return row;
}

QString Road::told() const
{
    return QStringLiteral("This GRN's due could not be read again, so nothing was paid. Close this dialog to load the "
                          "list again.");
}
}
