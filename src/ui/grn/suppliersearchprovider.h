/*
 * Holds one supplier search reply and notifies listeners each time a new one replaces it.
 */
#pragma once

#include "records/grn.h"
#include "shell/stateholder.h"

/// The distributor list's last search result.
class SupplierSearchProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;

    const SupplierDetailResponse &response() const { return m_reply; }
    void setResponse(const SupplierDetailResponse &reply)
    {
        m_reply = reply;
        notifyListeners();
    }
    void reset() override
    {
        // Emptied before the base reset, so whatever that triggers already finds no old reply.
        m_reply = {};
        StateHolder::reset();
    }

private:
    SupplierDetailResponse m_reply;
};
