#pragma once

// Damaged stock: the entry the damaged-products screen books, and a chosen product as the
// screen holds it.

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

/// A product chosen on the damaged-products screen, copied from its scratch-cart line (prices,
/// quantity and discount as decimal texts). Nothing sends it; its writer keeps the key order
/// the back end's product records use, with "homeDelivery", "IsActive" and "isAdded" always
/// null and "alertOnProductQuantity" always "0".
struct ProductDamage
{
    std::optional<QString> productCatelogId;
    std::optional<QString> productName;
    std::optional<QString> categoryId;
    std::optional<QString> barcode;
    std::optional<QString> price;
    std::optional<QString> sellingPrice;
    std::optional<QString> purchaseprice;
    std::optional<QString> quantity;
    std::optional<QString> shopId;
    std::optional<QString> openStock;
    std::optional<QString> MeasureUnit;
    std::optional<QString> discount;
    std::optional<QString> gstPercent;
    std::optional<QString> isMeasurable;
    std::optional<QString> alertOnProductQuantity;
    std::optional<QString> weight;
    std::optional<QString> rouge;

    bool operator==(const ProductDamage &) const = default;
    static constexpr auto fields()
    {
        using R = ProductDamage;
        return std::tuple{Json::text("productCatelogId", &R::productCatelogId),
                          Json::text("productName", &R::productName),
                          Json::text("categoryId", &R::categoryId),
                          Json::text("barcode", &R::barcode),
                          Json::text("price", &R::price),
                          Json::text("sellingPrice", &R::sellingPrice),
                          Json::text("purchaseprice", &R::purchaseprice),
                          Json::text("quantity", &R::quantity),
                          Json::text("shopId", &R::shopId),
                          Json::alwaysNull("homeDelivery"),
                          Json::alwaysNull("IsActive"),
                          Json::alwaysNull("isAdded"),
                          Json::flagText("openStock", &R::openStock),
                          Json::text("MeasureUnit", &R::MeasureUnit),
                          Json::text("discount", &R::discount),
                          Json::text("gstPercent", &R::gstPercent),
                          Json::flagText("isMeasurable", &R::isMeasurable),
                          Json::fixedText("alertOnProductQuantity", &R::alertOnProductQuantity, "0"),
                          Json::text("weight", &R::weight),
                          Json::flagText("rouge", &R::rouge)};
    }
};
