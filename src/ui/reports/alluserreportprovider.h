/*
 * Keeps the last customer list reply and tells the listeners when it is replaced or reset; the
 * reply changes before the notice, so a listener that reads it back gets the new one.
 */
#pragma once

#include "shell/stateholder.h"

#include "records/shopreports.h"

/// The creditors report's list of all customers.
class AllUserReportProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;

    const AllUserReportResponse &allUserReportResponse() const { return m_reply; }
    void setAllUserReportResponse(const AllUserReportResponse &value)
    {
        m_reply = value;
        notifyListeners();
    }

    void reset() override
    {
        m_reply = {};
        notifyListeners();
    }

private:
    AllUserReportResponse m_reply;
};
