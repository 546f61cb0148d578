#pragma once

#include "records/paymentmodes.h"
#include "shell/stateholder.h"

/// Every payment mode with the shop's ticks, as the payment-mode screen last loaded them.
class PaymentModeProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;

    const PaymentModeResponse &modes() const { return m_modes; }
    PaymentModeResponse &modes() { return m_modes; }
    void setModes(PaymentModeResponse modes)
    {
        m_modes = std::move(modes);
        notifyListeners();
    }
    void reset() override
    {
        m_modes = {};
        StateHolder::reset();
    }

private:
    PaymentModeResponse m_modes;
};
