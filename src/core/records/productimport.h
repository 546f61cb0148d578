#pragma once

// One product line of a goods-received note, also one row of an imported product sheet, and
// the sheet as a batch.

#include "json/record.h"

namespace PurchaseFields {
/// The keys of a note's product line, `alertOnProductQuantity` to `sellingPrice`, in wire
/// order: the whole of a purchase-return line and the start of a goods-received one. Each kind
/// says how it writes `parentPosition`.
template<class R, class ParentField>
constexpr auto noteLine(ParentField parentPosition)
{
    return std::tuple{Json::text("alertOnProductQuantity", &R::alertOnProductQuantity),
                      Json::text("barcode", &R::barcode), Json::text("categoryId", &R::categoryId),
                      Json::text("cess", &R::cess), Json::text("quantity", &R::quantity),
                      Json::text("discount", &R::discount), Json::text("exp_time", &R::exp_time),
                      Json::text("gst", &R::gst), Json::text("hsnNo", &R::hsnNo), Json::text("mrp", &R::mrp),
                      parentPosition, Json::text("productName", &R::productName),
                      Json::text("purchasePrice", &R::purchasePrice), Json::flagText("rouge", &R::rouge),
                      Json::text("sellingPrice", &R::sellingPrice)};
}
}

namespace SaveGrnModel {
/// A GRN line or a sheet row; every value is text (numbers as their text).
struct Products
{
    std::optional<QString> alertOnProductQuantity;
    std::optional<QString> barcode;
    std::optional<QString> categoryId;
    std::optional<QString> cess;
    std::optional<QString> quantity;
    std::optional<QString> discount;
    std::optional<QString> exp_time;
    std::optional<QString> gst;
    std::optional<QString> hsnNo;
    std::optional<QString> mrp;
    std::optional<QString> parentPosition;
    std::optional<QString> productName;
    std::optional<QString> purchasePrice;
    std::optional<QString> rouge;
    std::optional<QString> sellingPrice;
    std::optional<QString> measureUnit;
    std::optional<QString> empId;

    bool operator==(const Products &) const = default;
    static constexpr auto fields()
    {
        return std::tuple_cat(PurchaseFields::noteLine<Products>(Json::text("parentPosition", &Products::parentPosition)),
                              std::tuple{Json::text("measureUnit", &Products::measureUnit),
                                         Json::text("empId", &Products::empId)});
    }
};
}

/// One imported sheet: its rows and the shop they belong to.
struct Allinfo
{
    std::vector<SaveGrnModel::Products> products;
    std::optional<QString> shopId;

    bool operator==(const Allinfo &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::listOrEmpty("products", &Allinfo::products),
                          Json::text("shopId", &Allinfo::shopId)};
    }
};

/// The envelope {"info": Allinfo} that the import builds around its batch.
struct SaveAllProductArgument
{
    Allinfo info;

    bool operator==(const SaveAllProductArgument &) const = default;
    static constexpr auto fields() { return std::tuple{Json::record("info", &SaveAllProductArgument::info)}; }
};
