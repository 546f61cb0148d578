#include "comman.h"

#include "errorlog.h"
#include "errors.h"
#include "installsettings.h"
#include "money.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>

namespace {
[[noreturn]] void failWithException()
{
    CrashReport::send(CrashReport::currentStackTrace());
    throw PosError(QString::fromUtf16(ErrorText::exception));
}

// A decimal beyond the doubles (no sign, grammar already checked): zero when it is too small,
// infinity when it is too large. Without an exponent it is too small only when its integer
// digits are all zeros; with one, the exponent's sign tells.
double outOfRange(const QByteArray &latin)
{
    const qsizetype e = std::max(latin.indexOf('e'), latin.indexOf('E'));
    if (e >= 0)
        return latin.mid(e + 1).startsWith('-') ? 0.0 : INFINITY;
    const QByteArray integer = latin.left(latin.indexOf('.') < 0 ? latin.size() : latin.indexOf('.'));
    for (const char c : integer)
        if (c != '0')
            return INFINITY;
    return 0.0;
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Decimal grammar: [+-]? ( "Infinity" | "NaN" | mantissa exponent? )
bool matchesNumberGrammar(const QString &s)
{
    int i = 0;
    const int n = s.size();
    if (i < n && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    const QStringView rest = QStringView(s).mid(i);
    if (rest == u"Infinity" || rest == u"NaN")
        return true;
    int intDigits = 0;
    while (i < n && isDigit(s[i])) {
        ++i;
        ++intDigits;
    }
    int fracDigits = 0;
    if (i < n && s[i] == u'.') {
        ++i;
        while (i < n && isDigit(s[i])) {
            ++i;
            ++fracDigits;
        }
    }
    if (intDigits == 0 && fracDigits == 0)
        return false;
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        ++i;
        if (i < n && (s[i] == u'+' || s[i] == u'-'))
            ++i;
        int expDigits = 0;
        while (i < n && isDigit(s[i])) {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    return i == n;
}
}

double Comman::parseDouble(const QString &text)
{
    const std::optional<double> value = tryParseDouble(text);
    if (!value)
        failWithException();
    return *value;
}

std::optional<double> Comman::tryParseDouble(const QString &text)
{
    const QString s = text.trimmed();
    if (!matchesNumberGrammar(s))
        return std::nullopt;
    QStringView body(s);
    bool negative = false;
    if (body.startsWith(u'+') || body.startsWith(u'-')) {
        negative = body.front() == u'-';
        body = body.mid(1);
    }
    if (body == u"Infinity")
        return negative ? -INFINITY : INFINITY;
    if (body == u"NaN")
        return NAN;
    // from_chars reads the point whatever the desktop's locale (strtod would follow it).
    const QByteArray latin = body.toLatin1();
    const char *first = latin.constData();
    const char *last = first + latin.size();
    double value = 0;
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    if (error == std::errc::result_out_of_range) {
        // Beyond the doubles: the infinity or zero that the decimal rounds to.
        value = outOfRange(latin);
    } else if (error != std::errc() || end != last) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

std::optional<double> Comman::tryParseAmount(const QString &text)
{
    const std::optional<double> value = tryParseDouble(text);
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

QString Comman::wholePartText(double value)
{
    if (!std::isfinite(value))
        return {};
    const double whole = std::trunc(value);
    if (whole == 0)
        return QStringLiteral("0");
    // Every double of 2^53 or more is a whole number; fixed notation with no decimals writes
    // its exact digits, where a cast to a 64-bit integer would wrap.
    char buf[400];
    const auto result = std::to_chars(buf, buf + sizeof buf, whole, std::chars_format::fixed, 0);
    return QString::fromLatin1(buf, static_cast<qsizetype>(result.ptr - buf));
}

double Comman::parseDouble(const nlohmann::ordered_json &value)
{
    if (value.is_null())
        return 0.0;
    // Two branches, not one conditional expression: that would convert a negative
    // integer to the unsigned type first.
    if (value.is_number_unsigned())
        return static_cast<double>(value.get<std::uint64_t>());
    if (value.is_number_integer())
        return static_cast<double>(value.get<std::int64_t>());
    if (value.is_number_float())
        return parseDouble(numberText(value.get<double>()));
    if (value.is_string())
        return parseDouble(QString::fromStdString(value.get<std::string>()));
    failWithException();
}

QString Comman::numberText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
    if (value == 0)
        return std::signbit(value) ? QStringLiteral("-0.0") : QStringLiteral("0.0");

    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string sci(buf, res.ptr);
    const bool negative = sci[0] == '-';
    if (negative)
        sci.erase(0, 1);
    const auto ePos = sci.find('e');
    std::string digits = sci.substr(0, ePos);
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    const int exp = std::stoi(sci.substr(ePos + 1));

    std::string out;
    if (exp >= 21 || exp <= -7) {
        out = digits.substr(0, 1);
        if (digits.size() > 1)
            out += '.' + digits.substr(1);
        out += 'e';
        out += exp < 0 ? '-' : '+';
        out += std::to_string(std::abs(exp));
    } else if (exp < 0) {
        out = "0." + std::string(static_cast<size_t>(-exp - 1), '0') + digits;
    } else {
        const size_t intLen = static_cast<size_t>(exp) + 1;
        if (digits.size() <= intLen) {
            out = digits + std::string(intLen - digits.size(), '0') + ".0";
        } else {
            out = digits.substr(0, intLen) + '.' + digits.substr(intLen);
        }
    }
    if (negative)
        out.insert(out.begin(), '-');
    return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

std::string Comman::roundFixedTextToTwoDecimals(std::string_view fixed)
{
    const auto point = fixed.find('.');
    std::string kept = std::string(fixed.substr(0, point)) + std::string(fixed.substr(point + 1, 2));
    if (fixed[point + 3] >= '5') {
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[static_cast<size_t>(i)] == '9')
            kept[static_cast<size_t>(i--)] = '0';
        if (i < 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[static_cast<size_t>(i)];
    }
    return kept.substr(0, kept.size() - 2) + '.' + kept.substr(kept.size() - 2);
}

QString Comman::formatDouble(double value)
{
    const double x = parseDouble(numberText(value));
    if (std::isnan(x))
        return QStringLiteral("NaN");
    if (std::isinf(x))
        return x < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
    if (std::fabs(x) >= 1e21)
        return numberText(x);

    // Sixty correctly rounded decimals of the stored value, then rounding half away from zero
    // on the third. Only the first three decimals are read: rounding at the sixtieth could
    // change them only through a run of some 57 nines after the third, which no double below
    // 1e21 has (its expansion sits at least a few ulps, far above 1e-60, from a multiple of
    // 0.001), so they are the exact value's digits at a fraction of the cost of printing all.
    char buf[128];
    const auto printed = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::fixed, 60);
    std::string out = roundFixedTextToTwoDecimals(std::string_view(buf, static_cast<size_t>(printed.ptr - buf)));
    if (std::signbit(x))
        out.insert(out.begin(), '-');
    return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

QString Comman::getMeasuringUnit(const QString &code)
{
    if (code == u"K")
        return QStringLiteral("Kg");
    if (code == u"L")
        return QStringLiteral("Ltr");
    if (code == u"GM")
        return QStringLiteral("Gram");
    if (code == u"M")
        return QStringLiteral("M");
    return QStringLiteral("U");
}

QString Comman::makeCategoryImageUrl(const QString &categoryId)
{
    return InstallSettings::get().imageHost + QStringLiteral("/category/") + categoryId
        + QStringLiteral(".jpg");
}

QCoro::Task<bool> Comman::hasNetwork()
{
    co_return true;
}

double round2(double value)
{
    // A value a hair below zero rounds to zero, not to a negative zero that reads "-0.0".
    const double rounded = Comman::parseDouble(Comman::formatDouble(value));
    return rounded == 0 ? 0.0 : rounded;
}

double round3(double value)
{
    // x × 1000 is exact in an 80-bit long double (53 + 10 bits), so rounding it rounds the
    // exact value; below 1e12 the thousandths are a whole double, and dividing by 1000 gives
    // the double nearest the three-decimal text, as reading it does.
    if constexpr (std::numeric_limits<long double>::digits >= 64) {
        if (std::isfinite(value) && std::fabs(value) < 1e12)
            return static_cast<double>(std::roundl(static_cast<long double>(value) * 1000)) / 1000.0;
    }
    if (!std::isfinite(value) || std::fabs(value) >= 1e15)
        return value;
    return Comman::parseDouble(QString::number(value, 'f', 3));
}

QString Comman::localTimestamp(std::chrono::system_clock::time_point when)
{
    using namespace std::chrono;
    const auto micros = duration_cast<microseconds>(when.time_since_epoch()).count();
    const std::time_t secs = static_cast<std::time_t>(micros / 1000000);
    const int micro = static_cast<int>(micros % 1000000);
    std::tm local{};
    localtime_r(&secs, &local);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  micro / 1000);
    QString text = QString::fromLatin1(buf);
    if (micro % 1000 != 0)
        text += QStringLiteral("%1").arg(micro % 1000, 3, 10, QLatin1Char('0'));
    return text;
}
