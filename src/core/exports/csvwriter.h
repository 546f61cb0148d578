#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

/// The comma-separated form of every report export: "," between fields, a field in double
/// quotes only when it holds a comma, a double quote, CR or LF (inner quotes doubled), rows
/// joined by CR LF with no line end after the last row, a missing value as the text "null",
/// UTF-8.
namespace CsvWriter {
using Field = std::optional<QString>;
using Row = QList<Field>;

QByteArray encode(const QList<Row> &rows);

/// Writes `rows` to `path`, replacing an earlier file only once the new one is complete
/// (a temporary file renamed over it). Answers an empty text on success, else the reason;
/// a failure leaves an earlier file as it was.
QString write(const QString &path, const QList<Row> &rows);
}
