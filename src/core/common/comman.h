#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>
#include <qcoro/qcorotask.h>

#include <optional>
#include <string>
#include <string_view>

/// Shared value operations used across the program. The dialogs of the same family live in
/// the UI library (ui/shell/commandialogs.h).
namespace Comman {
/// A number read out of a JSON value: null is 0, a number or a text holding a decimal number
/// (optional sign, digits with an optional point, optional exponent, "Infinity" or "NaN",
/// blanks around) its value. Anything else sends a crash report and throws "Exception".
double parseDouble(const nlohmann::ordered_json &value);
double parseDouble(const QString &text);
/// The same decimal grammar without a report: no value when the text does not parse.
std::optional<double> tryParseDouble(const QString &text);

/// Exactly two decimals, rounded on the stored value with ties away from zero
/// (0.125 gives "0.13", 1.005 gives "1.00"); 1e21 and above in exponent form.
QString formatDouble(double value);
/// The rounding step of formatDouble: a non-negative fixed-point text with at least three
/// decimals cut to two, half away from zero on the third ("0.125" gives "0.13").
std::string roundFixedTextToTwoDecimals(std::string_view fixed);

/// The shortest text that reads back as the same number, with ".0" on whole numbers
/// (120 gives "120.0", 0.1 gives "0.1", 1e21 gives "1e+21").
QString numberText(double value);

/// "K" Kg, "L" Ltr, "GM" Gram, "M" M, anything else (a null text too) "U".
QString getMeasuringUnit(const QString &code);

/// "<image host>/category/<id>.jpg".
QString makeCategoryImageUrl(const QString &categoryId);

/// Always true: the screens that ask take their connected branch.
QCoro::Task<bool> hasNetwork();
}
