/*
 * Works out the figures and table rows that the shop's reports show and export. Replies come in as
 * records with optional fields; the functions sum them, format them as text or lay them out as CSV
 * rows under a heading row, and companion functions build the matching file paths. Nothing is
 * written to disk here, and no state is kept between calls.
 */
#include "reports/shopreportfigures.h"

#include "common/comman.h"
#include "common/errors.h"
#include "common/money.h"
#include "common/moneyformat.h"

#include <QLocale>

#include <nlohmann/json.hpp>

namespace ShopReportFigures {
namespace {
// Accepts a JSON number directly and otherwise tries the value's text, so 12.5 and "12.5" count
// alike. A value that is neither throws, which abandons the whole total instead of leaving an
// entry out.
double entryNumber(const Json::Value &value, const char *what)
{
    if (value.json().is_number())
        return value.json().get<double>();
    if (const auto v = Comman::tryParseDouble(value.toText()))
        return *v;
    throw PosError(QStringLiteral("The %1 of an entry is not a number").arg(QLatin1String(what)));
}

// Unlike entryNumber, a missing or unreadable figure counts as zero here, so one bad field does
// not stop the order from being shown.
double amount(const std::optional<QString> &text)
{
    return text ? Comman::tryParseDouble(*text).value_or(0.0) : 0.0;
}

QString twoDecimals(double value)
{
    return QString::number(value, 'f', 2);
}
}

PerformanceTotals performanceTotals(const ProductPerformanceReportResponse &reply)
{
    PerformanceTotals totals;
    for (const auto &entry : reply.orderWiseArray.value_or(std::vector<ProductPerfromance::Record>{})) {
        // Quantity and profit are read before the type is known, so both must be numeric in
        // purchase entries as well as in sales.
        const double quantity = entryNumber(entry.quantity, "quantity");
        totals.profit += entryNumber(entry.Profit, "profit");
        const QString type = entry.transectionType.value_or(QString());
        if (type == u"Invoice No." || type == u"Return Invoice No.") {
            totals.stockSold += quantity;
        } else {
            // The purchase price is read only in this branch, so an invoice entry without one does
            // not throw. An entry with no type also lands here: a price of 40 and a quantity of 3
            // add 120 to the spending and 3 to the stock bought.
            totals.spentOnStock += entryNumber(entry.PP, "purchase price") * quantity;
            totals.stockBought += quantity;
        }
    }
    // Binary sums of decimal figures are shown as the shop counts them: money to the paisa,
    // quantities to the gram. The profits are whole rupees and add up exactly.
    totals.spentOnStock = round2(totals.spentOnStock);
    totals.stockBought = round3(totals.stockBought);
    totals.stockSold = round3(totals.stockSold);
    return totals;
}

UserReportColumns userReportColumns(const UserReportModel::Order &order)
{
    const double total = amount(order.total);
    const double credit = amount(order.credit);
    const double pending = amount(order.pending);
    const double creditClear = amount(order.credit_clear);
    const double pendingClear = amount(order.pending_clear);
    const double pendingUsed = amount(order.pendingUsed);

    UserReportColumns columns;
    // Credit is tested first and wins if both are set. A total of 500 with 200 on credit gives
    // "300.00" paid; with no credit and 50 pending it gives "550.00".
    if (credit > 0)
        columns.paid = twoDecimals(total - credit);
    else if (pending > 0)
        columns.paid = twoDecimals(total + pending);
    else
        columns.paid = twoDecimals(total);

    // Only one settlement is shown, the first positive one in this order, even if several are set.
    // Zero or negative amounts are passed over, and with none left the column holds a plain "0".
    if (creditClear > 0)
        columns.oldBalance = twoDecimals(creditClear) + QStringLiteral(" (Old Balance)");
    else if (pendingClear > 0)
        columns.oldBalance = twoDecimals(pendingClear) + QStringLiteral(" (Extra Paid)");
    else if (pendingUsed > 0)
        columns.oldBalance = twoDecimals(pendingUsed) + QStringLiteral(" (Extra Paid)");
    else
        columns.oldBalance = QStringLiteral("0");

    // Tests credit and pending in the same order as the paid column, so both columns describe the
    // same case: 200 on credit shows "200.00 (Credit)" beside a paid amount already reduced by
    // 200.
    if (credit > 0)
        columns.remaining = twoDecimals(credit) + QStringLiteral(" (Credit)");
    else if (pending > 0)
        columns.remaining = twoDecimals(pending) + QStringLiteral(" (Extra Paid)");
    else
        columns.remaining = QStringLiteral("0");
    return columns;
}

QList<CsvWriter::Row> invoiceRows(const InvoiceReportResponse &reply)
{
    QList<CsvWriter::Row> rows;
    // The headings and the fields appended below are matched by position alone, so a column added,
    // removed or moved in one list needs the same change in the other.
    rows.append({QStringLiteral("StoreNCIN"), QStringLiteral("StoreName"), QStringLiteral("OrderId"),
                 QStringLiteral("InvoiceNo"), QStringLiteral("ProductName"), QStringLiteral("Barcode"),
                 QStringLiteral("Quantity"), QStringLiteral("SP"), QStringLiteral("Total Selling Price"),
                 QStringLiteral("CP"), QStringLiteral("Total"), QStringLiteral("SubTotal"),
                 QStringLiteral("Category"), QStringLiteral("GSt"), QStringLiteral("HSN"),
                 QStringLiteral("Instant Discount"), QStringLiteral("Other Unit Of Product"),
                 QStringLiteral("Salesman Name"), QStringLiteral("Return"), QStringLiteral("Date"),
                 QStringLiteral("Time")});
    // Keeps a missing number as an empty optional, so that it stays distinct from a real 0 in the
    // row.
    auto number = [](const std::optional<double> &v) -> CsvWriter::Field {
        return v ? CsvWriter::Field(Comman::numberText(*v)) : std::nullopt;
    };
    // A reply without the list is treated as an empty one, which leaves just the heading row.
    for (const FinalReport &r : reply.invoiceWiseArray.value_or(std::vector<FinalReport>{}))
        rows.append({r.StoreNCIN, r.StoreName, r.orderId, r.InvoiceNo, r.ProductName, r.Barcode,
                     number(r.Quantity), r.SP, number(r.TotalSellingPrice), r.CP, r.Total, r.Subtotal,
                     r.Category, r.GST, r.HSN, number(r.InstantDiscount), r.OtherUnitOfProduct,
                     r.SalesmanName, r.Return, r.Date, r.Time});
    return rows;
}

QString invoiceFile(const QString &documents, const QDate &anyDayOfMonth)
{
    // The day plays no part in the name: 3 and 28 May 2024 both give "2024-05 InvoiceReport.csv",
    // so exports of one month share a path.
    return documents + u'/' + anyDayOfMonth.toString(QStringLiteral("yyyy-MM"))
           + QStringLiteral(" InvoiceReport.csv");
}

QList<CsvWriter::Row> productWiseRows(const SalesReportProductAndEmployeeWiseResponse &reply)
{
    QList<CsvWriter::Row> rows;
    rows.append({QStringLiteral("Product Name"), QStringLiteral("Quantity"), QStringLiteral("SP")});
    for (const ProductDetail &d : reply.Product_detail.value_or(std::vector<ProductDetail>{}))
        rows.append({d.productName, d.quantity, d.sp});
    return rows;
}

QString productWiseFile(const QString &documents, const QDate &day)
{
    return documents + u'/' + day.toString(QStringLiteral("yyyy-MM-dd"))
           + QStringLiteral(" ProductWiseSalesReport.csv");
}

QList<CsvWriter::Row> purchaseDetailRows(const PurchaseDetail &detail)
{
    QList<CsvWriter::Row> rows;
    rows.append({QStringLiteral("Distributor Name"), QStringLiteral("GST"), QStringLiteral("Quantity"),
                 QStringLiteral("Total")});
    // The fallback arms are reached only when the optional is empty, so they pass on "no value"
    // and nothing is formatted for a missing figure.
    for (const auto &r : detail.records.value_or(std::vector<PurchaseReportDetailsModel::Records>{}))
        rows.append({r.DistributorName, r.id, r.QTY ? CsvWriter::Field(MoneyFormat::quantityText(*r.QTY)) : r.QTY,
                     r.Total ? CsvWriter::Field(MoneyFormat::amountText(*r.Total)) : r.Total});
    return rows;
}

QString purchaseDetailFile(const QString &documents, const QDate &anyDayOfMonth)
{
    // The month is spelt out here, so the English locale is fixed to keep names like "2024-May
    // PurchaseReport.csv" the same under other system languages.
    return documents + u'/' + QLocale(QLocale::English).toString(anyDayOfMonth, QStringLiteral("yyyy-MMM"))
           + QStringLiteral(" PurchaseReport.csv");
}

QString exportFailed(const QString &reason)
{
    return QStringLiteral("Export failed: ") + reason;
}
}
