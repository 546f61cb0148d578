#pragma once

// One product line of a goods-received note, also one row of an imported product sheet, and
// the sheet as a batch.

#include "json/record.h"

namespace PurchaseFields {
/// A member of a shared base, as a member of the record `R` itself: the codec reads and writes
/// a record's own members.
template<class R, class M, class B>
constexpr M R::*own(M B::*member)
{
    return member;
}

/// A note's product line, every value a text (numbers as their text).
struct NoteLine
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

    bool operator==(const NoteLine &) const = default;
};

/// The keys of a note's product line, `alertOnProductQuantity` to `sellingPrice`, in wire
/// order: the whole of a purchase-return line and the start of a goods-received one. Each kind
/// says how it writes `parentPosition`.
template<class R, class ParentField>
constexpr auto noteLine(ParentField parentPosition)
{
    return std::tuple{Json::text("alertOnProductQuantity", own<R>(&R::alertOnProductQuantity)),
                      Json::text("barcode", own<R>(&R::barcode)), Json::text("categoryId", own<R>(&R::categoryId)),
                      Json::text("cess", own<R>(&R::cess)), Json::text("quantity", own<R>(&R::quantity)),
                      Json::text("discount", own<R>(&R::discount)), Json::text("exp_time", own<R>(&R::exp_time)),
                      Json::text("gst", own<R>(&R::gst)), Json::text("hsnNo", own<R>(&R::hsnNo)),
                      Json::text("mrp", own<R>(&R::mrp)), parentPosition,
                      Json::text("productName", own<R>(&R::productName)),
                      Json::text("purchasePrice", own<R>(&R::purchasePrice)), Json::flagText("rouge", own<R>(&R::rouge)),
                      Json::text("sellingPrice", own<R>(&R::sellingPrice))};
}
}

namespace SaveGrnModel {
/// A GRN line or a sheet row, with the unit and the employee.
struct Products : PurchaseFields::NoteLine
{
    std::optional<QString> measureUnit;
    std::optional<QString> empId;
    /// The catalogue product never received that the GRN line was opened from: the shop file's
    /// save books the line onto it. Not a key of the back end's note or of the sheet.
    std::optional<QString> productCatelogId;

    bool operator==(const Products &) const = default;
    static constexpr auto fields()
    {
        using PurchaseFields::own;
        return std::tuple_cat(
            PurchaseFields::noteLine<Products>(Json::text("parentPosition", own<Products>(&Products::parentPosition))),
            std::tuple{Json::text("measureUnit", &Products::measureUnit), Json::text("empId", &Products::empId)});
    }
};
}

/// One imported sheet: its rows and the shop they belong to.
struct Allinfo
{
    std::vector<SaveGrnModel::Products> products;
    std::optional<QString> shopId;
    /// Per line of `products`: its code cell was empty, so the import made its code and the
    /// line is known by its name. A line past the end had a code of its own. Not a key of the
    /// wire form.
    std::vector<bool> codeMade;

    /// Whether the import made the code of line `index`.
    bool madeCode(std::size_t index) const { return index < codeMade.size() && codeMade[index]; }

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
