#pragma once

#include "checkout/paymentmath.h"

#include <QHash>
#include <QString>

#include <vector>

/// Which bill each payment amount of the counter was taken for. A cart's bill begins again each
/// time the cart is left without goods, whatever the road: sold, found sold after a lost answer,
/// dropped with ✕, emptied at logout or after a replace of the shop's data, its lines deleted
/// one by one. An amount taken before then was taken for a bill that is gone, and so was one
/// taken on another cart.
///
/// The cart store tells of every write that leaves a cart without goods (`cartEmptied`); the
/// payment card tells of every amount it takes (`taken`: typed, put back, or filled for the bill
/// it shows); the save asks which of the amounts it would book were taken for no bill of its
/// cart as it is now (`notForThisBill`), and books none of them. Each road that ends a sale
/// empties the amount fields too (CounterBill::clearSharedFields), so that the next bill shows
/// none: this record is what a road that did not is caught by.
class BillAmounts
{
public:
    /// The key of the main amount field, whose payment mode is the one chosen; a split field's key
    /// is its mode.
    static inline const QString mainField = QStringLiteral("\u0001main");

    /// The run's one record: the amount fields and the carts are the program's, not a screen's.
    static BillAmounts &instance();

    /// The cart holds no goods after a write that removed lines, or that ended its bill.
    void cartEmptied(qint64 cartNo);
    /// Every billing cart was emptied at once.
    void everyCartEmptied();

    /// The amount in `field` was taken for the bill of `cartNo` as it is now.
    void taken(const QString &field, int cartNo);
    /// Whether the amount in `field` was taken for the bill of `cartNo` as it is now.
    bool forThisBill(const QString &field, int cartNo) const;
    /// Of the amounts a save of `cartNo` would book (`shown`: the main field's first, then the
    /// split fields by mode, as PaymentMath::shownPayments gives them), those that hold money
    /// taken for no bill of the cart as it is now. An empty field, or one that reads 0, books
    /// nothing and is never named.
    std::vector<PaymentMath::PaymentField> notForThisBill(int cartNo,
                                                          const std::vector<PaymentMath::PaymentField> &shown) const;

    /// What the record holds of the fields, to be put back when the keys that moved them were no
    /// typing (a scan's).
    struct Stamp
    {
        int cartNo = 0;
        quint64 at = 0;
    };
    using Stamps = QHash<QString, Stamp>;
    Stamps stamps() const { return m_stamps; }
    void putBack(Stamps stamps) { m_stamps = std::move(stamps); }

private:
    quint64 emptiedAt(qint64 cartNo) const;

    /// Every event is numbered in the order it came.
    quint64 m_clock = 0;
    QHash<qint64, quint64> m_emptiedAt;
    quint64 m_everyCartEmptiedAt = 0;
    Stamps m_stamps;
};

/// The counter's words for an amount the save did not book.
namespace BillAmountsText {
/// "Swiggy ₹50.00 was typed before this cart was last emptied, or on another cart: it is emptied
/// and not booked. Check the payment and save again."
QString notBooked(const std::vector<PaymentMath::PaymentField> &fields);
inline const QString title = QStringLiteral("Amount of an earlier bill");
}
