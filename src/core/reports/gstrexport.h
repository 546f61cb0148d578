#pragma once

#include "exports/gstworkbooks.h"

#include <QDate>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

/// The GST return exports of the GSTR screen, always from the local shop database.
namespace GstrExport {
enum class Kind { gstr1, gstr3b, composition };

/// "<documents>/<yyyy-MM> GSTR1Report.xlsx", " GSTR3BReport.xlsx" or " GSTComposition.xlsx".
QString pathFor(Kind kind, const QDate &month);

/// Runs the month's query for the session's shop (GSTR-1 also takes its address as the place
/// of supply) and lays out the workbook's sheets. `rouge`: "Y", "N" or none (all lines); the
/// composition has no rouge variant. Failures of the session, the query or a stored bill
/// reach the caller.
QCoro::Task<QList<GstWorkbooks::Sheet>> sheets(Kind kind, QDate month, std::optional<QString> rouge);
}
