/*
 * Holds one distributor reply for its listeners; setResponse() replaces it before notifying, so a
 * listener that redraws from response() already sees the new one.
 */
#pragma once

#include "records/grn.h"
#include "shell/stateholder.h"

/// The distributor list's last full load.
class AllSupplierProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;

    const AllSupplierDetailResponse &response() const { return m_reply; }
    void setResponse(const AllSupplierDetailResponse &reply)
    {
        m_reply = reply;
        notifyListeners();
    }
    void reset() override
    {
        m_reply = {};
        StateHolder::reset();
    }

private:
    AllSupplierDetailResponse m_reply;
};
