#pragma once

#include "records/catalogue.h"
#include "shell/stateholder.h"

#include <vector>

/// The rows of the product information screen's "All" tab.
class ShopProductInfoProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;

    const std::vector<ShopProductInfoModel::Records> &productInfo() const { return m_records; }
    /// Page 1: replaces the rows.
    void setProductInfoResponse(std::vector<ShopProductInfoModel::Records> records)
    {
        m_records = std::move(records);
        notifyListeners();
    }
    /// A later page: appends the rows.
    void addProductInfoResponse(const std::vector<ShopProductInfoModel::Records> &records)
    {
        m_records.insert(m_records.end(), records.begin(), records.end());
        notifyListeners();
    }
    /// Puts an edited record in place of the row, or removes the row (no record).
    void replaceAt(std::size_t index, std::optional<ShopProductInfoModel::Records> record)
    {
        if (index >= m_records.size())
            return;
        if (record)
            m_records[index] = std::move(*record);
        else
            m_records.erase(m_records.begin() + std::ptrdiff_t(index));
        notifyListeners();
    }
    void reset() override
    {
        m_records.clear();
        notifyListeners();
    }

private:
    std::vector<ShopProductInfoModel::Records> m_records;
};
