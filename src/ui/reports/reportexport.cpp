/*
 * Writes report rows to a file and tells the user the outcome; an empty reason from CsvWriter
 * means success.
 */
#include "reports/reportexport.h"

#include "common/async.h"
#include "reports/shopreportfigures.h"
#include "shell/commandialogs.h"

bool exportReportFile(QWidget *context, const QString &path, const QList<CsvWriter::Row> &rows,
                      const QString &covers)
{
    const QString reason = CsvWriter::write(path, rows);
    if (!reason.isEmpty()) {
        reportExportFailure(context, reason);
        return false;
    }
    const QString message = covers.isEmpty() ? path : path + QStringLiteral("\n\n") + covers;
    // The dialog runs as its own task and is not awaited, so the result tells of the file alone.
    Async::startGuarded(Comman::showAlertDialog({}, context, message, QStringLiteral("Exoprt Successfully")));
    return true;
}

void reportExportFailure(QWidget *context, const QString &reason)
{
    Comman::showSnackBar(context, ShopReportFigures::exportFailed(reason));
}
