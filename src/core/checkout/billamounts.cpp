/*
 * Tells whether an amount belongs to a cart's present bill by comparing numbers drawn from one
 * counter. Emptying a cart and taking an amount each raise `m_clock`, so a stamp holds only if it
 * names the same cart and is newer than that cart's last emptying. The check before a save reads
 * this record without changing it.
 */
#include "checkout/billamounts.h"

#include "common/comman.h"
#include "common/moneyformat.h"

#include <QStringList>

#include <algorithm>

BillAmounts &BillAmounts::instance()
{
    static auto *record = new BillAmounts;
    return *record;
}

void BillAmounts::cartEmptied(qint64 cartNo)
{
    m_emptiedAt[cartNo] = ++m_clock;
}

void BillAmounts::everyCartEmptied()
{
    m_everyCartEmptiedAt = ++m_clock;
}

quint64 BillAmounts::emptiedAt(qint64 cartNo) const
{
    // With cart 2 emptied at 3 and every cart at 5, the answer is 5.
    return std::max(m_emptiedAt.value(cartNo, 0), m_everyCartEmptiedAt);
}

void BillAmounts::taken(const QString &field, int cartNo)
{
    m_stamps.insert(field, Stamp{cartNo, ++m_clock});
}

bool BillAmounts::forThisBill(const QString &field, int cartNo) const
{
    const auto stamp = m_stamps.constFind(field);
    // An amount taken at 4 fails once its cart is emptied at 5; a field never stamped fails too.
    return stamp != m_stamps.constEnd() && stamp->cartNo == cartNo && stamp->at > emptiedAt(cartNo);
}

std::vector<PaymentMath::PaymentField>
BillAmounts::notForThisBill(int cartNo, const std::vector<PaymentMath::PaymentField> &shown) const
{
    std::vector<PaymentMath::PaymentField> gone;
    for (size_t i = 0; i < shown.size(); ++i) {
        const auto &[mode, text] = shown[i];
        const std::optional<double> value = PaymentMath::amountValue(text);
        // Text that reads as no number is not skipped, so it can be named as well.
        if (value && *value == 0)
            continue;
        // The first entry is the main field, stamped under `mainField` whatever its mode.
        if (!forThisBill(i == 0 ? mainField : mode, cartNo))
            gone.push_back(shown[i]);
    }
    return gone;
}

QString BillAmountsText::notBooked(const std::vector<PaymentMath::PaymentField> &fields)
{
    QStringList named;
    for (const auto &[mode, text] : fields) {
        const std::optional<double> value = PaymentMath::amountValue(text);
        named << mode + u' ' + (value ? MoneyFormat::rupees(*value) : u'"' + text + u'"');
    }
    const bool one = named.size() == 1;
    return named.join(QStringLiteral(", ")) + (one ? QStringLiteral(" was") : QStringLiteral(" were"))
        + QStringLiteral(" typed for an earlier bill (before this cart was last emptied, or on another cart): ")
        + (one ? QStringLiteral("it is") : QStringLiteral("they are"))
        + QStringLiteral(" emptied and not booked. Check the payment and save again.");
}
