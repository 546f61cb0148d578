#pragma once

#include "common/errors.h"

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

/// A workbook read into memory from XLSX bytes: the sheets in the workbook's order, each with
/// the cells it holds (absent cells are empty) and the number of its last row that holds any
/// cell. Only the cells read are kept: a sheet's declared size allocates nothing, and the
/// limits below bound what a hostile file can make the reader inflate or keep. No widgets;
/// reads the archive with minizip and the parts with QXmlStreamReader.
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

struct Row
{
    int number = 0; ///< 1 for the first row
    std::vector<std::pair<int, Cell>> cells; ///< by zero-based column, in ascending order

    /// The cell in the zero-based column, nullptr when the row holds none there.
    const Cell *at(int column) const;
};

struct Sheet
{
    QString name;
    std::vector<Row> rows; ///< the rows that hold a kept cell, in ascending order of number
    int lastRow = 0;       ///< the last row that holds any cell (kept or not); 0 when none
};

/// What a read may cost. A part that inflates past `partBytes`, parts together past
/// `totalBytes`, a cell beyond row `rows` or two sheets naming one part make the file
/// refused; cells from column `columns` on (zero-based) are read past and not kept.
struct Limits
{
    qint64 partBytes = 100ll * 1024 * 1024;
    qint64 totalBytes = 256ll * 1024 * 1024;
    int rows = 1048576;
    int columns = 16384;
};

struct Workbook
{
    std::vector<Sheet> sheets;
    bool date1904 = false; ///< dates count from 1904-01-01 instead of 1899-12-30
};

/// Reads the workbook; throws ReadError when the bytes are not one or break the limits (its
/// text says which).
Workbook read(const QByteArray &bytes, const Limits &limits = {});

/// The text a cell gives: a text as is; a whole number as its digits ("12"), another number
/// in its shortest form ("12.5"); a date as UTC ISO 8601 text to the millisecond
/// ("2026-03-31T00:00:00.000Z", the day itself whatever the local time zone); a time, or a
/// date-formatted number below 1, as "HH:mm:ss"; a truth value as "true" or "false"; an error
/// value as its code ("#DIV/0!"); an empty cell as "".
QString cellText(const Cell &cell, bool date1904);

/// "A", "B", … "Z", "AA" for the zero-based column.
QString columnLetter(int column);
}
