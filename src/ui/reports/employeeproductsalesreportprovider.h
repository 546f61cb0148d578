/*
 * Holds one reply in memory between the code that loads it and the views that show it: a setter
 * stores the new value first and notifies afterwards, so a listener reading back through the
 * getter sees the new data.
 */
#pragma once

#include "shell/stateholder.h"

#include "records/shopreports.h"

/// The last product-wise sales reply; its employee list is never filled.
class EmployeeProductSalesReportProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;

    const SalesReportProductAndEmployeeWiseResponse &salesReportProductAndEmployeeWiseResponse() const { return m_reply; }
    void setSalesReportProductAndEmployeeWiseResponse(const SalesReportProductAndEmployeeWiseResponse &value)
    {
        m_reply = value;
        notifyListeners();
    }
    const std::vector<EmployeeDetail> &employeeList() const { return m_employees; }
    void setEmployeeList(const std::vector<EmployeeDetail> &value)
    {
        m_employees = value;
        notifyListeners();
    }

    void reset() override
    {
        // Both members are emptied before the single notification, so no listener sees a
        // half-cleared state.
        m_reply = {};
        m_employees = {};
        notifyListeners();
    }

private:
    SalesReportProductAndEmployeeWiseResponse m_reply;
    std::vector<EmployeeDetail> m_employees;
};
