#include "prn/prnrules.h"

#include "common/comman.h"
#include "common/money.h"

namespace PrnRules {

QString barcodeOrNamePrices(const QString &typed, const QString &productName, double mrp, double purchasePrice)
{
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
    PrnLineValues values = GrnRules::lineValues(form, line, barcode, categoryId, distributorId);
    return values;
}

PrnProduct::Records recordOfLine(const PrnProductTableData &line, const QString &distributorId)
{
    PrnProduct::Records record;
    record.distributorId = distributorId;
    record.barcode = line.barcode;
    record.productName = line.productName;
    record.hsnNo = line.hsnNo;
    record.categoryId = line.categoryId;
    record.alertOnProductQuantity = line.alertOnProductQuantity;
    record.rouge = line.rouge;
    record.exp_time = line.exp_time;
    record.quantity = Comman::numberText(line.quantity);
    record.purchasePrice = Comman::numberText(line.purchasePrice);
    record.discount = Comman::numberText(line.discount);
    record.mrp = Comman::numberText(line.mrp);
    record.sellingPrice = Comman::numberText(line.sellingPrice);
    record.gst = QString::number(line.gst);
    record.cess = QString::number(line.cess);
    return record;
}

SavePrnModel::Products productOf(const PrnProductTableData &line)
{
    SavePrnModel::Products product;
    product.alertOnProductQuantity = line.alertOnProductQuantity;
    product.barcode = line.barcode;
    product.categoryId = line.categoryId;
    product.cess = QString::number(line.cess);
    product.quantity = Comman::numberText(line.quantity);
    product.discount = Comman::numberText(line.discount);
    product.exp_time = line.exp_time;
    product.gst = QString::number(line.gst);
    product.hsnNo = line.hsnNo;
    product.mrp = Comman::numberText(line.mrp);
    product.parentPosition = QStringLiteral("1");
    product.productName = line.productName;
    product.purchasePrice = Comman::numberText(line.purchasePrice);
    product.rouge = line.rouge;
    product.sellingPrice = Comman::numberText(line.sellingPrice);
    return product;
}

SavePrnModel::Info note(const std::vector<PrnProductTableData> &lines, const QString &distributorId,
                        const QString &shopId, const QString &date, double total)
{
    SavePrnModel::Info info;
    info.distributorId = distributorId;
    info.empId = 1;
    info.InvoiceDate = date;
    info.invoiceNo = QString();
    info.paid = QStringLiteral("0");
    info.payment = QStringLiteral("Cash");
    for (const PrnProductTableData &line : lines)
        info.products.push_back(productOf(line));
    info.shopId = shopId;
    info.total = Comman::numberText(total);
    info.chequeNo = QStringLiteral("0");
    return info;
}

double cartTotal(double sum)
{
    return round2(sum);
}
}
