/*
 * Keeps one settlement reply and notifies its listeners after each replacement, so they can read
 * the new figures at once. A reset works alike, with an empty reply.
 */
#pragma once

#include "shell/stateholder.h"

#include "records/shopreports.h"

/// The last settlement reply, shown until the next load answers.
class SettlementReportProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;

    const SettlementReportResponse &settlementReportResponse() const { return m_reply; }
    void setSettlementReportResponse(const SettlementReportResponse &value)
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
    SettlementReportResponse m_reply;
};
