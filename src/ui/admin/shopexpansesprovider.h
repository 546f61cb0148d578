/*
 * Holds the two server answers the expense screens draw from. Each setter stores the answer before
 * it notifies, so a listener that redraws at once reads the new rows, and reset() empties both
 * before the base class's own reset runs.
 */
#pragma once

#include "records/admin.h"
#include "shell/stateholder.h"

/// The month's expenses on show and the log of the expense opened last.
class ShopExpansesProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;

    const ShopExpensesResponse &expenses() const { return m_expenses; }
    void setExpenses(ShopExpensesResponse expenses)
    {
        m_expenses = std::move(expenses);
        notifyListeners();
    }
    const ShopExpensesLogResponse &log() const { return m_log; }
    void setLog(ShopExpensesLogResponse log)
    {
        m_log = std::move(log);
        notifyListeners();
    }
    void reset() override
    {
        m_expenses = {};
        m_log = {};
        StateHolder::reset();
    }

private:
    ShopExpensesResponse m_expenses;
    ShopExpensesLogResponse m_log;
};
