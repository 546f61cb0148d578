#pragma once

#include "exports/csvwriter.h"

#include <QString>

class QWidget;

/// Writes a report's comma-separated file and tells the user: the dialog "Exoprt Successfully"
/// with the file's path and "OK", or the snack bar "Export failed: " and the reason. Answers
/// whether the file was written. `covers`, when given, follows the path in the dialog: what
/// the file holds and lacks.
bool exportReportFile(QWidget *context, const QString &path, const QList<CsvWriter::Row> &rows,
                      const QString &covers = {});

/// The snack bar of an export that failed before its file: "Export failed: " and the reason.
void reportExportFailure(QWidget *context, const QString &reason);
