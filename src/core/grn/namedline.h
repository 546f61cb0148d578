#pragma once

#include <QString>
#include <QStringList>

/// What a GRN "New Product" line typed without a code becomes when its name is a product's the
/// shop holds ("Receive it") or a line's of the GRN cart ("Join"). The figures typed for a
/// delivery are what its invoice says: they stay, and each value the answer changes is named
/// before it is given.
namespace NamedLine {

/// A line's figures as the dialog's fields hold them.
struct Figures
{
    QString quantity, purchasePrice, mrp, sellingPrice, gst, hsn, cess;
};

struct Outcome
{
    Figures figures;
    /// The question's words for the answer: what the line becomes and each value it changes.
    QString words;
};

/// "Receive it": the line becomes the stored product `name` (its code, category and unit), with
/// every figure typed for this delivery (one that differs from `fresh`, what the dialog opens
/// with) kept and the product's `stored` figure where none was typed.
Outcome receivedAs(const Figures &typed, const Figures &fresh, const Figures &stored, const QString &name);

/// "Join": one line of both quantities at the quantity-weighted purchase price, so its amount
/// is the two entries' (to the paisa the price is kept in); MRP, selling price, GST, HSN and
/// cess stay the cart line's, and any of them typed otherwise is named.
Outcome joined(const Figures &inCart, const Figures &typed, const QString &name);
}
