#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>
#include <qcoro/qcorotask.h>

#include <chrono>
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
/// A money or quantity text typed by the user: the same grammar, finite values only
/// ("Infinity", "NaN" and numbers beyond the doubles give no value).
std::optional<double> tryParseAmount(const QString &text);

/// The exact decimal digits of the whole part of `value` ("-12" for -12.7, all digits of
/// 1e20), never a wrapped 64-bit integer; empty for infinity or NaN.
QString wholePartText(double value);

/// Exactly two decimals, rounded on the stored value with ties away from zero
/// (0.125 gives "0.13", 1.005 gives "1.00"); 1e21 and above in exponent form.
QString formatDouble(double value);
/// The rounding step of formatDouble: a non-negative fixed-point text with at least three
/// decimals cut to two, half away from zero on the third ("0.125" gives "0.13").
std::string roundFixedTextToTwoDecimals(std::string_view fixed);

/// The shortest text that reads back as the same number, with ".0" on whole numbers
/// (120 gives "120.0", 0.1 gives "0.1", 1e21 gives "1e+21").
QString numberText(double value);

/// The local date and time "yyyy-MM-dd HH:mm:ss.mmm", followed by three more digits for
/// the microseconds when they are not zero (the error log, the checkout's date, note dates).
QString localTimestamp(std::chrono::system_clock::time_point when = std::chrono::system_clock::now());

/// "K" Kg, "L" Ltr, "GM" Gram, "M" M, anything else (a null text too) "U".
QString getMeasuringUnit(const QString &code);

/// "<image host>/category/<id>.jpg".
QString makeCategoryImageUrl(const QString &categoryId);

/// Always true: the screens that ask take their connected branch.
QCoro::Task<bool> hasNetwork();
}
