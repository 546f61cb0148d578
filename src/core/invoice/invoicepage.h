#pragma once

#include "invoice/invoicefigures.h"
#include "records/checkout.h"

#include <QByteArray>

#include <optional>

class QPainter;

/// Everything the A4 tax invoice shows: the seller (the session's first seller, if any), the
/// sold items in bill order and the figures of the bill.
struct InvoiceDocument
{
    /// The counter's invoice of the bill just saved, or the invoice of a past bill (logo on
    /// top, seven item columns, the signature beside the bank details).
    enum class Layout { counter, pastOrder };

    std::optional<BusinessBillingSellerDetails> seller;
    std::vector<Product> items;
    InvoiceFigures figures;
    Layout layout = Layout::counter;
    /// The past bill's item rows (InvoiceFigureRules::pastOrderRow).
    std::vector<InvoiceItemRow> pastRows;
    /// The shop's logo and signature images; empty for none.
    QByteArray logo;
    QByteArray signature;
};

/// The invoice view, drawn the same way on the screen and on the PDF page: a column
/// `width` units wide (text size 20) as tall as height() says.
namespace InvoicePage {
inline constexpr double width = 1100;

/// The height of the whole view for the document.
double height(const InvoiceDocument &doc);

/// Draws the view with its top-left corner at the painter's origin.
void paint(QPainter &painter, const InvoiceDocument &doc);

/// One A4 page (595.28 x 841.89 pt, 2 cm margins) holding the whole view scaled to fit with
/// its proportions kept, as vector text. Throws PosError when the document cannot be made.
QByteArray a4Pdf(const InvoiceDocument &doc);

/// "Company pan: " text: the ten characters after the two-digit state code of a GST
/// number; empty when the number is shorter than 12 characters.
QString panOf(const QString &gstNo);
}
