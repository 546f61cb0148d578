/*
 * Holds the latest reply with the stock totals and tells listeners when it is replaced.
 */
#pragma once

#include "records/grn.h"
#include "shell/stateholder.h"

/// The stock totals of the GRN history's bottom bar.
class GrnTotalStockPurchasePriceProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;

    const GrnTotalStockPurchasePriceResponse &totalStockPurchasePriceResponse() const { return m_reply; }
    void setTotalStockPurchasePriceResponse(const GrnTotalStockPurchasePriceResponse &reply)
    {
        // Stored before the notice, so a listener reading the getter sees the new figures.
        m_reply = reply;
        notifyListeners();
    }
    void reset() override
    {
        // Emptied first, so the old totals are gone before the base class resets.
        m_reply = {};
        StateHolder::reset();
    }

private:
    GrnTotalStockPurchasePriceResponse m_reply;
};
