#pragma once

#include "cartcolumn.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <tuple>

/// One line of a billing cart (table "product_table"): a copy of a product as it stood when
/// it was added, plus the quantity and amount being billed. The cart is `cartNo`: 1 to 4 the
/// sale carts, 5 the return cart, 100 and up the table carts, -1 the scratch list.
struct ProductTableData
{
    QString productName;
    QString shopId;
    QString barcode;
    QString catelogId;
    QString categoryId;
    std::optional<QString> description;
    /// The step of the billed quantity and the divisor of the line amount, as text.
    QString weight;
    QString measureUnit;
    /// A text holding a number; the checkout reads it as one.
    QString gstPercent;
    QString isAdded;
    QString isOffer;
    QString offerProduct;
    std::optional<QString> parentCatelogId;
    QString free = QStringLiteral("N");
    QString openStock = QStringLiteral("N");
    /// The stock in hand when the line was added, not the quantity billed.
    double quantity = 0;
    qint64 count = 0;
    /// The quantity billed.
    double needQuantity = 0;
    /// The line amount; negative on a line marked as returned.
    double total = 0;
    /// The MRP.
    double price = 0;
    double sellingPrice = 0;
    double purchasePrice = 0;
    double discount = 0;
    double stock = 0;
    QString rouge;
    qint64 cartNo = 0;

    bool operator==(const ProductTableData &) const = default;

    /// The JSON object: all 26 fields in order under their field names, the two optional
    /// texts as null when absent.
    nlohmann::ordered_json toJson() const;
    /// Reads a row back from toJson's form. Every key but "description" and "parentCatelogId"
    /// must be there with a value of its kind (an integer for "count" and "cartNo", any number
    /// for a decimal field); otherwise throws CartStoreError of kind Type.
    static ProductTableData fromJson(const nlohmann::ordered_json &json);
    /// "ProductTableData(productName: …, …)", for diagnostics.
    QString toString() const;
};

size_t qHash(const ProductTableData &row, size_t seed = 0);

/// The billing cart table.
struct ProductTable
{
    using Data = ProductTableData;
    using D = ProductTableData;
    static constexpr char name[] = "product_table";
    static constexpr char dataName[] = "ProductTableData";
    static constexpr char companionName[] = "ProductTableCompanion";

    static constexpr auto columns = std::make_tuple(
        cartColumn<D>("product_name", "productName", &D::productName),
        cartColumn<D>("shop_id", "shopId", &D::shopId),
        cartColumn<D>("barcode", "barcode", &D::barcode),
        cartColumn<D>("catelog_id", "catelogId", &D::catelogId),
        cartColumn<D>("category_id", "categoryId", &D::categoryId),
        cartColumn<D>("description", "description", &D::description),
        cartColumn<D>("weight", "weight", &D::weight),
        cartColumn<D>("measure_unit", "measureUnit", &D::measureUnit),
        cartColumn<D>("gst_percent", "gstPercent", &D::gstPercent),
        cartColumn<D>("is_added", "isAdded", &D::isAdded),
        cartColumn<D>("is_offer", "isOffer", &D::isOffer),
        cartColumn<D>("offer_product", "offerProduct", &D::offerProduct),
        cartColumn<D>("parent_catelog_id", "parentCatelogId", &D::parentCatelogId),
        cartColumn<D>("free", "free", &D::free, "'N'"),
        cartColumn<D>("open_stock", "openStock", &D::openStock, "'N'"),
        cartColumn<D>("quantity", "quantity", &D::quantity),
        cartColumn<D>("count", "count", &D::count),
        cartColumn<D>("need_quantity", "needQuantity", &D::needQuantity),
        cartColumn<D>("total", "total", &D::total),
        cartColumn<D>("price", "price", &D::price),
        cartColumn<D>("selling_price", "sellingPrice", &D::sellingPrice),
        cartColumn<D>("purchase_price", "purchasePrice", &D::purchasePrice),
        cartColumn<D>("discount", "discount", &D::discount),
        cartColumn<D>("stock", "stock", &D::stock),
        cartColumn<D>("rouge", "rouge", &D::rouge),
        cartColumn<D>("cart_no", "cartNo", &D::cartNo));
};

/// A partial billing line: the updates of the billing carts write only its present fields.
using ProductTableCompanion = PartialRow<ProductTable>;
