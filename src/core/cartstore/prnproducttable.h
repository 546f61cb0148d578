#pragma once

#include "purchasecartline.h"

#include <nlohmann/json_fwd.hpp>

/// One line of the purchase return being entered (table "prn_product_table"): a GRN line
/// without the unit.
struct PrnProductTableData : PurchaseCartLine
{
    bool operator==(const PrnProductTableData &) const = default;

    /// The JSON object: the 26 fields in column order under their field names.
    nlohmann::ordered_json toJson() const;
    /// Reads toJson's form back; a missing or mistyped value throws CartStoreError (Type).
    static PrnProductTableData fromJson(const nlohmann::ordered_json &json);
    /// "PrnProductTableData(id: …, …)", for diagnostics.
    QString toString() const;
};

size_t qHash(const PrnProductTableData &row, size_t seed = 0);

/// The purchase-return cart table.
struct PrnProductTable
{
    using Data = PrnProductTableData;
    static constexpr char name[] = "prn_product_table";
    static constexpr char dataName[] = "PrnProductTableData";
    static constexpr char companionName[] = "PrnProductTableCompanion";

    static constexpr auto columns = purchaseCartColumns<Data>();
};

using PrnProductTableCompanion = PartialRow<PrnProductTable>;
