#pragma once

#include "shell/stateholder.h"

#include "records/counter.h"
#include "scanning/cartsafterreplace.h"

#include <vector>

/// The favourite products setup's pick list, kept above the screen: a list that was showing
/// when the screen closed shows again when it is next opened.
class FavoritePageProvider : public StateHolder
{
    Q_OBJECT
public:
    explicit FavoritePageProvider(QObject *parent = nullptr) : StateHolder(parent)
    {
        // The pick list offers products of the data they were found in, by their ids.
        connect(&ShopDataNotices::instance(), &ShopDataNotices::replaced, this, [this] {
            if (!m_products.empty())
                setProductSearchList({});
        });
    }

    const std::vector<BillingPage::Products> &productSearchList() const { return m_products; }
    /// Replaces the pick list's products.
    void setProductSearchList(const std::vector<BillingPage::Products> &products)
    {
        m_products = products;
        notifyListeners();
    }

    /// Whether the pick list shows in place of the favourite list; set by the screen, which
    /// redraws itself (no notification).
    bool showSearchList() const { return m_showSearchList; }
    void setShowSearchList(bool shown) { m_showSearchList = shown; }

    void reset() override
    {
        m_showSearchList = false;
        setProductSearchList({});
    }

private:
    std::vector<BillingPage::Products> m_products;
    bool m_showSearchList = false;
};
