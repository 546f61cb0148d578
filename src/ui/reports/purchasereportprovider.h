#pragma once

#include "shell/stateholder.h"

#include "records/shopreports.h"

/// The last purchase report and its order detail, stored together so that the table and the
/// grand total always come from the same reply.
class PurchaseReportProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;

    const PurchaseReportResponse &purchaseReportResponse() const { return m_reply; }
    const PurchaseReportModel::OrderDetail &orderDetail() const { return m_detail; }
    void setReport(const PurchaseReportResponse &reply)
    {
        m_detail = reply.order_detail.value_or(PurchaseReportModel::OrderDetail{});
        m_reply = reply;
        notifyListeners();
    }

    void reset() override
    {
        m_reply = {};
        m_detail = {};
        notifyListeners();
    }

private:
    PurchaseReportResponse m_reply;
    PurchaseReportModel::OrderDetail m_detail;
};
