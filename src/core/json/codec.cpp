/*
 * Keeps received JSON values behind a shared pointer and holds the plain functions that the record
 * templates call for single values. parseObject turns bytes into a JSON object, find looks up a
 * key, the conversion functions turn the value found into a QString or a number, and dump turns a
 * finished tree back into bytes. A refused value leaves through fail as a ReadError.
 */
#include "json/codec.h"

#include "common/comman.h"

#include <cmath>

namespace Json {

// A JSON null is stored as no pointer, so a received null and a default-built Value are the same
// state and isNull needs no look at the content.
Value::Value(const nlohmann::ordered_json &json)
    : m_json(json.is_null() ? nullptr : std::make_shared<const nlohmann::ordered_json>(json))
{}

bool Value::isNull() const
{
    return !m_json;
}

const nlohmann::ordered_json &Value::json() const
{
    // Static, so the reference handed out for an empty Value stays valid after the call.
    static const nlohmann::ordered_json null;
    return m_json ? *m_json : null;
}

QString Value::toText() const
{
    return detail::textForm(json());
}

bool Value::operator==(const Value &other) const
{
    // Compares content, not pointers: two empty values are equal, and so are 5 and 5.0 by the
    // library's number comparison.
    return json() == other.json();
}

namespace detail {

void fail(const char *key, const char *expected)
{
    // An empty key means the refused value is the whole JSON value, so there is no key to name.
    if (!*key)
        throw ReadError(QStringLiteral("Unreadable JSON: expected %1").arg(QLatin1String(expected)));
    throw ReadError(QStringLiteral("Unreadable JSON: key \"%1\" must be %2")
                        .arg(QString::fromUtf8(key), QLatin1String(expected)));
}

const ordered_json *find(const ordered_json &object, const char *key)
{
    const auto it = object.find(key);
    // An explicit null counts as absent here, which gives both cases the same result in the field
    // readers.
    if (it == object.end() || it->is_null())
        return nullptr;
    return &*it;
}

QString toQString(const ordered_json &text)
{
    // get_ref throws on anything but a string, so callers check the type first.
    const std::string &s = text.get_ref<const std::string &>();
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

ordered_json fromQString(const QString &text)
{
    return ordered_json(text.toStdString());
}

QString textForm(const ordered_json &value)
{
    switch (value.type()) {
    case ordered_json::value_t::null:
        return QStringLiteral("null");
    case ordered_json::value_t::string:
        return toQString(value);
    case ordered_json::value_t::boolean:
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    case ordered_json::value_t::number_integer:
        return QString::number(value.get<std::int64_t>());
    case ordered_json::value_t::number_unsigned:
        return QString::number(value.get<std::uint64_t>());
    case ordered_json::value_t::number_float:
        return Comman::numberText(value.get<double>());
    default:
        // Arrays and objects become compact JSON text.
        return QString::fromStdString(value.dump());
    }
}

double parsedNumber(const ordered_json &value, const char *key)
{
    // Must come before the signed test: is_number_integer is true for unsigned values too, and
    // 2^64-1 read as signed would become -1.
    if (value.is_number_unsigned())
        return static_cast<double>(value.get<std::uint64_t>());
    if (value.is_number_integer())
        return static_cast<double>(value.get<std::int64_t>());
    if (value.is_number_float())
        return value.get<double>();
    const std::optional<double> parsed = Comman::tryParseDouble(textForm(value));
    if (!parsed)
        fail(key, "a number or a text holding one");
    return *parsed;
}

double lenientNumber(const ordered_json &value)
{
    return Comman::parseDouble(value);
}

double numberTextOrZero(const ordered_json &value)
{
    // Takes no key because a text that does not parse gives 0 instead of a failure.
    return Comman::tryParseDouble(textForm(value)).value_or(0.0);
}

QString wholeNumberText(const ordered_json &value, const char *key)
{
    // A double holds whole numbers exactly only up to 2^53: 9007199254740993 would come out ending
    // in 2.
    if (value.is_number_integer())
        return textForm(value); // the integer's own digits, 2^63 and above included
    const std::optional<double> parsed = Comman::tryParseDouble(textForm(value));
    // Infinity and NaN have no whole part, so they are refused like a text that does not parse.
    if (!parsed || !std::isfinite(*parsed))
        fail(key, "a number or a text holding one");
    return Comman::wholePartText(*parsed);
}

ordered_json parseObject(const QByteArray &utf8)
{
    ordered_json json;
    try {
        json = ordered_json::parse(utf8.constData(), utf8.constData() + utf8.size());
    } catch (const nlohmann::json::parse_error &) {
        // The parser's own message can quote the input, so it is replaced by a fixed text.
        throw ReadError(QStringLiteral("Unreadable JSON: not a JSON text"));
    }
    if (!json.is_object())
        fail("", "an object");
    return json;
}

QByteArray dump(const ordered_json &json)
{
    // Writes one line, keeps non-ASCII letters as UTF-8 and puts U+FFFD in place of invalid bytes,
    // where the default handler would throw.
    const std::string text = json.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

}
}
