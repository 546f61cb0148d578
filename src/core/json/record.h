#pragma once

// How to declare a record (a JSON object of the back end, a stored map, a request):
//
//   // records/<area>.h
//   #include "json/record.h"
//   namespace ShopStaff {
//   struct Info
//   {
//       std::optional<QString> isOwner;          // "text": null when absent
//       QString shopId;                          // "required text"
//       std::optional<std::vector<Users>> users; // "list of Users": absent stays absent
//
//       bool operator==(const Info &) const = default;
//       static constexpr auto fields()
//       {
//           return std::tuple{Json::text("isOwner", &Info::isOwner),
//                             Json::requiredText("shopId", &Info::shopId),
//                             Json::list("users", &Info::users)};
//       }
//   };
//   }
//
//   // records/<area>.cpp: one line per record makes its reader and writer.
//   #include "json/codec.h"
//   VELNO_JSON_RECORD(ShopStaff::Info)
//
// The table is the only place a key is spelled; its order is the writer's key order. Each
// helper below is one type word: it fixes what the reader accepts, what an absent or null
// key gives and how the writer writes the field. Member defaults (`= QStringLiteral("1")`)
// are what a record built in code starts with; a reader replaces every field from its key
// unless the word names a fallback. Users include this header and call Json::read / write /
// fromText / toText; only the .cpp holding VELNO_JSON_RECORD needs json/codec.h.

#include <QByteArray>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace Json {

/// Any JSON value held as received and written back unchanged (null when empty).
class Value
{
public:
    Value() = default;
    explicit Value(const nlohmann::ordered_json &json);
    bool isNull() const;
    /// The value itself; a shared null when empty.
    const nlohmann::ordered_json &json() const;
    /// The value's text form: a text as is, 5 as "5", 5.0 as "5.0", null as "null".
    QString toText() const;
    bool operator==(const Value &other) const;

private:
    std::shared_ptr<const nlohmann::ordered_json> m_json;
};

/// The type words. What each reader accepts and what absent or null gives:
enum class Word {
    text,             ///< a JSON text; null
    requiredText,     ///< a JSON text; a failed read
    integer,          ///< a JSON integer; null
    number,           ///< a JSON number; null
    requiredNumber,   ///< a JSON number; a failed read
    parsedNumber,     ///< a number, or a text that parses as one; a failed read
    lenientNumber,    ///< as parsedNumber through Comman::parseDouble (reports, then fails); 0
    numberOrZero,     ///< a JSON number; 0
    numberTextOrZero, ///< any value whose text form parses as a number; 0 (also when it does not parse)
    textForm,         ///< any value as its text form; the text "null"
    textFormOrNull,   ///< a number or a text, held as its text; null
    wholeNumberText,  ///< a value whose text parses as a number, held as the text of its whole part; ""
    textOr,           ///< a JSON text; the table's fallback text
    fixedText,        ///< read as text; always written as the table's fixed text
    textList,         ///< a JSON array of texts; no list
    any,              ///< any JSON value as received; null
    object,           ///< a JSON object as received; null
    record,           ///< a JSON object read by the member's reader; no record (a plain member fails)
    list,             ///< an array of objects, each read by the element's reader; no list
    listOrEmpty,      ///< as list; an empty list, and the writer always writes the key
    listOrNull,       ///< as list; no list, which the writer writes as null
    alwaysNull,       ///< not read; always written as null
    readOnlyText,     ///< a JSON text; null; never written (a key the back end sends only)
};

/// One row of a record's table: wire key, type word, member, fallback and alternate key.
template<class R, class M, Word W>
struct Field
{
    const char *key;
    M R::*member;
    /// textOr: the text an absent or null key gives; fixedText: the text always written.
    const char *fallback = nullptr;
    /// Read when `key` is absent or null (an older spelling of the same key).
    const char *altKey = nullptr;
};

/// A key with no member: always written as null, never read.
struct NullField
{
    const char *key;
};

