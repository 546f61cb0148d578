#pragma once

#include "shell/stateholder.h"

#include "records/counter.h"

#include <vector>

/// The damaged-products screen's pick list, kept above the screen for the run: a list that
/// was showing when the screen closed shows again when it is next opened.
class DamagePageProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;

    const std::vector<BillingPage::Products> &productSearchList() const { return m_products; }
    /// Replaces the pick list's products.
    void setProductSearchList(const std::vector<BillingPage::Products> &products)
    {
        m_products = products;
        notifyListeners();
    }

    /// Whether the pick list shows in place of the chosen list; set by the screen, which
    /// redraws itself (no notification).
    bool isResultVisible() const { return m_resultVisible; }
    void setResultVisible(bool visible) { m_resultVisible = visible; }

    void reset() override
    {
        m_resultVisible = false;
        setProductSearchList({});
    }

private:
    std::vector<BillingPage::Products> m_products;
    bool m_resultVisible = false;
};
