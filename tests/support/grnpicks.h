#pragma once

#include "json/record.h"
#include "records/grn.h"
#include "records/session.h"

#include <nlohmann/json.hpp>

#include <QString>

/// The distributor and category the GRN screens' tests pick, set by their members' names.
namespace GrnPicks {

inline SupplierDetail::Records sharmaTraders(const QString &shopId)
{
    SupplierDetail::Records supplier;
    supplier.supplierId = QStringLiteral("4");
    supplier.shopId = shopId;
    supplier.name = QStringLiteral("Sharma Traders");
    return supplier;
}

inline ShopCategory::Records grocery(const QString &categoryId)
{
    ShopCategory::Records category;
    category.categoryId = categoryId;
    category.Name = Json::Value(nlohmann::ordered_json("Grocery"));
    return category;
}
}
