/*
 * Keeps the last credit list reply for the screens that show it; setting or resetting it stores
 * first and notifies second, because listeners read the reply again when they are told.
 */
#pragma once

#include "shell/stateholder.h"

#include "records/shopreports.h"

/// The creditors report's list of open credit entries.
class CreditorsReportProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;

    const CreditorsReportResponse &creditorsReportResponse() const { return m_reply; }
    void setCreditorsReportResponse(const CreditorsReportResponse &value)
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
    CreditorsReportResponse m_reply;
};
