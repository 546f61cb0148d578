/*
 * Holds the loyalty scheme and the four rule figures for whoever listens to this holder. Every
 * setter stores first and notifies afterwards, so a listener that reads back during the
 * notification sees the new value.
 */
#pragma once

#include "records/admin.h"
#include "shell/stateholder.h"

/// The shop's loyalty scheme as last read, and the four figures of the two rule sentences
/// (each "0" until its field first changes).
class LoyalityProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;

    const LoyalityResponse &scheme() const { return m_scheme; }
    void setScheme(LoyalityResponse scheme)
    {
        m_scheme = std::move(scheme);
        notifyListeners();
    }
    QString rewardAmount() const { return m_rewardAmount; }
    QString rewardPoint() const { return m_rewardPoint; }
    QString redeemPoint() const { return m_redeemPoint; }
    QString redeemAmount() const { return m_redeemAmount; }
    void setRewardAmount(const QString &v) { set(m_rewardAmount, v); }
    void setRewardPoint(const QString &v) { set(m_rewardPoint, v); }
    void setRedeemPoint(const QString &v) { set(m_redeemPoint, v); }
    void setRedeemAmount(const QString &v) { set(m_redeemAmount, v); }
    // The fields are cleared before the base reset runs, so whatever that sets off meets the empty
    // scheme and the "0" figures.
    void reset() override
    {
        m_scheme = {};
        m_rewardAmount = m_rewardPoint = m_redeemPoint = m_redeemAmount = QStringLiteral("0");
        StateHolder::reset();
    }

private:
    // Notifies even when the value is unchanged, so a listener that writes back into its source
    // must compare first, as the set-up screen's redraw does.
    void set(QString &field, const QString &value)
    {
        field = value;
        notifyListeners();
    }

    LoyalityResponse m_scheme;
    QString m_rewardAmount = QStringLiteral("0");
    QString m_rewardPoint = QStringLiteral("0");
    QString m_redeemPoint = QStringLiteral("0");
    QString m_redeemAmount = QStringLiteral("0");
};
