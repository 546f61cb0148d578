#pragma once

#include "cartcolumn.h"

#include <QString>

#include <optional>
#include <tuple>

/// The 26 fields that a line of the goods-received cart and a line of the purchase-return
/// cart share, in column order. Each cart's row record adds its own (the GRN line its unit).
struct PurchaseCartLine
{
    /// Assigned by the table: starts at 1, only rises, never reused.
    qint64 id = 0;
    QString productName;
    QString barcode;
    QString parentBarcode;
    QString categoryId;
    std::optional<QString> description;
    /// Whole GST percentage.
    qint64 gst = 0;
    QString hsnNo;
    /// Whole cess percentage.
    qint64 cess = 0;
    QString isOfferOnProduct = QStringLiteral("N");
    QString exp_time = QStringLiteral("2099-12-31");
    QString distributorId;
    QString alertOnProductQuantity;
    QString freeProductKey;
    QString free = QStringLiteral("N");
    QString childPosition = QStringLiteral("-1");
    QString offerPerProduct = QStringLiteral("1");
    /// Discount in rupees on the whole line.
    double discount = 0;
    double quantity = 0;
    qint64 count = 0;
    qint64 parentPosition = 0;
    double total = 0;
    double mrp = 0;
    double sellingPrice = 0;
    double purchasePrice = 0;
    QString rouge;

    bool operator==(const PurchaseCartLine &) const = default;
};

/// The columns of the shared fields, for the row record Data of either purchase cart.
template<class Data>
constexpr auto purchaseCartColumns()
{
    using L = PurchaseCartLine;
    return std::make_tuple(
        cartKeyColumn<Data>("id", "id", &L::id),
        cartColumn<Data>("product_name", "productName", &L::productName),
        cartColumn<Data>("barcode", "barcode", &L::barcode),
        cartColumn<Data>("parent_barcode", "parentBarcode", &L::parentBarcode),
        cartColumn<Data>("category_id", "categoryId", &L::categoryId),
        cartColumn<Data>("description", "description", &L::description),
        cartColumn<Data>("gst", "gst", &L::gst),
        cartColumn<Data>("hsn_no", "hsnNo", &L::hsnNo),
        cartColumn<Data>("cess", "cess", &L::cess),
        cartColumn<Data>("is_offer_on_product", "isOfferOnProduct", &L::isOfferOnProduct, "'N'"),
        cartColumn<Data>("exp_time", "exp_time", &L::exp_time, "'2099-12-31'"),
        cartColumn<Data>("distributor_id", "distributorId", &L::distributorId),
        cartColumn<Data>("alert_on_product_quantity", "alertOnProductQuantity",
                         &L::alertOnProductQuantity),
        cartColumn<Data>("free_product_key", "freeProductKey", &L::freeProductKey),
        cartColumn<Data>("free", "free", &L::free, "'N'"),
        cartColumn<Data>("child_position", "childPosition", &L::childPosition, "'-1'"),
        cartColumn<Data>("offer_per_product", "offerPerProduct", &L::offerPerProduct, "'1'"),
        cartColumn<Data>("discount", "discount", &L::discount, "0.0"),
        cartColumn<Data>("quantity", "quantity", &L::quantity),
        cartColumn<Data>("count", "count", &L::count),
        cartColumn<Data>("parent_position", "parentPosition", &L::parentPosition),
        cartColumn<Data>("total", "total", &L::total),
        cartColumn<Data>("mrp", "mrp", &L::mrp),
        cartColumn<Data>("selling_price", "sellingPrice", &L::sellingPrice),
        cartColumn<Data>("purchase_price", "purchasePrice", &L::purchasePrice, "0.0"),
        cartColumn<Data>("rouge", "rouge", &L::rouge));
}
