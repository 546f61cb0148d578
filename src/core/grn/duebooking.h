#pragma once

#include "grn/abovedue.h"
#include "records/grn.h"

#include <QString>

#include <optional>

/// A payment of a GRN's due ("Pay Due Amount" of GRN History and of a distributor's history, in
/// both data modes) is judged and booked against the due as it stands when it is booked, never
/// against the figure the list loaded: the booking reads the GRN's due again (in the shop file
/// inside the write that books the payment; on the back end just before sending, the body then
/// carrying the due as read) and books only when that is still the due the person was shown and
/// answered. When another payment moved it meanwhile, nothing is booked: the person is shown the
/// due now and asked again, so that the ledger never shows a due leaving out a payment.
namespace DueBooking {

/// Whether the due read now differs from the due shown, to the paisa.
bool moved(double shown, double now);

/// What PAY of `amount` (as typed) asks on a GRN shown with a due of `shown` whose due stands at
/// `now`: when the due has not moved, the question above the due (AboveDue::duePayment) or
/// nothing; when it moved, always a question naming the due now, with the words above the due
/// when the amount is above it.
std::optional<AboveDue::Question> question(const QString &amount, double shown, double now);

/// What one booking came to.
struct Outcome
{
    enum class Kind {
        Booked,    ///< the payment is in the ledger
        NotBooked, ///< refused; nothing booked
        Moved,     ///< the due was no longer the one shown; nothing booked
        Gone,      ///< the GRN's due could not be found; nothing booked
    };
    Kind kind = Kind::NotBooked;
    /// Booked: the GRN's due after the payment. Moved: the due as it stands now, as read.
    QString due;

    bool booked() const { return kind == Kind::Booked; }
    bool operator==(const Outcome &) const = default;
};

/// Judges `payment` (its `paid` and its `dueAmount`, the due the person was shown and answered)
/// against `now`, the GRN's due as read at its booking (none when the GRN was not found): Booked
/// with the due after the payment when the due has not moved, Moved with `now` when it has.
/// A `paid` or a `dueAmount` that reads as no figure gives NotBooked.
Outcome judge(const PayGrnDueAmount::Info &payment, const std::optional<QString> &now);

/// One dialog's PAY as a machine: the dialog reports PAY pressed, each answer to a question and
/// each booking's outcome; each report answers the step the dialog carries out next.
class Road
{
public:
    enum class Step {
        Ask,  ///< ask question(); report the answer
        Book, ///< book payment(); report its outcome
        Back, ///< back to the amount, nothing booked
        Tell, ///< say told(), nothing booked
        Done, ///< booked: the GRN's due is dueAfter()
    };

    /// `shownDue`: the GRN's due as the list showed it.
    explicit Road(QString shownDue);

    /// PAY pressed with `amount`, through the dialog's own checks.
    Step pressed(const QString &amount);
    /// The open question answered; `go` books the amount as typed.
    Step answered(bool go);
    /// The outcome of the booking of payment().
    Step booked(const Outcome &outcome);

    /// The due the dialog shows: the list's, or the one read at a booking since.
    const QString &shownDue() const { return m_shown; }
    /// The list no longer shows this GRN's due: a booking found it moved, or found no due.
    bool listOutOfDate() const { return m_outOfDate; }
    const std::optional<AboveDue::Question> &question() const { return m_question; }
    /// `row` with the amount pressed, against the due shown.
    PayGrnDueAmount::Info payment(PayGrnDueAmount::Info row) const;
    const QString &dueAfter() const { return m_after; }
    QString told() const;

private:
    QString m_shown;
    QString m_amount;
    std::optional<AboveDue::Question> m_question;
    QString m_after;
    bool m_outOfDate = false;
};

}
