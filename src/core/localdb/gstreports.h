#pragma once

#include "localdb/sqliteconnection.h"
#include "records/gstreturns.h"
#include "records/salesreport.h"

#include <QString>

#include <optional>

/// The local sales by GST rate, HSN code and category and the GST returns, read from the
/// shop's stored bills of one local month (`orders.time` is UTC, so the month's bounds are
/// turned into UTC first). Runs on the database worker.
namespace GstReports {
enum class Grouping { gst, hsn, category };

/// The sales of the month "yyyy-MM" of the shop, bills "purchased" and "returned".
SalesReportResponseGst salesByGst(SqliteConnection &db, const QString &shopId,
                                  const QString &month, const std::optional<QString> &rouge);
SalesReportResponse salesByHsn(SqliteConnection &db, const QString &shopId, const QString &month,
                               const std::optional<QString> &rouge);
SalesReportResponse salesByCategory(SqliteConnection &db, const QString &shopId,
                                    const QString &month, const std::optional<QString> &rouge);

GSTROneReportResponse gstr1(SqliteConnection &db, const std::optional<QString> &rouge,
                            const QString &shopId, const QString &month,
                            const QString &placeOfSupply);
/// The documents issued: the month's "purchased" bills and the invoice numbers of its
/// "purchased" and "returned" bills, which share one series.
FinalDocReport gstr1doc(SqliteConnection &db, const QString &month, const QString &shopId);
GSTRThreeBResponse gstr3b(SqliteConnection &db, const std::optional<QString> &rouge,
                          const QString &shopId, const QString &month);
GstCompositionResponse composition(SqliteConnection &db, const QString &shopId,
                                   const QString &month);
}
