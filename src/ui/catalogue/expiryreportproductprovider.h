/*
 * Keeps the latest expiry report reply and notifies listeners on each replacement, so a screen can
 * redraw from the stored copy; resetting stores an empty reply the same way.
 */
#pragma once

#include "records/catalogue.h"
#include "shell/stateholder.h"

/// The last reply of the expiry report.
class ExpiryReportProductProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;

    const ShopProductInfoResponse &response() const { return m_response; }
    void setResponse(ShopProductInfoResponse response)
    {
        m_response = std::move(response);
        notifyListeners();
    }
    void reset() override { setResponse({}); }

private:
    ShopProductInfoResponse m_response;
};
