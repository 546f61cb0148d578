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

namespace {
[[noreturn]] void failWithException()
{
    CrashReport::send(CrashReport::currentStackTrace());
    throw PosError(QString::fromUtf16(ErrorText::exception));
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
    const QByteArray latin = s.toLatin1();
    return std::strtod(latin.constData(), nullptr);
}

double Comman::parseDouble(const nlohmann::ordered_json &value)
{
    if (value.is_null())
        return 0.0;
    if (value.is_number_integer())
        return static_cast<double>(value.is_number_unsigned() ? value.get<std::uint64_t>()
                                                              : value.get<std::int64_t>());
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
    std::snprintf(buf, sizeof buf, "%.60f", std::fabs(x));
    std::string out = roundFixedTextToTwoDecimals(buf);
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
    return Comman::parseDouble(Comman::formatDouble(value));
}
