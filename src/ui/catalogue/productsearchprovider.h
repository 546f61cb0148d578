#pragma once

#include "records/counter.h"
#include "shell/stateholder.h"

#include <vector>

/// The product search's result list; kept when the screen is left with its back arrow.
class ProductSearchProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;

    const std::vector<BillingPage::Products> &productSearchList() const { return m_list; }
    void setProductSearchList(std::vector<BillingPage::Products> list)
    {
        m_list = std::move(list);
        notifyListeners();
    }
    void reset() override { setProductSearchList({}); }

private:
    std::vector<BillingPage::Products> m_list;
};
