#pragma once

#include <QString>
#include <QStringList>

/// What a GRN "New Product" line typed without a code becomes when its name is a product's the
/// shop holds ("Receive it") or a line's of the GRN cart ("Join"). The figures typed for a
/// delivery are what its invoice says: they stay, and each value the answer changes is named
/// before it is given.
namespace NamedLine {

/// A line's figures and picks as the dialog's fields hold them (`discount` in rupees, `expiry`
/// "yyyy-MM-dd").
struct Figures
{
    QString quantity, purchasePrice, mrp, sellingPrice, gst, hsn, cess;
    QString discount;
    QString expiry;
    bool rouge = false;
};

struct Outcome
{
    Figures figures;
    /// The question's words for the answer: what the line becomes and each value it changes.
    QString words;
    /// "Join" only: the two entries cannot be one line; `words` say why, and nothing is joined.
    bool apart = false;
};

/// What an entry of a delivery costs before tax: its quantity at its purchase price, less its
/// discount in rupees.
struct Entry
{
    double quantity = 0;
    double purchasePrice = 0;
    double discount = 0;
};

/// Both entries as one: both quantities at the quantity-weighted price in paise, less the
/// discount that brings the line to the two entries' amount before tax (so also after a tax
/// both entries bear alike), to the paisa.
Entry joinedEntry(const Entry &a, const Entry &b);

/// "Receive it": the line becomes the stored product `name` (its code, category and unit), with
/// every figure typed for this delivery (one that differs from `fresh`, what the dialog opens
/// with) kept and the product's `stored` figure where none was typed. The quantity, discount,
/// expiry and Rouge are the delivery's whatever the product holds.
Outcome receivedAs(const Figures &typed, const Figures &fresh, const Figures &stored, const QString &name);

/// "Join": one line of both entries (joinedEntry), so its amount after discount and tax is the
/// two entries'; MRP, selling price, HSN, expiry and Rouge stay the cart line's, and any of them
/// typed otherwise is named. Entries taxed at different GST or cess rates stay apart.
Outcome joined(const Figures &inCart, const Figures &typed, const QString &name);
}
