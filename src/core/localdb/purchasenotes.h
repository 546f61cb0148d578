#pragma once

#include "grn/grnplan.h"
#include "localdb/sqliteconnection.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>
#include <string_view>
#include <vector>

/// What goods received and purchase returns share in the shop file: finding the catalogue
/// product a received or returned line stands for, and numbering a note. Runs on the database
/// worker, inside the caller's transaction.
namespace PurchaseNotes {

/// The product a line stands for: same barcode and shop, and MRP, purchase price and selling
/// price equal once both sides are rounded to two decimals; of several, the newest (latest
/// `datetime`, then the highest id). Active and inactive products both count.
std::optional<qint64> matchingProduct(SqliteConnection &db, const QString &barcode, const QString &shopId,
                                      double mrp, double purchasePrice, double sellingPrice);

/// The product a received line is booked onto: the matching product (matchingProduct), unless
/// it is off sale while a product of its code is on sale (the goods would sit unsold beside the
/// product the counter offers): then none, and the save makes a product of the line.
std::optional<qint64> productOfLine(SqliteConnection &db, const QString &barcode, const QString &shopId, double mrp,
                                    double purchasePrice, double sellingPrice);

/// The shop's products of each of the codes (exactly that code), as a GRN's plan reads them
/// (GrnPlan::Stored): each with whether a received line stands for it; code by code, each by id.
std::vector<GrnPlan::Stored> productsOfCodes(SqliteConnection &db, const QStringList &codes, const QString &shopId);

/// How a note's product search picks rows of a table with `productName` and `barcode`: by a
/// name or a part of a barcode (contained), or by a whole scanned code; ASCII case ignored.
/// `condition` binds one value, `value`.
struct ProductMatch
{
    const char *condition;
    QString value;
    /// The text searched for is empty (a search that would pick every row).
    bool blank;

    /// By name when `name` is not empty, else by barcodes containing `barcodePart`.
    static ProductMatch nameOrBarcode(const QString &name, const QString &barcodePart);
    static ProductMatch code(const QString &code);
};

/// What a note's product search offers: the received lines it found as the products they stand
/// for are stored now, each product once, followed by the shop's catalogue products (active or
/// not, newest first), each as a row of the columns a received line is offered with
/// (`productName`, `barcode`, `categoryId`, `gst`, `cess`, `hsnNo`, `measureUnit`, `mrp`,
/// `sellingPrice`, `purchasePrice`, `alertOnProductQuantity`, `rouge`, `exp_time`, `shopId`),
/// and, when no received line of the shop stands for it, its own `productCatelogId`.
/// A received line keeps only what matches a delivery to its product (its code and three
/// prices, and what it says of its note); its name, category, tax, HSN, unit, alert quantity,
/// expiry and Rouge are the product's (productOfLine) as the catalogue holds them now, for the
/// owner may have corrected them since. A line whose code a product of the shop holds but that
/// stands for none (repriced since) is not offered: the products of its code are, as stored now.
/// A line of a code no product of the shop holds is offered as it came.
/// The catalogue products offered beside the lines: for goods received (`returnTo` none) every
/// product `match` picks that no line offered stands for, each batch of a code on its own; for
/// a return to the distributor `returnTo`, only those a line of theirs stands for (an older
/// batch of theirs). Both offer the products of a repriced line's code.
DbRows receivedAndCatalogue(DbRows received, SqliteConnection &db, const ProductMatch &match,
                            const QString &shopId, const std::optional<QString> &returnTo = std::nullopt);

/// A column that holds note numbers, as table and column (fixed names of the program).
struct NumberColumn
{
    std::string_view table;
    std::string_view column;
};

/// The next note number: one more than the highest whole number held in any of the columns
/// (1 when none holds one). Call it inside the write transaction that stores the note, so two
/// saves can never take the same number.
qint64 nextNoteNumber(SqliteConnection &db, const std::vector<NumberColumn> &columns);

/// Column names and values of the present entries only, so absent ones take the defaults.
struct RowBuilder
{
    QStringList columns;
    QVariantList values;
    void add(const char *column, const QVariant &value);
};

/// A line's quantity and prices read as numbers; throws, naming the field, on a text that is
/// none, a value that is not finite or one below zero.
struct LineFigures
{
    double quantity = 0;
    double mrp = 0;
    double purchasePrice = 0;
    double sellingPrice = 0;
};
template<class Line> LineFigures figures(const Line &line);

/// The columns a received line and a returned line share, numbered `number`: the note's shop
/// and distributor, the line's product, quantity, prices and taxes (an absent or empty
/// discount or HSN stored as "0"). Each kind adds its own.
template<class Note, class Line> RowBuilder noteLine(const QString &number, const Note &note, const Line &line);

/// The start of a note's ledger row under `idColumn`: shop, distributor, staff "1", total, the
/// due in paise and the billing date. Each kind adds its own.
template<class Note> RowBuilder ledgerRow(const char *idColumn, const QString &number, const Note &note, double due);

/// The stored form of an amount: its shortest text with ".0" on whole values ("153.5", "0.0").
QString amountText(double value);

/// The local date and time of a ledger row: "yyyy-MM-dd HH:mm:ss.zzz".
QString ledgerTime();
}
