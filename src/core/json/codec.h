/*
 * Turns each row of a record's field table, at compile time, into the code that reads or writes
 * one key. Reading goes from fromText through parseObject to readRecord, which calls readField for
 * the rows in table order; nested records and lists come back to readRecord. Writing mirrors this
 * through writeRecord, writeField and writeValue. The first refused value throws, so a caller gets
 * a whole record or none. Row types from other headers join in through their own readField and
 * writeField overloads, which must be declared before a record using them is instantiated.
 */
#pragma once

// The generic reader and writer behind every record table (see json/record.h). Include it
// only in the .cpp files that instantiate records with VELNO_JSON_RECORD or that need the
// reading rules themselves; everything else includes json/record.h.

#include "common/errors.h"
#include "json/record.h"

#include <QStringList>

#include <nlohmann/json.hpp>

#include <limits>
#include <type_traits>

namespace Json {

/// A JSON value that a record's reader refuses: not an object, a key of the wrong JSON type,
/// a missing required key, a text that must be a number and is not. The text names the key,
/// never the value (values may be passwords or personal data).
class ReadError : public PosError
{
public:
    using PosError::PosError;
};

namespace detail {

using ordered_json = nlohmann::ordered_json;

// Being noreturn lets a function end in a call to fail without a return value. An empty key stands
// for the value as a whole.
[[noreturn]] void fail(const char *key, const char *expected);
/// The key's value, or nullptr when it is absent or null.
const ordered_json *find(const ordered_json &object, const char *key);
QString toQString(const ordered_json &text);
ordered_json fromQString(const QString &text);
/// Any value as text: a text as is, 5 as "5", 5.0 as "5.0", true as "true", null as "null".
QString textForm(const ordered_json &value);
// These conversions expect a value that is present; readField settles absent and null keys before
// calling them.
double parsedNumber(const ordered_json &value, const char *key);
double lenientNumber(const ordered_json &value);
double numberTextOrZero(const ordered_json &value);
QString wholeNumberText(const ordered_json &value, const char *key);
ordered_json parseObject(const QByteArray &utf8);
QByteArray dump(const ordered_json &json);

// type names the bare type either way: double for both double and std::optional<double>, so a
// reader can name what it has to build.
template<class X> struct Optional : std::false_type { using type = X; };
template<class X> struct Optional<std::optional<X>> : std::true_type { using type = X; };
template<class X> struct Vector : std::false_type {};
template<class X> struct Vector<std::vector<X>> : std::true_type { using type = X; };

// Declared ahead because readList and readField call the reader for nested records, while
// readRecord itself calls readField.
template<class T> T readRecord(const ordered_json &json);
template<class T> ordered_json writeRecord(const T &record);

// Stores a read result in a plain or an optional member; "no value" leaves a plain member empty.
template<class M, class V>
void assign(M &out, std::optional<V> value)
{
    // An optional member keeps "no value" as such. A plain member is converted explicitly, so its
    // type may differ from the std::int64_t or double that was read.
    if constexpr (Optional<M>::value)
        out = std::move(value);
    else
        out = value ? M(std::move(*value)) : M{};
}

// Reads all elements or fails: one bad element refuses the whole list.
template<class L>
L readList(const ordered_json &array, const char *key)
{
    if (!array.is_array())
        fail(key, "a list");
    L items;
    items.reserve(array.size());
    for (const ordered_json &element : array) {
        // readRecord would refuse this element too, but with an empty key; checking here lets the
        // message name the list.
        if (!element.is_object())
            fail(key, "a list of objects");
        items.push_back(readRecord<typename L::value_type>(element));
    }
    return items;
}

// Only the branch of the row's word is compiled for a given field, so the member's type has to
// suit that one branch. An absent key and a null one both arrive as a null v.
template<class R, class M, Word W>
void readField(const ordered_json &object, R &record, const Field<R, M, W> &field)
{
    const ordered_json *v = find(object, field.key);
    // The alternate key counts only when the main one is absent or null. Messages name the main
    // key even if the value came from the alternate.
    if (!v && field.altKey)
        v = find(object, field.altKey);
    M &out = record.*(field.member);
    using Inner = typename Optional<M>::type;

    if constexpr (W == Word::text || W == Word::fixedText || W == Word::requiredText
                  || W == Word::textOr || W == Word::readOnlyText) {
        // No conversion here: a JSON 5 is refused, where the textForm word would give "5".
        if (v && !v->is_string())
            fail(field.key, "a text");
        if (!v && W == Word::requiredText)
            fail(field.key, "a text (required)");
        // The fallback replaces an absent or null key only; a present empty text stays empty.
        if (!v && W == Word::textOr)
            assign(out, std::optional<QString>(QString::fromUtf8(field.fallback)));
        else
            assign(out, v ? std::optional<QString>(toQString(*v)) : std::nullopt);
    } else if constexpr (W == Word::integer) {
        // An unsigned integer of 2^63 or more does not fit: a failed read, not a wrapped value.
        if (v && (!v->is_number_integer()
                  || (v->is_number_unsigned()
                      && v->template get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))))
            fail(field.key, "an integer");
        // The parser stores non-negative integers as unsigned, hence the range check above:
        // 9223372036854775807 passes, 9223372036854775808 fails. 3.0 is a float and fails as well.
        assign(out, v ? std::optional<std::int64_t>(v->template get<std::int64_t>()) : std::nullopt);
    } else if constexpr (W == Word::number || W == Word::requiredNumber
                         || W == Word::numberOrZero) {
        // Integers are numbers too, so 5 reads as 5.0, while the text "5" is refused. The three
        // words of this branch differ only in what an absent key does.
        if (v && !v->is_number())
            fail(field.key, "a number");
        if (!v && W == Word::requiredNumber)
            fail(field.key, "a number (required)");
        if (!v && W == Word::numberOrZero)
            assign(out, std::optional<double>(0.0));
        else
            assign(out, v ? std::optional<double>(v->get<double>()) : std::nullopt);
    } else if constexpr (W == Word::parsedNumber) {
        if (!v)
            fail(field.key, "a number (required)");
        assign(out, std::optional<double>(parsedNumber(*v, field.key)));
    } else if constexpr (W == Word::lenientNumber) {
        assign(out, std::optional<double>(v ? lenientNumber(*v) : 0.0));
    } else if constexpr (W == Word::numberTextOrZero) {
        // An absent key and a text that does not parse both end as 0, so the record cannot tell
        // them apart.
        assign(out, std::optional<double>(v ? numberTextOrZero(*v) : 0.0));
    } else if constexpr (W == Word::textForm) {
        // Gives the same text that textForm gives for a JSON null, since find does not tell null
        // from absent.
        assign(out, std::optional<QString>(v ? textForm(*v) : QStringLiteral("null")));
    } else if constexpr (W == Word::textFormOrNull) {
        // Booleans, lists and objects are refused here, although textForm could turn them into
        // text.
        if (v && !v->is_string() && !v->is_number())
            fail(field.key, "a number or a text");
        assign(out, v ? std::optional<QString>(textForm(*v)) : std::nullopt);
    } else if constexpr (W == Word::wholeNumberText) {
        assign(out, std::optional<QString>(v ? wholeNumberText(*v, field.key) : QString()));
    } else if constexpr (W == Word::textList) {
        std::optional<QStringList> texts;
        if (v) {
            if (!v->is_array())
                fail(field.key, "a list of texts");
            // Set before the loop, so [] gives an empty list; with an optional member that stays
            // distinct from an absent key.
            texts.emplace();
            for (const ordered_json &t : *v) {
                if (!t.is_string())
                    fail(field.key, "a list of texts");
                texts->append(toQString(t));
            }
        }
        assign(out, std::move(texts));
    } else if constexpr (W == Word::any || W == Word::object) {
        if (W == Word::object && v && !v->is_object())
            fail(field.key, "an object");
        // Assigned directly, so an optional member would hold an empty Value instead of no value;
        // both are written as null.
        out = v ? Value(*v) : Value();
    } else if constexpr (W == Word::record) {
        // Checked before readRecord so that the message names this key.
        if (v && !v->is_object())
            fail(field.key, "an object");
        // A plain member cannot express "no record", so an absent key fails instead of passing off
        // a default-built record as received.
        if (!v && !Optional<M>::value)
            fail(field.key, "an object (required)");
        assign(out, v ? std::optional<Inner>(readRecord<Inner>(*v)) : std::nullopt);
    } else if constexpr (W == Word::list || W == Word::listOrEmpty || W == Word::listOrNull) {
        static_assert(Vector<Inner>::value, "a list field holds a std::vector of records");
        // The three list words read alike and part ways in writeField. A present value that is not
        // an array fails inside readList.
        if (v)
            assign(out, std::optional<Inner>(readList<Inner>(*v, field.key)));
        else
            out = M{};
    }
}

// Picks the JSON form from the member's C++ type, not from its type word. The optional case comes
// first and calls itself for the content, so the later cases see bare types.
template<class X>
ordered_json writeValue(const X &value)
{
    if constexpr (Optional<X>::value) {
        return value ? writeValue(*value) : ordered_json();
    } else if constexpr (std::is_same_v<X, QString>) {
        return fromQString(value);
    } else if constexpr (std::is_same_v<X, double>) {
        // Stays a floating-point number in JSON, so 5.0 is written as 5.0 and not as 5.
        return ordered_json(value);
    } else if constexpr (std::is_integral_v<X>) {
        return ordered_json(static_cast<std::int64_t>(value));
    } else if constexpr (std::is_same_v<X, Value>) {
        return value.json();
    } else if constexpr (std::is_same_v<X, QStringList>) {
        // Created as an array from the start: a default-built JSON value would leave an empty list
        // as null instead of [].
        ordered_json array = ordered_json::array();
        for (const QString &t : value)
            array.push_back(fromQString(t));
        return array;
    } else if constexpr (Vector<X>::value) {
        ordered_json array = ordered_json::array();
        for (const auto &element : value)
            array.push_back(writeRecord(element));
        return array;
    } else {
        // Whatever is left must be a record with its own fields() table.
        return writeRecord(value);
    }
}

// Decides whether the key is written at all and leaves the form of the value to writeValue. A new
// key goes to the end of the object, which keeps the table's order.
template<class R, class M, Word W>
void writeField(ordered_json &object, const R &record, const Field<R, M, W> &field)
{
    const M &in = record.*(field.member);
    if constexpr (W == Word::readOnlyText) {
        return;
    } else if constexpr (W == Word::fixedText) {
        // The member's content is ignored, so a text read earlier does not come back out.
        object[field.key] = field.fallback;
    } else if constexpr (W == Word::record || W == Word::list) {
        // An empty optional leaves the key out; a plain member is written even when it is an empty
        // list.
        if constexpr (Optional<M>::value) {
            if (in)
                object[field.key] = writeValue(*in);
        } else {
            object[field.key] = writeValue(in);
        }
    } else {
        // The remaining words write their key each time, with null for an empty optional.
        // listOrEmpty and listOrNull land here, which sets them apart from list.
        object[field.key] = writeValue(in);
    }
}

// Does nothing, but has to exist because readRecord calls readField for every row of the table.
template<class R>
void readField(const ordered_json &, R &, const NullField &)
{}

template<class R>
void writeField(ordered_json &object, const R &, const NullField &field)
{
    object[field.key] = nullptr;
}

template<class T>
T readRecord(const ordered_json &json)
{
    // find reports every key as absent on a non-object, so without this check a list could pass as
    // a record with nothing set.
    if (!json.is_object())
        fail("", "an object");
    T record{};
    // The comma fold runs left to right, so with several bad keys the first in table order is the
    // one reported.
    std::apply([&](const auto &...field) { (readField(json, record, field), ...); },
               T::fields());
    return record;
}

template<class T>
ordered_json writeRecord(const T &record)
{
    // Starts as an object so that a record with no key written gives {} and not null.
    ordered_json json = ordered_json::object();
    std::apply([&](const auto &...field) { (writeField(json, record, field), ...); },
               T::fields());
    return json;
}

}

template<class T>
T read(const nlohmann::ordered_json &json)
{
    return detail::readRecord<T>(json);
}

template<class T>
nlohmann::ordered_json write(const T &record)
{
    return detail::writeRecord(record);
}

template<class T>
T fromText(const QByteArray &utf8)
{
    // The parsed tree is a temporary that lives until readRecord returns; the record keeps copies,
    // not pointers into it.
    return detail::readRecord<T>(detail::parseObject(utf8));
}

template<class T>
QByteArray toText(const T &record)
{
    return detail::dump(detail::writeRecord(record));
}

}

/// Makes the reader and writer of a record declared with a field table (json/record.h).
/// Use once per record, in a .cpp file of its area.
#define VELNO_JSON_RECORD(...)                                                                 \
    template __VA_ARGS__ Json::read<__VA_ARGS__>(const nlohmann::ordered_json &);             \
    template nlohmann::ordered_json Json::write<__VA_ARGS__>(const __VA_ARGS__ &);            \
    template __VA_ARGS__ Json::fromText<__VA_ARGS__>(const QByteArray &);                     \
    template QByteArray Json::toText<__VA_ARGS__>(const __VA_ARGS__ &);
