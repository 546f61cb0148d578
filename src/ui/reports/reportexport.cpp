#include "reports/reportexport.h"

#include "common/async.h"
#include "reports/shopreportfigures.h"
#include "shell/commandialogs.h"

bool exportReportFile(QWidget *context, const QString &path, const QList<CsvWriter::Row> &rows)
{
    const QString reason = CsvWriter::write(path, rows);
    if (!reason.isEmpty()) {
        reportExportFailure(context, reason);
        return false;
    }
    Async::startGuarded(Comman::showAlertDialog({}, context, path, QStringLiteral("Exoprt Successfully")));
    return true;
}

void reportExportFailure(QWidget *context, const QString &reason)
{
    Comman::showSnackBar(context, ShopReportFigures::exportFailed(reason));
}
