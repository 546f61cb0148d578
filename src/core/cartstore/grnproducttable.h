#pragma once

#include "purchasecartline.h"

#include <nlohmann/json_fwd.hpp>

/// One line of the goods-received note being entered (table "grn_product_table").
struct GrnProductTableData : PurchaseCartLine
{
    /// The unit code ("U", "K", "NA"...); the first column of the table.
    QString measureUnit;

    bool operator==(const GrnProductTableData &) const = default;

    /// The JSON object: the 27 fields in column order under their field names.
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
        purchaseCartColumns<Data>());
};

using GrnProductTableCompanion = PartialRow<GrnProductTable>;
