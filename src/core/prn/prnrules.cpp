/*
 * Adapts the goods-received rules to purchase returns: line values and the note are passed on to
 * GrnRules, while the substitute barcode and the rounded total are worked out here.
 */
#include "prn/prnrules.h"

#include "common/comman.h"
#include "common/money.h"

namespace PrnRules {

QString barcodeOrNamePrices(const QString &typed, const QString &productName, double mrp, double purchasePrice)
{
    // A typed barcode is returned unchanged, spaces included.
    if (!typed.isEmpty())
        return typed;
    QString name = productName;
    name.remove(u' ');
    return name + Comman::numberText(mrp) + Comman::numberText(purchasePrice);
}

PrnLineValues lineValues(const GrnRules::LineForm &form, const GrnRules::CheckedLine &line, const QString &barcode,
                         const QString &categoryId, const QString &distributorId)
{
    // The goods-received line without its unit.
    return GrnRules::lineValues(form, line, barcode, categoryId, distributorId);
}

SavePrnModel::Info note(const std::vector<PrnProductTableData> &lines, const QString &distributorId,
                        const QString &shopId, const QString &date, double total)
{
    // Only the date is set; the other fields keep the defaults of SaveForm.
    GrnRules::SaveForm cash;
    cash.invoiceDate = date;
    return GrnRules::note(cash, lines, distributorId, shopId, total);
}

double cartTotal(double sum)
{
    // For example, a sum of 403.804 becomes 403.8.
    return round2(sum);
}
}
