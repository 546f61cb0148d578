#pragma once

#include <QString>

#include <optional>

/// The rule of a figure a person types (an amount, a quantity, a price, a discount): which
/// commas it may hold. Every figure field follows it (EditTextWithValue), and so does what reads
/// a figure as typed.
namespace FigureText {

/// How the commas of a figure as typed stand against Indian grouping: the last three digits
/// of the whole part, then pairs ("1,250", "1,25,000", "12,34,567"). A sign before the figure
/// and a percent after it are no part of the grouping.
enum class Commas {
    /// No comma.
    none,
    /// Every comma stands where the grouping puts it: the figure reads without them.
    whole,
    /// Every comma can stand where it is, but the group after the last one is still short of
    /// three digits and may yet be typed ("1,2", "1,25"): no figure yet.
    onItsWay,
    /// A comma stands where no grouping can put it ("1,5.", "125,000", "1,2,3", "1.5,").
    misplaced,
};
Commas commas(const QString &text);

/// The words for a comma the grouping cannot put where it was typed.
QString misplacedCommaText();

/// Whether a text typed into a figure field is no figure yet but may become one as digits are
/// typed on: empty, a sign or a point alone ("", "-", ".", "-."), or a grouping on its way
/// ("1,2" of "1,250").
bool isOnItsWay(const QString &text);

/// A figure typed by a person, read as Comman::tryParseAmount reads it, its commas taken only
/// where the grouping puts them: "1,250" is 1250, "1,5" and "125,0" are no figure.
std::optional<double> read(const QString &text);
}
