/*
 * Turns a stored purchase line back into the values a write takes; both overloads fill the fields
 * the two carts share through one helper.
 */
#include "cartstore/purchaselinevalues.h"

#include "cartstore/grnproducttable.h"
#include "cartstore/prnproducttable.h"
#include "common/comman.h"

namespace {
void copyShared(PrnLineValues &values, const PurchaseCartLine &line)
{
    values.productName = line.productName;
    values.barcode = line.barcode;
    values.categoryId = line.categoryId;
    // The write takes percentages as text, so a stored 18 becomes "18".
    values.gst = QString::number(line.gst);
    values.hsnNo = line.hsnNo;
    values.cess = QString::number(line.cess);
    values.exp_time = line.exp_time;
    values.distributorId = line.distributorId;
    values.alertOnProductQuantity = line.alertOnProductQuantity;
    values.discount = Comman::numberText(line.discount);
    values.quantity = line.quantity;
    // Replaces the default of -1, so a stored position of 0 stays 0.
    values.parentPosition = line.parentPosition;
    values.total = line.total;
    values.mrp = line.mrp;
    values.sellingPrice = line.sellingPrice;
    values.purchasePrice = line.purchasePrice;
    values.rouge = line.rouge;
}
}

GrnLineValues lineValuesOf(const GrnProductTableData &line)
{
    GrnLineValues values;
    // Fills the PrnLineValues base part; the three fields below exist only on the goods-received
    // side.
    copyShared(values, line);
    values.measureUnit = line.measureUnit;
    values.catelogId = line.catelogId;
    values.touched = line.touched;
    return values;
}

PrnLineValues lineValuesOf(const PrnProductTableData &line)
{
    PrnLineValues values;
    copyShared(values, line);
    return values;
}
