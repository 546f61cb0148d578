#pragma once

#include "grn/grnrules.h"

#include <QStringList>

#include <optional>

/// What the clerk typed or picked on a GRN line, as against what the form put there: a stored
/// product's values, a value carried from the last line, or a default. The save of a line writes
/// its category, tax, HSN, alert quantity, unit, expiry and Rouge onto the product it stands for,
/// in either data mode, so a line that stands for a stored product (scanned, found, an edited
/// line of the cart, or received as it) books the product's own value for each of them the clerk
/// left alone: a carried or default value is nobody's choice and never goes over a stored one.
namespace LineTouch {

/// The line's values the save writes onto the product it stands for.
enum Field : unsigned {
    category = 1u << 0,
    gst = 1u << 1,
    hsn = 1u << 2,
    cess = 1u << 3,
    alertQuantity = 1u << 4,
    unit = 1u << 5,
    expiry = 1u << 6,
    rouge = 1u << 7,
};
/// A set of Field.
using Touched = unsigned;
/// Every Field.
inline constexpr Touched every = category | gst | hsn | cess | alertQuantity | unit | expiry | rouge;

/// The set as a line of the GRN cart keeps it (GrnProductTableData::touched).
QString text(Touched touched);
/// The set a line of the GRN cart kept; a line written before the set was kept (null, or a
/// text that is no set) is taken as typed throughout: its values stay as the clerk saw them.
Touched ofLine(const std::optional<QString> &kept);

/// The product values whose text in `now` says other than what the form was given (`given`).
Touched touched(const GrnRules::LineForm &given, const GrnRules::LineForm &now);

/// `now` with each product value outside `touched` as `stored` holds it. So a line that stands for
/// a stored product opens, and is booked, on the product as it is stored now, with what the clerk
/// typed or picked on it kept: a scanned or found product, "Receive it", and a line of the cart
/// edited again (its kept set, ofLine, against the product as it is stored now).
GrnRules::LineForm booked(GrnRules::LineForm now, const GrnRules::LineForm &stored, Touched touched);

/// What `booked` changes on the product `stored`: each value in `touched` that differs, as
/// "expiry 09-02-2027 (the product holds 31-12-2027)".
QStringList changes(const GrnRules::LineForm &booked, const GrnRules::LineForm &stored, Touched touched);

/// What the product `stored` gives the line in place of what the form held (`now`), for each
/// value outside `touched`: "expiry 31-12-2027", "Rouge on".
QStringList taken(const GrnRules::LineForm &now, const GrnRules::LineForm &stored, Touched touched);
}
