#pragma once

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

/// Code 128 product labels: the barcode picture and the one-page PDF of each label size.
/// Sizes are in points (1/72 inch).
namespace BarcodeLabel {
inline const QString size80x100 = QStringLiteral("80*100mm");
inline const QString size58x100 = QStringLiteral("58*100mm");
inline const QString size100x25 = QStringLiteral("100*25mm");

/// The drop-down's entries, in their order.
QStringList sizes();

/// The texts a label prints, as the screen holds them.
struct LabelTexts
{
    QString barcode;
    QString productName;
    QString mrp;
    QString sellingPrice;
    QString expiryDate;
    /// The shop's name, printed on the "100*25mm" labels only.
    QString shopName;
};

/// The page a print job asks the printer for: no height means as tall as the document.
struct JobPage
{
    double width = 283.465;
    std::optional<double> height;
    bool operator==(const JobPage &) const = default;
};

/// "100*25mm" gives 283.465 x 85.0395; every other size (none included) 283.465 wide, unbounded.
JobPage jobPage(const QString &size);

/// The copies field read as a whole number; anything else is 0.
int copiesFromText(const QString &text);

/// The 800 x 200 white RGB picture with `barcode` as a black Code 128 symbol and its digits
/// under the bars. Throws PosError with zint's message when the text cannot be encoded.
QImage drawBarcode(const QString &barcode);

/// The sizes whose labels carry `barcode` so that it scans off a 203-dpi label printer, in the
/// drop-down's order: its bars, each module two or more whole dots, within the size's bar box
/// and quiet zones of ten modules each side within the label. Throws PosError with zint's
/// message when the text cannot be encoded.
QStringList sizesCarrying(const QString &barcode);

/// Why `barcode` is not printed on labels of `size` (any size but the two one-column ones is the
/// twin label), naming the sizes that carry it or saying that none does; none when it is printed.
/// Every road that prints a label asks this one rule. Throws as sizesCarrying.
std::optional<QString> refusal(const QString &size, const QString &barcode);

/// The one-column label ("80*100mm" with a 226.77 pt page, "58*100mm" with 161.57 pt):
/// bars, barcode, name, "Exp date : ", "MRP : ... rs", on a page as tall as its content.
/// The bars, the barcode picture's Code 128 symbol, are drawn as rectangles in a box 200 pt
/// wide (at most the printable width) and 20 pt high. Throws PosError when they cannot scan.
QByteArray oneColumnLabel(const LabelTexts &texts, double pageWidth);

/// Two identical labels side by side on a 283.465 x 85.0395 pt page ("100*25mm"), the bars of
/// each in a box of 140 x 18 pt. Throws PosError when they cannot scan.
QByteArray twinLabel(const LabelTexts &texts);

/// The size in points of the first page of a PDF document (its media box), or none when the
/// bytes hold none. A job page without a height takes the document's own height.
std::optional<QSizeF> pageSizeOf(const QByteArray &pdf);

/// The document of the size's layout: "58*100mm" and "80*100mm" the one-column label, any
/// other size the twin label. Throws PosError with the refusal when the size does not carry
/// the barcode.
QByteArray document(const QString &size, const LabelTexts &texts);
}
