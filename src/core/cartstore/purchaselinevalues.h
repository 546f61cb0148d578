#pragma once

#include <QString>

#include <optional>

/// What the "Add Product" dialog of the purchase-return screen gives for a line: the values
/// the store turns into a purchase-return line (the fixed fields are the store's).
struct PrnLineValues
{
    QString productName;
    QString barcode;
    QString categoryId;
    /// A whole GST percentage as text ("18"); anything else fails the write.
    QString gst;
    QString hsnNo;
    /// A whole cess percentage as text; anything else fails the write.
    QString cess;
    QString exp_time;
    QString distributorId;
    QString alertOnProductQuantity;
    /// The line's discount in rupees as text ("12.5"); a text that is no number fails the write.
    QString discount;
    double quantity = 0;
    qint64 parentPosition = -1;
    double total = 0;
    double mrp = 0;
    double sellingPrice = 0;
    double purchasePrice = 0;
    QString rouge;
};

/// The same for a goods-received line, which also carries the unit code and, when it was
/// opened from a catalogue product never received, that product's id.
struct GrnLineValues : PrnLineValues
{
    QString measureUnit;
    std::optional<QString> catelogId;
    /// The product values typed or picked on the line (GrnProductTableData::touched).
    std::optional<QString> touched;
};

struct GrnProductTableData;
struct PrnProductTableData;

/// The values that write a stored line back as it is (Database::updateGrnProduct and
/// updatePrnProduct): every field of the line, the clerk's typed set included.
GrnLineValues lineValuesOf(const GrnProductTableData &line);
PrnLineValues lineValuesOf(const PrnProductTableData &line);
