#pragma once

#include <QString>

#include <optional>

/// Money paid to a distributor above what a GRN asks is booked only when chosen knowingly: a
/// due payment above the GRN's due (GRN History's PAY and the distributor's) and a paid amount
/// above the GRN's total at its SAVE are asked about first, in both data modes, naming the
/// amount, what it is above and by how much. Nothing is refused: a distributor may be paid in
/// advance, and the GRN then shows a due below zero.
namespace AboveDue {

struct Question
{
    QString title;
    QString message;
    QString change; ///< the answer that goes back to the amount; nothing is booked
    QString go;     ///< the answer that books the amount as typed
};

/// What PAY of `amount` (as typed) asks against a GRN whose due is `due`; nothing when the
/// amount is not above the due to the paisa, or does not read as a figure.
std::optional<Question> duePayment(const QString &amount, double due);
/// What SAVE asks of a paid amount (as typed) above the GRN's `total`; nothing otherwise.
std::optional<Question> paidAtSave(const QString &paid, double total);
/// Whether `amount` is more than `limit` to the paisa.
bool isAbove(double amount, double limit);

}
