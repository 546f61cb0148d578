#pragma once

#include "purchasecartline.h"

#include <nlohmann/json_fwd.hpp>

/// One line of the goods-received note being entered (table "grn_product_table").
struct GrnProductTableData : PurchaseCartLine
{
    /// The unit code ("U", "K", "NA"...); the first column of the table.
    QString measureUnit;
    /// The catalogue product never received that the line was opened from (its
    /// `productCatelogId`), null for any other line; a column which a file made before it gains
    /// when it opens.
    std::optional<QString> catelogId;
    /// The product values the clerk typed or picked on the line (LineTouch's fields, as a
    /// whole number), the others being the product's; null for a line written before they were
    /// kept. The last column, which a file made before it gains when it opens.
    std::optional<QString> touched;

    bool operator==(const GrnProductTableData &) const = default;

    /// The JSON object: the 29 fields in column order under their field names.
    nlohmann::ordered_json toJson() const;
    /// Reads toJson's form back; a missing or mistyped value throws CartStoreError (Type).
    static GrnProductTableData fromJson(const nlohmann::ordered_json &json);
    /// "GrnProductTableData(measureUnit: …, id: …, …)", for diagnostics.
    QString toString() const;
};

size_t qHash(const GrnProductTableData &row, size_t seed = 0);

/// The goods-received cart table.
struct GrnProductTable
{
    using Data = GrnProductTableData;
    static constexpr char name[] = "grn_product_table";
    static constexpr char dataName[] = "GrnProductTableData";
    static constexpr char companionName[] = "GrnProductTableCompanion";

    static constexpr auto columns = std::tuple_cat(
        std::make_tuple(cartColumn<Data>("measure_unit", "measureUnit", &Data::measureUnit)),
        purchaseCartColumns<Data>(), std::make_tuple(cartColumn<Data>("catelog_id", "catelogId", &Data::catelogId),
                        cartColumn<Data>("touched", "touched", &Data::touched)));
};

using GrnProductTableCompanion = PartialRow<GrnProductTable>;
