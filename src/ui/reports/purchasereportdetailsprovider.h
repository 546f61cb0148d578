/*
 * Keeps the latest purchase detail table and announces each replacement, so that whoever listens
 * to the change signal can redraw; reset clears it the same way.
 */
#pragma once

#include "shell/stateholder.h"

#include "records/shopreports.h"

/// The last purchase detail table.
class PurchaseReportDetailsProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;

    const PurchaseDetail &purchaseDetail() const { return m_detail; }
    void setPurchaseDetail(const PurchaseDetail &value)
    {
        m_detail = value;
        notifyListeners();
    }

    void reset() override
    {
        m_detail = {};
        notifyListeners();
    }

private:
    PurchaseDetail m_detail;
};
