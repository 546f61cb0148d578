#pragma once

#include "records/productimport.h"
#include "exports/xlsxreader.h"
#include "records/session.h"

#include <QByteArray>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

/// The spreadsheet import's reading of a workbook in the product template into the batch the
/// local shop database stores. The first row of the first sheet is the header; every later
/// row, on whichever sheet, is one product.
namespace ProductSheetImport {

/// The eleven titles of columns A to K, in order.
const QStringList &titles();

/// The rules shown when the template is handed out: eleven lines, each ending in a break.
QString rulesText();

/// The most rows a sheet may span (the header included); a larger sheet is refused whole.
inline constexpr int maxRows = 200000;
/// What reading a workbook for the import may cost: parts as the reader allows them, up to
/// `maxRows` rows per sheet, and only columns A to K kept.
Xlsx::Limits readLimits();

struct Result
{
    /// The batch when every row passed.
    std::optional<Allinfo> sheet;
    /// Why the file was refused: "not a readable workbook", a limit of the reader ("Sheet1:
    /// more than 200000 rows", "a part of the workbook is larger than 100 MB"), "the file
    /// cannot be read", or "<sheet>, row <n>, column <letter>: <reason>" (n counted within
    /// its sheet from 1).
    QString problem;
};

/// Reads and checks the workbook. A cell holding only blanks counts as empty; the quantity
/// and the three prices must read as finite numbers not below zero, as the local save
/// requires, and the GST rate as a whole number that the product forms offer
/// (GstRates::offered). A row whose barcode cell is empty gets a code made of the shop id, the
/// minute `now` ("yyMMddHHmm") and a number from 0 to 99 that neither `taken` (the catalogue's
/// codes with that start) nor another row holds, and is marked in `Allinfo::codeMade`; `random`
/// draws it (uniform when not given).
Result read(const QByteArray &bytes, const QString &shopId,
            const std::vector<ShopCategory::Records> &categories, const QDateTime &now,
            const QSet<QString> &taken, const std::function<int()> &random = {});

/// `read` of the file at `path`, reading and checking on a worker thread so the window's
/// event loop keeps running meanwhile.
QCoro::Task<Result> readFile(QString path, QString shopId, std::vector<ShopCategory::Records> categories,
                             QDateTime now, QSet<QString> taken);
}
