#pragma once

#include "cartstore/prnproducttable.h"
#include "cartstore/purchaselinevalues.h"
#include "grn/grnrules.h"
#include "records/prn.h"

#include <QString>

#include <vector>

/// What a purchase return adds to the goods-received rules (GrnRules: the line figures, the
/// dialog's live figures and its checks, the record and save line of a cart line, which a
/// return shares): the barcode of a line saved without one, the line without unit, the return
/// booked in cash, and the total kept to the paisa.
namespace PrnRules {

/// The barcode of a line saved without one: the name without its spaces, then the MRP and the
/// purchase price in their real-number texts ("Tea Dust", 120, 100 → "TeaDust120.0100.0").
QString barcodeOrNamePrices(const QString &typed, const QString &productName, double mrp, double purchasePrice);

/// The cart line of a checked form; the store adds the fixed fields. `total` is the taxable
/// amount before the discount.
PrnLineValues lineValues(const GrnRules::LineForm &form, const GrnRules::CheckedLine &line, const QString &barcode,
                         const QString &categoryId, const QString &distributorId);

/// The return: the cart's lines in order, booked in cash with nothing paid; `total` in its
/// real-number text form (403.8 gives "403.8").
SavePrnModel::Info note(const std::vector<PrnProductTableData> &lines, const QString &distributorId,
                        const QString &shopId, const QString &date, double total);

/// The cart total as the counter keeps it: rounded to two decimals, 0 for an empty cart.
double cartTotal(double sum);
}
