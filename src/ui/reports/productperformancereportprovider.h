/*
 * Keeps one reply for the views that listen to it: the setter and reset() both change the stored
 * value first and notify afterwards, so a listener that reads the getter sees the new state.
 */
#pragma once

#include "shell/stateholder.h"

#include "records/shopreports.h"

/// The last product performance reply; emptied when its screen closes.
class ProductPerformanceReportProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;

    const ProductPerformanceReportResponse &productPerformanceReportResponse() const { return m_reply; }
    void setProductPerformanceReportResponse(const ProductPerformanceReportResponse &value)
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
    ProductPerformanceReportResponse m_reply;
};
