/*
 * Turns rows of optional texts into CSV bytes and saves them: field() formats one value, encode()
 * joins the values and rows, and write() puts the result on disk through QSaveFile.
 */
#include "csvwriter.h"

#include <QSaveFile>

namespace {
QString field(const CsvWriter::Field &value)
{
    if (!value)
        return QStringLiteral("null");
    const QString &text = *value;
    const bool quote = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"'))
                       || text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
    if (!quote)
        return text;
    // The text 5" pipe, long becomes "5"" pipe, long" with its outer quotes.
    QString escaped = text;
    escaped.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}
}

QByteArray CsvWriter::encode(const QList<Row> &rows)
{
    QString out;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        if (r > 0)
            out += QLatin1String("\r\n");
        const Row &row = rows.at(r);
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (c > 0)
                out += QLatin1Char(',');
            out += field(row.at(c));
        }
    }
    return out.toUtf8();
}

QString CsvWriter::write(const QString &path, const QList<Row> &rows)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    const QByteArray bytes = encode(rows);
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    // Until commit() renames the temporary file, path still holds the old content; a write error
    // held back by buffering can surface only here.
    if (!file.commit())
        return file.errorString();
    return {};
}
