#pragma once

#include "records/grn.h"
#include "shell/stateholder.h"

/// The list the GRN histories show and the product lines of the GRN detail, shared by the
/// history, the distributor history and the detail.
class GrnHistoryProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;

    const GrnTransactionHistoryResponse &grnHistoryResponse() const { return m_history; }
    const IndividualGrnProductDetailResponse &grnProductDetailResponse() const { return m_lines; }

    void setGrnHistoryResponse(const GrnTransactionHistoryResponse &reply)
    {
        m_history = reply;
        notifyListeners();
    }
    void setGrnProductDetailResponse(const IndividualGrnProductDetailResponse &reply)
    {
        m_lines = reply;
        notifyListeners();
    }
    /// Replaces the due of the row at `index` (nothing when there is no such row).
    void setDueAmountAtPosition(int index, const QString &due)
    {
        if (m_history.records && index >= 0 && size_t(index) < m_history.records->size())
            (*m_history.records)[size_t(index)].dueAmount = due;
        notifyListeners();
    }

    void reset() override
    {
        m_history = {};
        m_lines = {};
        StateHolder::reset();
    }

private:
    GrnTransactionHistoryResponse m_history;
    IndividualGrnProductDetailResponse m_lines;
};
