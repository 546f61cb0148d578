#pragma once

#include <QString>

/// Display forms of money and quantities for lists, reports and exports. Every form rounds
/// with `Comman::formatDouble` (two decimals, ties away from zero on the stored value) and
/// always writes a point and Latin digits, whatever the desktop's locale.
namespace MoneyFormat {
/// "##,##,###.00": Indian grouping (last three digits, then pairs), two decimals and no
/// forced integer digit: 0 gives ".00", 0.5 ".50", 123456.5 "1,23,456.50", -1234 "-1,234.00".
QString indian(double value);
/// "##,##,###": the value rounded half away from zero to a whole number, Indian grouping;
/// 0 gives "0", 1234567 "12,34,567".
QString indianWhole(double value);
/// "#,##0.00" (en_US): thousands grouping, two decimals, at least one integer digit;
/// 0 gives "0.00", 1234567.5 "1,234,567.50".
QString grouped(double value);
}
