#pragma once

#include "records/salesreport.h"
#include "shell/stateholder.h"

#include <QString>

#include <optional>

/// The sales report's last answers for the whole run: the GST reply, the HSN or category
/// reply with its rows, and the grouping on display ("GST" at the start).
class SalesReportProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;

    QString grouping() const { return m_grouping; }
    void setGrouping(const QString &grouping)
    {
        m_grouping = grouping;
        notifyListeners();
    }

    const std::optional<SalesReportResponseGst> &gstReply() const { return m_gst; }
    void setGstReply(SalesReportResponseGst reply)
    {
        m_gst = std::move(reply);
        notifyListeners();
    }

    const std::optional<SalesReportResponse> &groupedReply() const { return m_grouped; }
    /// The rows of the grouped reply (none when it had no order detail).
    const std::optional<SalesReportModel::OrderDetail> &orderDetail() const { return m_orderDetail; }
    void setGroupedReply(SalesReportResponse reply)
    {
        m_orderDetail = reply.order_detail;
        m_grouped = std::move(reply);
        notifyListeners();
    }

    void reset() override
    {
        m_gst.reset();
        m_grouped.reset();
        m_orderDetail.reset();
        setGrouping(QStringLiteral("GST"));
    }

private:
    QString m_grouping = QStringLiteral("GST");
    std::optional<SalesReportResponseGst> m_gst;
    std::optional<SalesReportResponse> m_grouped;
    std::optional<SalesReportModel::OrderDetail> m_orderDetail;
};
