/*
 * Turns doubles into display text. The grouped forms take the text of Comman::formatDouble apart
 * into sign, digits and decimals, insert commas into the digits and join the parts again; the
 * group step and the treatment of a lone 0 before the point tell them apart. amountText and
 * quantityText round first and pass the number on without grouping, and their text overloads parse
 * before doing the same.
 */
#include "moneyformat.h"

#include "comman.h"
#include "money.h"

#include <cmath>

namespace {
// Inserts the separators into the integer digits: the last three, then groups of `step`.
QString groupDigits(const QString &digits, int step)
{
    QString out;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        const int left = n - i;
        // `left` counts the digits from this one to the end. For "1234567", step 2 puts commas at
        // left 5 and 3, "12,34,567"; step 3 at 6 and 3, "1,234,567".
        if (i > 0 && (left == 3 || (left > 3 && (left - 3) % step == 0)))
            out += QLatin1Char(',');
        out += digits.at(i);
    }
    return out;
}

// Splits formatDouble's text into sign, integer digits and the two decimals. A value too
// large or not finite comes back unchanged in `whole` with no decimals.
struct Parts {
    bool negative = false;
    QString whole;
    QString decimals;
    bool plain = true;
};

Parts splitTwoDecimals(double value)
{
    Parts p;
    QString text = Comman::formatDouble(value);
    // Text with an exponent or without a point has no digits to group, so callers show it whole.
    if (!std::isfinite(value) || text.contains(QLatin1Char('e')) || !text.contains(QLatin1Char('.'))) {
        p.plain = false;
        p.whole = text;
        return p;
    }
    // The sign comes off first because groupDigits counts characters: "-123" would become "-,123".
    if (text.startsWith(QLatin1Char('-'))) {
        p.negative = true;
        text.remove(0, 1);
    }
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    p.whole = text.left(point);
    p.decimals = text.mid(point + 1);
    // A value that rounds to zero shows no sign.
    if (p.negative && p.whole == QLatin1String("0") && p.decimals == QLatin1String("00"))
        p.negative = false;
    return p;
}

QString format(double value, int step, bool forceIntegerDigit)
{
    const Parts p = splitTwoDecimals(value);
    if (!p.plain)
        return p.whole;
    QString whole = p.whole == QLatin1String("0") && !forceIntegerDigit ? QString() : groupDigits(p.whole, step);
    return (p.negative ? QStringLiteral("-") : QString()) + whole + QLatin1Char('.') + p.decimals;
}
}

QString MoneyFormat::indian(double value)
{
    return format(value, 2, false);
}

QString MoneyFormat::indianFigure(double value)
{
    return format(value, 2, true);
}

QString MoneyFormat::grouped(double value)
{
    return format(value, 3, true);
}

QString MoneyFormat::indianWhole(double value)
{
    if (!std::isfinite(value))
        return Comman::formatDouble(value);
    const double whole = std::round(value); // half away from zero
    // Rounding -0.4 gives -0.0, which equals 0 and is replaced by plain 0.0, so the result is "0".
    const Parts p = splitTwoDecimals(whole == 0 ? 0.0 : whole);
    if (!p.plain)
        return p.whole;
    return (p.negative ? QStringLiteral("-") : QString()) + groupDigits(p.whole, 2);
}

QString MoneyFormat::amountText(double value)
{
    const double rounded = round2(value);
    return Comman::numberText(rounded == 0 ? 0.0 : rounded);
}

QString MoneyFormat::quantityText(double value)
{
    const double rounded = round3(value);
    return Comman::numberText(rounded == 0 ? 0.0 : rounded);
}

QString MoneyFormat::amountText(const QString &text)
{
    const auto value = Comman::tryParseDouble(text);
    return value ? amountText(*value) : text;
}

QString MoneyFormat::quantityText(const QString &text)
{
    const auto value = Comman::tryParseDouble(text);
    return value ? quantityText(*value) : text;
}

QString MoneyFormat::rupees(double value)
{
    return QStringLiteral("\u20B9") + Comman::formatDouble(value);
}
