#pragma once

#include <QString>

/// Display forms of money and quantities for lists, reports and exports. Every form rounds
/// with `Comman::formatDouble` (two decimals, ties away from zero on the stored value) and
/// always writes a point and Latin digits, whatever the desktop's locale.
namespace MoneyFormat {
/// The program's plain number text (shortest, at least one decimal, no grouping) of an amount
/// to the paisa: 33.3 × 3 gives "99.9", not the "99.89999999999999" binary multiplying
/// leaves; 100 gives "100.0"; a value that rounds to zero gives "0.0", never "-0.0".
QString amountText(double value);
/// The same for a quantity, to the gram (three decimals): 0.1 + 0.2 gives "0.3".
QString quantityText(double value);
/// A figure that came as text (a report's cell from the shop file or the back end): the form
/// above of the number it holds; a text that is not a number comes back unchanged.
QString amountText(const QString &text);
QString quantityText(const QString &text);
/// "##,##,###.00": Indian grouping (last three digits, then pairs), two decimals and no
/// forced integer digit: 0 gives ".00", 0.5 ".50", 123456.5 "1,23,456.50", -1234 "-1,234.00".
QString indian(double value);
/// "##,##,##0.00": as indian, with at least one integer digit, for a figure a person reads
/// alone: 0 gives "0.00", 0.5 "0.50", 123456.5 "1,23,456.50".
QString indianFigure(double value);
/// "##,##,###": the value rounded half away from zero to a whole number, Indian grouping;
/// 0 gives "0", 1234567 "12,34,567".
QString indianWhole(double value);
/// "#,##0.00" (en_US): thousands grouping, two decimals, at least one integer digit;
/// 0 gives "0.00", 1234567.5 "1,234,567.50".
QString grouped(double value);
/// "₹" and two decimals (Comman::formatDouble), for the program's sentences: 220 gives "₹220.00".
QString rupees(double value);
}
