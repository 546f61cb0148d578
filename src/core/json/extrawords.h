#pragma once

// Type words of the record tables beyond those of json/record.h, declared the same way and
// used in the same tables. Their reading and writing rules are in json/extrawordscodec.h,
// which the .cpp holding VELNO_JSON_RECORD of a record using them includes after
// json/codec.h.

#include "json/record.h"

namespace Json {

enum class ExtraWord {
    textFormOrZero,     ///< any value as its text form; the text "0" when absent or null
    parsedNumberOrZero, ///< as parsedNumber; 0 when absent or null (a text that does not parse fails)
    parsedInteger,      ///< a JSON integer or a text holding a whole number; anything else, absent
                        ///< or null fails (3.0 and "3.0" too)
    decimal,            ///< a JSON number written with a fraction or exponent (5.0); null when
                        ///< absent; a JSON integer literal (5) fails
    requiredTextList,   ///< a JSON array of texts that must be present; always written
    recordOrNull,       ///< as record; no record when absent, which the writer writes as null
};

template<class R, class M, ExtraWord W>
struct ExtraField
{
    const char *key;
    M R::*member;
};

template<class R, class M> constexpr ExtraField<R, M, ExtraWord::textFormOrZero> textFormOrZero(const char *k, M R::*m) { return {k, m}; }
template<class R, class M> constexpr ExtraField<R, M, ExtraWord::parsedNumberOrZero> parsedNumberOrZero(const char *k, M R::*m) { return {k, m}; }
template<class R, class M> constexpr ExtraField<R, M, ExtraWord::parsedInteger> parsedInteger(const char *k, M R::*m) { return {k, m}; }
template<class R, class M> constexpr ExtraField<R, M, ExtraWord::decimal> decimal(const char *k, M R::*m) { return {k, m}; }
template<class R, class M> constexpr ExtraField<R, M, ExtraWord::requiredTextList> requiredTextList(const char *k, M R::*m) { return {k, m}; }
template<class R, class M> constexpr ExtraField<R, M, ExtraWord::recordOrNull> recordOrNull(const char *k, M R::*m) { return {k, m}; }

}
