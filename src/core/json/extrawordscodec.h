#pragma once

// Reading and writing of the extra type words (json/extrawords.h). The record walker of
// json/codec.h finds these overloads by argument-dependent lookup when a record's table
// holds an ExtraField, so include this header after json/codec.h and before the
// VELNO_JSON_RECORD lines of such records.

#include "json/codec.h"
#include "json/extrawords.h"

namespace Json {

namespace detail {
/// A JSON integer, or a text holding a whole number; anything else fails.
std::int64_t parsedInteger(const ordered_json &value, const char *key);
}

template<class R, class M, ExtraWord W>
void readField(const nlohmann::ordered_json &object, R &record, const ExtraField<R, M, W> &field)
{
    using namespace detail;
    const ordered_json *v = find(object, field.key);
    M &out = record.*(field.member);
    if constexpr (W == ExtraWord::textFormOrZero) {
        assign(out, std::optional<QString>(v ? textForm(*v) : QStringLiteral("0")));
    } else if constexpr (W == ExtraWord::parsedNumberOrZero) {
        assign(out, std::optional<double>(v ? parsedNumber(*v, field.key) : 0.0));
    } else if constexpr (W == ExtraWord::parsedInteger) {
        if (!v)
            fail(field.key, "a whole number (required)");
        assign(out, std::optional<std::int64_t>(detail::parsedInteger(*v, field.key)));
    } else if constexpr (W == ExtraWord::decimal) {
        if (v && !v->is_number_float())
            fail(field.key, "a number with a fraction");
        assign(out, v ? std::optional<double>(v->get<double>()) : std::nullopt);
    } else if constexpr (W == ExtraWord::requiredTextList) {
        if (!v || !v->is_array())
            fail(field.key, "a list of texts (required)");
        QStringList texts;
        for (const ordered_json &t : *v) {
            if (!t.is_string())
                fail(field.key, "a list of texts");
            texts.append(toQString(t));
        }
        out = std::move(texts);
    } else if constexpr (W == ExtraWord::recordOrNull) {
        using Inner = typename Optional<M>::type;
        if (v && !v->is_object())
            fail(field.key, "an object");
        out = v ? std::optional<Inner>(readRecord<Inner>(*v)) : std::nullopt;
    }
}

template<class R, class M, ExtraWord W>
void writeField(nlohmann::ordered_json &object, const R &record, const ExtraField<R, M, W> &field)
{
    object[field.key] = detail::writeValue(record.*(field.member));
}

}
