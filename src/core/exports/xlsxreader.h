#pragma once

#include "common/errors.h"

#include <QByteArray>
#include <QString>

#include <vector>

/// A workbook read into memory from XLSX bytes: the sheets in the workbook's order, each
/// with its rows from row 1 to the last row that holds any cell, every row as wide as the
/// sheet's widest. No widgets; reads the archive with minizip and the parts with
/// QXmlStreamReader.
namespace Xlsx {

/// A file that is not a workbook this reader understands.
class ReadError : public PosError
{
public:
    using PosError::PosError;
};

struct Cell
{
    enum class Kind { empty, text, number, boolean, error };
    Kind kind = Kind::empty;
    QString text;        ///< text and error cells
    double number = 0;   ///< number cells (and truth values as 0 / 1)
    bool date = false;   ///< a number shown with a date format (with or without a time)
    bool timeOnly = false; ///< a number shown with a time format only
};

struct Sheet
{
    QString name;
    std::vector<std::vector<Cell>> rows; ///< rows[0] is row 1
};

struct Workbook
{
    std::vector<Sheet> sheets;
    bool date1904 = false; ///< dates count from 1904-01-01 instead of 1899-12-30
};

/// Reads the workbook; throws ReadError when the bytes are not one.
Workbook read(const QByteArray &bytes);

/// The text a cell gives: a text as is; a whole number as its digits ("12"), another number
/// in its shortest form ("12.5"); a date as UTC ISO 8601 text to the millisecond
/// ("2026-03-31T00:00:00.000Z", the day itself whatever the local time zone); a time, or a
/// date-formatted number below 1, as "HH:mm:ss"; a truth value as "true" or "false"; an error
/// value as its code ("#DIV/0!"); an empty cell as "".
QString cellText(const Cell &cell, bool date1904);

/// "A", "B", … "Z", "AA" for the zero-based column.
QString columnLetter(int column);
}
