#pragma once

// Damaged stock: the entry the damaged-products screen books.

#include "json/record.h"

/// One damaged-stock entry. "productCatalogId" is spelt with an "a", unlike the product records.
struct ProductDam
{
    std::optional<QString> productCatalogId;
    std::optional<QString> quantity;
    std::optional<QString> empId;
    std::optional<QString> shopId;

    bool operator==(const ProductDam &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::text("productCatalogId", &ProductDam::productCatalogId),
                          Json::text("quantity", &ProductDam::quantity),
                          Json::text("empId", &ProductDam::empId),
                          Json::text("shopId", &ProductDam::shopId)};
    }
};