template<class R, class M> constexpr Field<R, M, Word::text> text(const char *k, M R::*m, const char *alt = nullptr) { return {k, m, nullptr, alt}; }
/// "flag text": a text holding "Y" or "N" (other letters are kept, not refused).
template<class R, class M> constexpr Field<R, M, Word::text> flagText(const char *k, M R::*m) { return {k, m}; }
template<class R, class M> constexpr Field<R, M, Word::requiredText> requiredText(const char *k, M R::*m) { return {k, m}; }
template<class R, class M> constexpr Field<R, M, Word::integer> integer(const char *k, M R::*m) { return {k, m}; }
template<class R, class M> constexpr Field<R, M, Word::number> number(const char *k, M R::*m) { return {k, m}; }
template<class R, class M> constexpr Field<R, M, Word::requiredNumber> requiredNumber(const char *k, M R::*m) { return {k, m}; }
template<class R, class M> constexpr Field<R, M, Word::parsedNumber> parsedNumber(const char *k, M R::*m) { return {k, m}; }
template<class R, class M> constexpr Field<R, M, Word::lenientNumber> lenientNumber(const char *k, M R::*m) { return {k, m}; }
template<class R, class M> constexpr Field<R, M, Word::numberOrZero> numberOrZero(const char *k, M R::*m) { return {k, m}; }
template<class R, class M> constexpr Field<R, M, Word::numberTextOrZero> numberTextOrZero(const char *k, M R::*m) { return {k, m}; }
template<class R, class M> constexpr Field<R, M, Word::textForm> textForm(const char *k, M R::*m) { return {k, m}; }
template<class R, class M> constexpr Field<R, M, Word::textFormOrNull> textFormOrNull(const char *k, M R::*m) { return {k, m}; }
template<class R, class M> constexpr Field<R, M, Word::wholeNumberText> wholeNumberText(const char *k, M R::*m) { return {k, m}; }
/// "text or empty" is textOr(key, member, "").
template<class R, class M> constexpr Field<R, M, Word::textOr> textOr(const char *k, M R::*m, const char *fallback, const char *alt = nullptr) { return {k, m, fallback, alt}; }
template<class R, class M> constexpr Field<R, M, Word::textOr> textOrEmpty(const char *k, M R::*m) { return {k, m, ""}; }
template<class R, class M> constexpr Field<R, M, Word::fixedText> fixedText(const char *k, M R::*m, const char *value) { return {k, m, value}; }
template<class R, class M> constexpr Field<R, M, Word::textList> textList(const char *k, M R::*m) { return {k, m}; }
template<class R, class M> constexpr Field<R, M, Word::any> any(const char *k, M R::*m) { return {k, m}; }
template<class R, class M> constexpr Field<R, M, Word::object> object(const char *k, M R::*m) { return {k, m}; }
template<class R, class M> constexpr Field<R, M, Word::record> record(const char *k, M R::*m) { return {k, m}; }
template<class R, class M> constexpr Field<R, M, Word::list> list(const char *k, M R::*m) { return {k, m}; }
template<class R, class M> constexpr Field<R, M, Word::listOrEmpty> listOrEmpty(const char *k, M R::*m) { return {k, m}; }
template<class R, class M> constexpr Field<R, M, Word::listOrNull> listOrNull(const char *k, M R::*m) { return {k, m}; }
template<class R, class M> constexpr Field<R, M, Word::readOnlyText> readOnlyText(const char *k, M R::*m) { return {k, m}; }
constexpr NullField alwaysNull(const char *k) { return {k}; }

/// Reads a decoded JSON value with T's table. Throws Json::ReadError (json/codec.h) when the
/// value is not an object, a key has the wrong JSON type or a required key is missing.
template<class T> T read(const nlohmann::ordered_json &json);
/// Writes T with its table, keys in the table's order.
template<class T> nlohmann::ordered_json write(const T &record);
/// Decodes UTF-8 JSON text that must hold an object and reads it (empty text fails).
template<class T> T fromText(const QByteArray &utf8);
/// The compact JSON text of the record's writer output.
template<class T> QByteArray toText(const T &record);

}
