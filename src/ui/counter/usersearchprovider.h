#pragma once

#include "shell/stateholder.h"

#include "records/counter.h"

#include <optional>

/// The customer search reply of the creditors report search, kept above its screen.
class UserSearchProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;

    const std::optional<CustomerSearchResponse> &customerSearchResponse() const { return m_reply; }
    void setCustomerSearchResponse(const CustomerSearchResponse &reply)
    {
        m_reply = reply;
        notifyListeners();
    }

    void reset() override
    {
        m_reply.reset();
        notifyListeners();
    }

private:
    std::optional<CustomerSearchResponse> m_reply;
};
