#pragma once

#include "exports/gstworkbooks.h"

#include <QDate>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

/// The GST return exports of the GSTR screen, always from the local shop database.
namespace GstrExport {
enum class Kind { gstr1, gstr3b, composition };

/// "<documents>/<yyyy-MM> GSTR1Report.xlsx", " GSTR3BReport.xlsx" or " GSTComposition.xlsx"
/// for the whole month. A rouge variant holds only part of the sales, so it is a file of its
/// own, named for it: " GSTR1Report WITH ROUGE.xlsx" ("Y") or " GSTR1Report WITHOUT
/// ROUGE.xlsx" ("N"), and the same for GSTR-3B; no export replaces another's return.
QString pathFor(Kind kind, const QDate &month, const std::optional<QString> &rouge = std::nullopt);

/// What the file of one export holds, in words for its dialog and its document properties:
/// the return, the month and the sales it covers (and, for a rouge variant of GSTR-1, that its
/// documents row still counts every invoice of the month).
QString holdsText(Kind kind, const QDate &month, const std::optional<QString> &rouge = std::nullopt);

/// Runs the month's query for the session's shop (GSTR-1 also takes its address as the place
/// of supply) and lays out the workbook's sheets. `rouge`: "Y", "N" or none (all lines); the
/// composition has no rouge variant. Failures of the session, the query or a stored bill
/// reach the caller.
QCoro::Task<QList<GstWorkbooks::Sheet>> sheets(Kind kind, QDate month, std::optional<QString> rouge);
}
