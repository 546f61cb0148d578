#pragma once

#include "records/salesreport.h"

#include <QDate>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QObject;

/// The sales report's loads in both data modes: the local shop database when the preference
/// "Y" holds "Y", otherwise the back end (whose no-connection dialog opens over `context`).
/// Each load reads the session record again for the shop and its "roge" switch.
namespace SalesReportService {

/// The rouge filter sent: "Y" or "N" (the rouge value chosen) only when the session's `roge`
/// is "Y" and the value is not "All"; otherwise none, and the unfiltered report runs.
std::optional<QString> rougeFilter(const std::optional<QString> &roge, const QString &rougeValue);

/// The request of a load: the session's shop, the month as "yyyy-MM", the rouge filter.
SalesReportRequest request(const QDate &month, const QString &rougeValue);

/// The month's sales by GST rate.
QCoro::Task<SalesReportResponseGst> loadGst(QObject *context, QDate month, QString rougeValue);

/// The month's sales by "hsnNo" or by "categoryId".
QCoro::Task<SalesReportResponse> loadGrouped(QObject *context, QString groupingKey, QDate month,
                                             QString rougeValue);
}
