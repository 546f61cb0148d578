/*
 * Holds the latest reply with one customer's bills and notifies its listeners after each change,
 * whether a new reply is set or reset() empties it.
 */
#pragma once

#include "shell/stateholder.h"

#include "records/shopreports.h"

/// One customer's purchased bills.
class UserReportProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;

    const UserReportResponse &userReportResponse() const { return m_reply; }
    void setUserReportResponse(const UserReportResponse &value)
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
    UserReportResponse m_reply;
};
