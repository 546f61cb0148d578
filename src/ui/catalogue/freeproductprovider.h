/*
 * Stores the latest free-product reply and notifies listeners whenever it is replaced, a reset
 * being just the storing of an empty reply through the same path.
 */
#pragma once

#include "records/catalogue.h"
#include "shell/stateholder.h"

/// The last reply of the free-product list.
class FreeProductProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;

    const FreeProductInfoResponse &response() const { return m_response; }
    void setResponse(FreeProductInfoResponse response)
    {
        m_response = std::move(response);
        notifyListeners();
    }
    void reset() override { setResponse({}); }

private:
    FreeProductInfoResponse m_response;
};
