#pragma once

#include "grn/linetouch.h"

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

/// What the GRN's save does with a line's prices where they are not the product's.
enum class Prices {
    /// The line is booked onto the product, which takes them (the shop file, a product never
    /// received: one added at the counter holds a purchase price of 0).
    ontoProduct,
    /// A new price combination is a product of its own: the save makes a second product of the
    /// same code and name at them (the shop file, a product received before).
    secondProduct,
    /// They are the delivery's only: the back end moves the stock of the product of the code.
    deliveryOnly,
};

/// The words for a line at `line`'s prices where the product `stored` holds others, as `prices`
/// says the save books them; empty when the three are the product's.
QString pricesWords(const GrnRules::LineForm &line, const GrnRules::LineForm &stored, Prices prices);

/// "Receive it": the line `now` becomes the stored product `stored` (its name, code, category and
/// unit). The quantity and discount are the delivery's; a price typed for it (one that differs
/// from `fresh`, what a new line opens with) is kept, the product's where none was, and what the
/// save then does with the prices is named (`prices`, pricesWords). Each product value the clerk
/// touched (`touched`, LineTouch) is kept and named as a change of the product; every other is
/// the product's, so nothing carried or defaulted is written over it.
struct Received
{
    GrnRules::LineForm form;
    /// What of the line the clerk touched once it is that product's: category and unit are its.
    LineTouch::Touched touched = 0;
    /// The question's words: what the line becomes, what is kept, what the product changes.
    QString words;
};
Received receivedAs(const GrnRules::LineForm &now, const GrnRules::LineForm &fresh, const GrnRules::LineForm &stored,
                    LineTouch::Touched touched, Prices prices);

/// "Join": one line of both entries (joinedEntry), so its amount after discount and tax is the
/// two entries'; MRP, selling price, HSN, expiry and Rouge stay the cart line's, and any of them
/// typed otherwise is named. Entries taxed at different GST or cess rates stay apart.
Outcome joined(const Figures &inCart, const Figures &typed, const QString &name);
}
