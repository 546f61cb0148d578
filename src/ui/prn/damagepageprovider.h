#pragma once

#include "shell/stateholder.h"

#include <QString>

/// The damaged-products screen: result list hidden and damage quantity "1" at first.
class DamagePageProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;

    bool isResultVisible() const { return m_resultVisible; }
    QString damageQty() const { return m_damageQty; }
    void setResultVisible(bool visible)
    {
        m_resultVisible = visible;
        notifyListeners();
    }
    void setDamageQty(const QString &qty)
    {
        m_damageQty = qty;
        notifyListeners();
    }
    void reset() override
    {
        m_resultVisible = false;
        m_damageQty = QStringLiteral("1");
        notifyListeners();
    }

private:
    bool m_resultVisible = false;
    QString m_damageQty = QStringLiteral("1");
};
