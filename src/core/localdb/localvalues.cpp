/*
 * Turns the texts of records and rows into checked numbers and JSON. amount builds on number and
 * adds the finite test; both throw DbError quoting the text, while wholeNumber answers bad input
 * with nullopt and leaves the reaction to its caller.
 */
#include "localvalues.h"

#include "common/comman.h"

#include <cmath>

double LocalValues::number(const std::optional<QString> &text, const char *what)
{
    const std::optional<double> value = text ? Comman::tryParseDouble(*text) : std::nullopt;
    if (!value)
        throw DbError(QString::fromLatin1(what) + QStringLiteral(" is not a number: ")
                      + textOrNull(text));
    return *value;
}

double LocalValues::amount(const std::optional<QString> &text, const char *what)
{
    const double value = number(text, what);
    if (!std::isfinite(value))
        throw DbError(QString::fromLatin1(what) + QStringLiteral(" is not a finite number: ") + textOrNull(text));
    return value;
}

std::optional<std::int64_t> LocalValues::wholeNumber(const QString &text)
{
    const QString s = text.trimmed();
    qsizetype i = 0;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    // Empty text, blanks alone and a bare sign end here.
    if (i == s.size())
        return std::nullopt;
    for (qsizetype j = i; j < s.size(); ++j) {
        if (s[j] < u'0' || s[j] > u'9')
            return std::nullopt;
    }
    // Past the loop the text is a sign and digits, so ok turns false just for a value outside 64
    // bits, such as 9223372036854775808.
    bool ok = false;
    const qlonglong value = s.toLongLong(&ok);
    return ok ? std::optional<std::int64_t>(value) : std::nullopt;
}

nlohmann::ordered_json LocalValues::rowAsTexts(const DbRow &row)
{
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    const QStringList &columns = row.columns();
    for (qsizetype i = 0; i < columns.size(); ++i)
        object[columns.at(i).toStdString()] = dbValueText(row.values().at(i)).toStdString();
    return object;
}

QString LocalValues::textOrNull(const std::optional<QString> &text)
{
    return text ? *text : QStringLiteral("null");
}
