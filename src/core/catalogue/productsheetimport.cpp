/*
 * Turns a workbook's bytes into one batch of product lines, or into one message that says what was
 * refused and where. `read` walks the sheets in order, checks the header once, then checks and
 * fills a line per row, and returns at the first failure, so a batch is handed out only when every
 * row passed. Missing barcodes are made in a second pass, after the codes typed anywhere in the
 * workbook are known. `readFile` does the same work on a pool thread and gives the result to the
 * coroutine that awaits it.
 */
#include "productsheetimport.h"

#include "catalogue/productforms.h"
#include "common/comman.h"
#include "common/generatedbarcode.h"
#include "common/gstrates.h"
#include "exports/xlsxreader.h"
#include "localdb/localvalues.h"

#include <QFile>
#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <qcoro/qcorofuture.h>

namespace ProductSheetImport {
namespace {
// The order is that of columns A to K and of `titles()`: each value indexes the cells of a row,
// the titles and the arrays in `read`. A column added here needs its title at the same place, and
// `columnCount` must stay last.
enum Column { name, barcode, category, quantity, purchase, mrp, sale, unit, gst, hsn, expiry, columnCount };

struct Problem
{
    QString text;
};

// Blanks inside the word and letter case do not count, so "Kilo gram" becomes "KILOGRAM" and gives
// "K". A word outside the list, such as "KG", gives none, and `read` refuses the row.
std::optional<QString> unitCode(const QString &cell)
{
    QString text = cell;
    text.remove(u' ');
    text = text.toUpper();
    if (text == u"KILOGRAM" || text == u"K")
        return QStringLiteral("K");
    if (text == u"GRAM" || text == u"GM")
        return QStringLiteral("GM");
    if (text == u"LITER" || text == u"L")
        return QStringLiteral("L");
    if (text == u"UNIT" || text == u"U")
        return QStringLiteral("U");
    if (text == u"METER" || text == u"M")
        return QStringLiteral("M");
    if (text == u"NA")
        return QStringLiteral("NA");
    return std::nullopt;
}

// The name must match exactly, letter case included. The first category of that name decides: when
// its id is missing, empty or "0" the answer is none, even if a later one has the same name.
std::optional<QString> categoryIdOf(const std::vector<ShopCategory::Records> &categories, QString text)
{
    // The replacement is still looked up in the list, so such a row passes only if the shop has a
    // category of this name.
    if (text == u"NULL" || text == u"null")
        text = QStringLiteral("Miscellaneous");
    for (const ShopCategory::Records &c : categories) {
        if (c.Name.toText() == text) {
            if (!c.categoryId || c.categoryId->isEmpty() || *c.categoryId == u"0")
                return std::nullopt;
            return *c.categoryId;
        }
    }
    return std::nullopt;
}
}

const QStringList &titles()
{
    // Built on the first call and kept, so the returned reference stays valid. The header check
    // upper-cases the cell but not the title, so the titles must be in capitals.
    static const QStringList list{
        QStringLiteral("PRODUCT NAME"), QStringLiteral("BARCODE"),     QStringLiteral("CATEGORY"),
        QStringLiteral("QUANTITY"),     QStringLiteral("PURCHASE PRICE"), QStringLiteral("MRP"),
        QStringLiteral("SALE PRICE"),   QStringLiteral("MEASURE UNIT"), QStringLiteral("GST PERCENT"),
        QStringLiteral("HSN"),          QStringLiteral("EXPIRY DATE")};
    return list;
}

QString rulesText()
{
    return QStringLiteral(
        "1. Barcode field may be blank or enter min 6 numeric digit number and don't use any special character only 0-9 digit accepted.\n"
        "2.Category can't be blank and only those category will accept which showing on category dropdown list of upload product page.\n"
        "3. quantity can't be blank.\n"
        "4. purchase price can't be blank.\n"
        "5. mrp can't be blank.\n"
        "6. sale price can't be blank.\n"
        "7. measure unit can't be blank .any one of them you can use.    kilogram  , gram , liter , meter , unit , na\n"
        "8. gst percent can't be blank . don't use percent sign . you can use only these gst options  0 , 5 , 12 , 18 , 28\n"
        "9. hsn may be blank .\n"
        "10. expiry date can't be blank.\n"
        "11. product name can't be blank don't use single or double quotes.\n");
}

Xlsx::Limits readLimits()
{
    Xlsx::Limits limits;
    limits.rows = maxRows;
    limits.columns = columnCount;
    return limits;
}

Result read(const QByteArray &bytes, const QString &shopId,
            const std::vector<ShopCategory::Records> &categories, const QDateTime &now,
            const QSet<QString> &taken, const std::function<int()> &random)
{
    Result result;
    Xlsx::Workbook workbook;
    try {
        // Only the reader's own refusal is turned into a message here; running out of memory
        // passes through to the caller, and `readFile` catches it.
        workbook = Xlsx::read(bytes, readLimits());
    } catch (const Xlsx::ReadError &e) {
        result.problem = e.text();
        return result;
    }
    Allinfo sheet;
    // The codes the sheet's own cells give: a code made for a row without one must be none of
    // them, for a code stands for one product.
    const QString prefix = GeneratedBarcode::prefix(shopId, now);
    QSet<QString> inUse = taken;
    sheet.shopId = shopId;
    // Kept across the sheets: once the header is found, the first row of a later sheet is read as
    // a product.
    bool headerSeen = false;
    // `row` and `column` count from 0, the message from 1 and A: row 4 and column 2 of Sheet1 read
    // "Sheet1, row 5, column C: ...".
    auto problem = [&](const Xlsx::Sheet &s, std::size_t row, int column, const QString &reason) {
        result.problem = s.name + QStringLiteral(", row ") + QString::number(row + 1) + QStringLiteral(", column ")
                         + Xlsx::columnLetter(column) + QStringLiteral(": ") + reason;
    };
    for (const Xlsx::Sheet &s : workbook.sheets) {
        // Every row from the first to the last that holds a cell, blank rows included.
        auto held = s.rows.begin();
        for (std::size_t r = 0; r < std::size_t(s.lastRow); ++r) {
            // `held` moves on only when its row number is reached, which needs the stored rows in
            // ascending order. With rows 1 and 3 stored, the second pass gets null and leaves
            // `held` on row 3 for the third. The blank row 2 is then refused as empty at column A.
            const Xlsx::Row *cells = held != s.rows.end() && held->number == int(r + 1) ? &*held++ : nullptr;
            // A cell that is not stored reads as empty text. The workbook's date system is passed
            // along because the same date number means another day under the 1904 system.
            auto text = [&](int column) {
                const Xlsx::Cell *cell = cells ? cells->at(column) : nullptr;
                return cell ? Xlsx::cellText(*cell, workbook.date1904) : QString();
            };
            if (!headerSeen) {
                headerSeen = true;
                for (int c = 0; c < columnCount; ++c) {
                    if (text(c).trimmed().toUpper() != titles().at(c)) {
                        problem(s, r, c, QStringLiteral("should be ") + titles().at(c));
                        return result;
                    }
                }
                continue;
            }
            SaveGrnModel::Products line;
            QString values[columnCount];
            for (int c = 0; c < columnCount; ++c) {
                // A cell of blanks is an empty cell; the unit loses every blank, not only
                // those at its ends.
                values[c] = c == unit ? text(c) : text(c).trimmed();
                const bool empty = values[c].trimmed().isEmpty();
                const bool required = c != barcode && c != hsn;
                // Only the barcode and the HSN may be empty; this runs before the other checks, so
                // those see text in every required column.
                if (empty && required) {
                    problem(s, r, c, QStringLiteral("empty"));
                    return result;
                }
            }
            line.productName = values[name];
            // Only an empty cell leaves a row without a code; its code is made once every
            // row's own code is known.
            line.barcode = values[barcode];
            // A made code begins with `prefix`, so only typed codes with that start could meet
            // one, and the others need not be remembered.
            if (!values[barcode].isEmpty() && values[barcode].startsWith(prefix))
                inUse.insert(values[barcode]);
            const std::optional<QString> categoryId = categoryIdOf(categories, values[category]);
            if (!categoryId) {
                problem(s, r, category, QStringLiteral("no such category"));
                return result;
            }
            line.categoryId = *categoryId;
            // Goods counted in: a finite number, not below zero.
            double figures[columnCount] = {};
            for (const int c : {quantity, purchase, mrp, sale}) {
                // The numbers serve the checks alone; the line below stores the trimmed text of
                // the cells.
                const std::optional<double> figure = Comman::tryParseAmount(values[c]);
                if (!figure) {
                    problem(s, r, c, QStringLiteral("not a number"));
                    return result;
                }
                if (*figure < 0) {
                    problem(s, r, c, QStringLiteral("below zero"));
                    return result;
                }
                figures[c] = *figure;
            }
            // The prices as the product forms take them: a row the forms would refuse is never
            // stored, nor billed above its MRP.
            if (const QStringList refused = ProductForms::priceMessages(figures[mrp], figures[sale], figures[purchase]);
                !refused.isEmpty()) {
                // The price rules compare several cells, so whichever price is at fault the
                // message points at the sale price and joins all the reasons.
                problem(s, r, sale, refused.join(QStringLiteral("; ")));
                return result;
            }
            line.quantity = values[quantity];
            line.purchasePrice = values[purchase];
            line.mrp = values[mrp];
            line.sellingPrice = values[sale];
            const std::optional<QString> code = unitCode(values[unit]);
            if (!code) {
                problem(s, r, unit, QStringLiteral("unknown measure unit"));
                return result;
            }
            line.measureUnit = *code;
            const std::optional<std::int64_t> rate = LocalValues::wholeNumber(values[gst]);
            if (!rate) {
                problem(s, r, gst, QStringLiteral("not a whole number"));
                return result;
            }
            if (!GstRates::isOffered(*rate)) {
                problem(s, r, gst, QStringLiteral("GST ") + values[gst] + QStringLiteral(" is not one of the rates ")
                                       + GstRates::offeredWords());
                return result;
            }
            line.gst = values[gst];
            line.hsnNo = values[hsn].isEmpty() ? QStringLiteral("0") : values[hsn];
            line.exp_time = values[expiry];
            // The template has no columns for these fields, so every imported line gets the same
            // values.
            line.empId = QStringLiteral("1");
            line.alertOnProductQuantity = QStringLiteral("0");
            line.cess = QStringLiteral("0");
            line.discount = QStringLiteral("0");
            line.parentPosition = QStringLiteral("1");
            line.rouge = QStringLiteral("N");
            // Runs parallel to `products`: entry i tells whether line i needs a code, so both must
            // be added to together.
            sheet.codeMade.push_back(values[barcode].isEmpty());
            sheet.products.push_back(std::move(line));
        }
    }
    if (!headerSeen) {
        // `front()` of an empty list is undefined, hence the test for a workbook without sheets.
        const QString sheetName = workbook.sheets.empty() ? QString() : workbook.sheets.front().name;
        result.problem = sheetName + QStringLiteral(", row 1, column A: should be ") + titles().at(0);
        return result;
    }
    // `inUse` is complete only now, with the catalogue's codes and those of all rows; it is moved
    // away and must not be read afterwards.
    GeneratedBarcode::Sequence codes(prefix, std::move(inUse), random);
    for (std::size_t i = 0; i < sheet.products.size(); ++i) {
        if (sheet.codeMade[i])
            sheet.products[i].barcode = codes.next();
    }
    // Set only here, so any earlier return leaves no batch. A header with no rows below it gives a
    // batch without products.
    result.sheet = std::move(sheet);
    return result;
}

// The parameters are taken by value because the coroutine outlives the call's temporaries while it
// waits.
QCoro::Task<Result> readFile(QString path, QString shopId, std::vector<ShopCategory::Records> categories,
                             QDateTime now, QSet<QString> taken)
{
    // The result stays with the worker's shared slot and is moved out at the end: a batch of
    // 100,000 lines copied or freed on the window's thread would stop it for a moment.
    auto promise = std::make_shared<QPromise<void>>();
    // Shared by the coroutine and the worker, so the worker still writes to live memory if the
    // coroutine is destroyed first. The promise carries no value, only the end of the work.
    auto result = std::make_shared<Result>();
    QFuture<void> reading = promise->future();
    promise->start();
    // The codes in use move to the worker too, so they are freed there (a shop's whole
    // minute of codes can be 100,000 texts).
    QThreadPool::globalInstance()->start([promise, result, path = std::move(path), shopId = std::move(shopId),
                                          categories = std::move(categories), now, taken = std::move(taken)] {
        try {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                *result = read(file.readAll(), shopId, categories, now, taken);
            else
                result->problem = QStringLiteral("the file cannot be read");
        } catch (const std::bad_alloc &) {
            *result = Result{};
            result->problem = QStringLiteral("the file is too large to read");
        }
        // Must come after the last write to `result`, since the coroutine may read it as soon as
        // this is called.
        promise->finish();
    });
    co_await reading;
    co_return std::move(*result);
}
}
