#pragma once

// What the report screens compute from a reply: the product performance totals, the customer
// report's columns, and the rows and file names of the comma-separated exports.

#include "exports/csvwriter.h"
#include "records/shopreports.h"

#include <QDate>
#include <QString>

namespace ShopReportFigures {

/// The four totals of the product performance report. Stock bought and spent count the stock
/// entries only; a customer's return lowers the stock sold. Spent is to the paisa, quantities
/// to the gram.
struct PerformanceTotals
{
    double spentOnStock = 0;
    double stockBought = 0;
    double profit = 0;
    double stockSold = 0;
};
/// Throws PosError when an entry's PP, quantity or Profit is not a number.
PerformanceTotals performanceTotals(const ProductPerformanceReportResponse &reply);

/// The computed columns of one order of the customer report.
struct UserReportColumns
{
    QString paid;
    QString oldBalance;
    QString remaining;
};
UserReportColumns userReportColumns(const UserReportModel::Order &order);

/// The invoice report's file: header and one row per bill (21 columns).
QList<CsvWriter::Row> invoiceRows(const InvoiceReportResponse &reply);
/// "<documents>/yyyy-MM InvoiceReport.csv".
QString invoiceFile(const QString &documents, const QDate &anyDayOfMonth);

/// The product-wise sales file: "Product Name", "Quantity", "SP" and the texts unchanged.
QList<CsvWriter::Row> productWiseRows(const SalesReportProductAndEmployeeWiseResponse &reply);
/// "<documents>/yyyy-MM-dd ProductWiseSalesReport.csv".
QString productWiseFile(const QString &documents, const QDate &day);

/// The purchase detail file: "Distributor Name", "GST", "Quantity" (to the gram) and "Total"
/// (to the paisa).
QList<CsvWriter::Row> purchaseDetailRows(const PurchaseDetail &detail);
/// "<documents>/yyyy-MMM PurchaseReport.csv" (English month abbreviation).
QString purchaseDetailFile(const QString &documents, const QDate &anyDayOfMonth);

/// The snack-bar text of a failed export.
QString exportFailed(const QString &reason);
}
