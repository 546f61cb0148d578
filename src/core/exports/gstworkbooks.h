#pragma once

#include "records/gstreturns.h"

#include <QList>
#include <QString>
#include <QStringList>

/// The GST return workbooks: sheets of text cells in a given order, no styling, the first
/// sheet the one that opens.
namespace GstWorkbooks {
/// One sheet: its name and its rows of texts (an empty text leaves its cell empty).
struct Sheet
{
    QString name;
    QList<QStringList> rows;
};

/// "B2cs", "Hsn" and "Final Doc Report" of a GSTR-1 return.
QList<Sheet> gstr1(const GSTROneReportResponse &reply);
/// "Gstr3B": the header and the nine figures as number texts.
QList<Sheet> gstr3b(const GSTRThreeBResponse &reply);
/// "GSTComposition": the header and the four formatted figures.
QList<Sheet> composition(const GstCompositionResponse &reply);

/// Writes the sheets as an XLSX workbook to `path`, every cell a text cell. The workbook is
/// made beside `path` and renamed over it only once complete, so a failure leaves an earlier
/// file as it was. Missing folders are created. Answers an empty text on success, else the
/// reason. `about`, when given, is written as the workbook's comments (its document
/// properties), so the file itself says what it covers; the sheets stay as they are.
/// Blocking: call it off the event thread.
QString write(const QString &path, const QList<Sheet> &sheets, const QString &about = {});
}
