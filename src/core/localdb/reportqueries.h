#pragma once

#include "localdb/sqliteconnection.h"

#include <QString>

struct AllUserReportResponse;
struct CreditorsReportResponse;
struct InvoiceReportResponse;
struct LoginResponse;
struct ProductPerformanceReportResponse;
struct PurchaseReportDetailsModelResponse;
struct PurchaseReportResponse;
struct SalesReportProductAndEmployeeWiseResponse;
struct SettlementReportResponse;
struct UserReportResponse;
namespace ProductPerfromance { struct Info; }
namespace PurchaseReportDetailsModel { struct Info; }
namespace PurchaseReportRequest { struct Info; }
namespace SettlementReportModel { struct Info; }

/// The local report queries: read only, run on the database worker. Days and months are
/// local ones, turned into UTC bounds on `orders.time` (ReportPeriod); shown dates and times
/// are local. A measured line counts at its checkout amount (price per weight × quantity).
/// A stored figure that does not read as a number fails the report with DbError.
namespace ReportQueries {

/// The settlement of one local day (no end day) or of the days start..end.
SettlementReportResponse getSettlementReport(SqliteConnection &db, const SettlementReportModel::Info &info);

/// What a settlement sum reads back as once shown with two decimals (Comman::formatDouble,
/// then read as a number): a staff member's combined line adds each bill to that.
double shownValue(double sum);

/// One row per bill of the local month "yyyy-MM", newest first, line columns from its last
/// line; a category without a row is named "None".
InvoiceReportResponse getinvoicereport(SqliteConnection &db, const QString &month,
                                       const LoginResponse &shop);

/// Net quantity per product sold on the local day "yyyy-MM-dd" ("" for every day).
SalesReportProductAndEmployeeWiseResponse productwisesales(SqliteConnection &db, const QString &day,
                                                           const QString &shopId);

/// Every sale and return line of the barcode in the local days, then its stock entries.
ProductPerformanceReportResponse getProductPerformanceReport(SqliteConnection &db,
                                                             const ProductPerfromance::Info &info,
                                                             const QString &shopId);

/// One month's goods received less goods returned, by GST rate, HSN code or category. An
/// empty month is the current local month.
PurchaseReportResponse getPurchaseReport(SqliteConnection &db, const PurchaseReportRequest::Info &info);
/// The same month by month number, supplier and GST rate.
PurchaseReportDetailsModelResponse getPurchaseDetailReport(SqliteConnection &db,
                                                           const PurchaseReportDetailsModel::Info &info);

AllUserReportResponse getalluserdetails(SqliteConnection &db, const QString &shopId);
CreditorsReportResponse getcreditorreport(SqliteConnection &db, const QString &shopId,
                                          const QString &shopName);
UserReportResponse customerNotes(SqliteConnection &db, const QString &mobile, const QString &shopId);
}
