/*
 * Puts one sample record through the generic JSON codec in both directions. The reading tests
 * start from the smallest object the reader accepts, change a key or two, and then check the
 * resulting struct or the error thrown. The writing tests start from a struct and look at the JSON
 * text itself, so key order, nulls and number forms count as much as values. The ordered_json
 * alias matters here: a sorted json type would hide the order the writer keeps.
 */
#include "common/errors.h"
#include "json/codec.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using json = nlohmann::ordered_json;

namespace {

// Nested record for the record and list fields. Its only key is required, so an empty object {} is
// enough to make a nested read fail.
struct Inner
{
    QString id;
    bool operator==(const Inner &) const = default;
    static constexpr auto fields() { return std::tuple{Json::requiredText("id", &Inner::id)}; }
};

// One field per type word; read and written through the same generic codec as every record.
struct Sample
{
    std::optional<QString> text;
    QString required;
    std::optional<std::int64_t> integer;
    std::optional<double> number;
    // The plain doubles start at 0 because the writer test writes a Sample that was never read;
    // without the initialisers it would print indeterminate values.
    double requiredNumber = 0;
    double parsed = 0;
    double lenient = 0;
    double orZero = 0;
    double numberText = 0;
    QString form;
    std::optional<QString> formOrNull;
    QString whole;
    // Same text as the fallback in fields(), so a Sample made in code and one read without the key
    // agree.
    std::optional<QString> withFallback = QStringLiteral("1");
    std::optional<QString> fixed;
    std::optional<QStringList> texts;
    Json::Value any;
    Json::Value object;
    std::optional<Inner> record;
    std::optional<std::vector<Inner>> list;
    std::vector<Inner> listOrEmpty;
    std::optional<std::vector<Inner>> listOrNull;
    std::optional<QString> unit;

    // Compares every member, so a field added later is covered by the absent-against-null
    // comparison at once.
    bool operator==(const Sample &) const = default;
    static constexpr auto fields()
    {
        using R = Sample;
        // The order of this tuple is the order of the written keys, which the writer test spells
        // out; a new entry has to go into that test's lists too. The last entry has no member
        // behind it, and the extra argument of "unit" is a second key to read from.
        return std::tuple{Json::text("text", &R::text),
                          Json::requiredText("required", &R::required),
                          Json::integer("integer", &R::integer),
                          Json::number("number", &R::number),
                          Json::requiredNumber("requiredNumber", &R::requiredNumber),
                          Json::parsedNumber("parsed", &R::parsed),
                          Json::lenientNumber("lenient", &R::lenient),
                          Json::numberOrZero("orZero", &R::orZero),
                          Json::numberTextOrZero("numberText", &R::numberText),
                          Json::textForm("form", &R::form),
                          Json::textFormOrNull("formOrNull", &R::formOrNull),
                          Json::wholeNumberText("whole", &R::whole),
                          Json::textOr("withFallback", &R::withFallback, "1"),
                          Json::fixedText("fixed", &R::fixed, "Y"),
                          Json::textList("texts", &R::texts),
                          Json::any("any", &R::any),
                          Json::object("object", &R::object),
                          Json::record("record", &R::record),
                          Json::list("list", &R::list),
                          Json::listOrEmpty("listOrEmpty", &R::listOrEmpty),
                          Json::listOrNull("listOrNull", &R::listOrNull),
                          Json::text("unit", &R::unit, "oldUnit"),
                          Json::alwaysNull("nothing")};
    }
};

// The smallest object the sample's reader accepts.
json minimal()
{
    // Dropping any one of these three keys makes the read fail, as the refused cases show for
    // each.
    return json::parse(R"({"required":"r","requiredNumber":1,"parsed":2})");
}

// Adds the key to the minimal object or replaces it there: "parsed" goes from 2 to whatever is
// passed. Errors from the read go through to the caller.
Sample readWith(const char *key, const json &value)
{
    json j = minimal();
    j[key] = value;
    return Json::read<Sample>(j);
}

}

TEST(Codec, AbsentAndNullReadAlike)
{
    // The three keys of the minimal object keep their values here, since a null in "required" is
    // refused rather than read as absent.
    json withNulls = minimal();
    for (const char *key : {"text", "integer", "number", "lenient", "orZero", "numberText", "form",
                            "formOrNull", "whole", "withFallback", "texts", "any", "object",
                            "record", "list", "listOrEmpty", "listOrNull", "unit"})
        withNulls[key] = nullptr;
    const Sample absent = Json::read<Sample>(minimal());
    // Equality alone would also pass if both reads were wrong in the same way, so the checks below
    // pin down what an absent key gives.
    EXPECT_EQ(absent, Json::read<Sample>(withNulls));

    EXPECT_FALSE(absent.text);
    EXPECT_FALSE(absent.integer);
    EXPECT_FALSE(absent.number);
    EXPECT_EQ(absent.lenient, 0.0);
    EXPECT_EQ(absent.orZero, 0.0);
    EXPECT_EQ(absent.numberText, 0.0);
    // The plain text form turns a missing value into the four letters null, while formOrNull keeps
    // it as no value.
    EXPECT_EQ(absent.form, QStringLiteral("null"));
    EXPECT_FALSE(absent.formOrNull);
    EXPECT_EQ(absent.whole, QString());
    EXPECT_EQ(absent.withFallback, QStringLiteral("1"));
    EXPECT_TRUE(absent.any.isNull());
    EXPECT_FALSE(absent.record);
    EXPECT_FALSE(absent.list);
    EXPECT_TRUE(absent.listOrEmpty.empty());
    EXPECT_FALSE(absent.listOrNull);
}

// One input the reader must refuse. The name becomes part of the test's name, so it has to be
// unique and made of letters and digits.
struct RefusedCase
{
    const char *name;
    const char *key;
    const char *value; // JSON text; "absent" removes the key
};

class CodecRefuses : public ::testing::TestWithParam<RefusedCase>
{};

TEST_P(CodecRefuses, WholeReadFails)
{
    json j = minimal();
    // The string_view makes this compare characters; two const char pointers would be compared by
    // address. The word is not valid JSON, so it cannot clash with a real value.
    if (std::string_view(GetParam().value) == "absent")
        j.erase(GetParam().key);
    else
        j[GetParam().key] = json::parse(GetParam().value);
    // One bad field fails the whole read; no partly filled record comes back.
    EXPECT_THROW(Json::read<Sample>(j), Json::ReadError);
}

// Values are JSON text, so a JSON string needs its own escaped quotes: "\"null\"" is the word null
// as a string, not a JSON null. The integer case 5.0 is refused although its value is whole,
// because the decimal form counts.
INSTANTIATE_TEST_SUITE_P(
    Table, CodecRefuses,
    ::testing::Values(RefusedCase{"NumberAsText", "text", "5"},
                      RefusedCase{"BoolAsText", "text", "true"},
                      RefusedCase{"RequiredMissing", "required", "absent"},
                      RefusedCase{"RequiredNull", "required", "null"},
                      RefusedCase{"DecimalAsInteger", "integer", "5.0"},
                      RefusedCase{"TextAsInteger", "integer", "\"5\""},
                      RefusedCase{"TextAsNumber", "number", "\"5\""},
                      RefusedCase{"RequiredNumberMissing", "requiredNumber", "absent"},
                      RefusedCase{"ParsedMissing", "parsed", "absent"},
                      RefusedCase{"ParsedNullText", "parsed", "\"null\""},
                      RefusedCase{"ParsedWord", "parsed", "\"abc\""},
                      RefusedCase{"TextAsOrZero", "orZero", "\"5\""},
                      RefusedCase{"BoolAsFormOrNull", "formOrNull", "false"},
                      RefusedCase{"WholeNotANumber", "whole", "\"abc\""},
                      RefusedCase{"ListOfNumbersAsTexts", "texts", "[1]"},
                      RefusedCase{"ArrayAsObject", "object", "[]"},
                      RefusedCase{"TextAsRecord", "record", "\"x\""},
                      RefusedCase{"NestedRequiredMissing", "record", "{}"},
                      RefusedCase{"ListElementNotObject", "list", "[1]"},
                      RefusedCase{"ObjectAsList", "listOrEmpty", "{}"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Codec, NotAnObjectFails)
{
    // Wrong shape, empty input and text cut off in the middle all end in the same error type, so a
    // caller of fromText needs no separate handler for syntax errors.
    EXPECT_THROW(Json::read<Sample>(json::array()), Json::ReadError);
    EXPECT_THROW(Json::fromText<Inner>(QByteArray()), Json::ReadError);
    EXPECT_THROW(Json::fromText<Inner>("[1]"), Json::ReadError);
    EXPECT_THROW(Json::fromText<Inner>("{\"id\":"), Json::ReadError);
}

TEST(Codec, LenientNumberFailsWithException)
{
    try {
        readWith("lenient", "12,5");
        FAIL() << "read a text that is no number";
    } catch (const Json::ReadError &) {
        // This handler has to stand before the PosError one; if ReadError is a kind of PosError,
        // the later handler would otherwise take it and hide the difference.
        FAIL() << "a lenient number fails through the shared parse";
    } catch (const PosError &e) {
        EXPECT_EQ(e.text(), QStringLiteral("Exception"));
    }
}

TEST(Codec, NumbersFromTextsAndTextForms)
{
    EXPECT_EQ(readWith("parsed", "99").parsed, 99.0);
    EXPECT_EQ(readWith("parsed", 7).parsed, 7.0);
    EXPECT_EQ(readWith("lenient", "12.50").lenient, 12.5);
    EXPECT_EQ(readWith("lenient", 3).lenient, 3.0);
    // The same "abc" that makes "parsed" fail counts as 0 here.
    EXPECT_EQ(readWith("numberText", "abc").numberText, 0.0);
    EXPECT_EQ(readWith("numberText", "4.25").numberText, 4.25);
    EXPECT_EQ(readWith("form", 5).form, QStringLiteral("5"));
    // The text form follows how the JSON number was written: 5 gives "5", but 5.0 keeps its
    // decimal.
    EXPECT_EQ(readWith("form", 5.0).form, QStringLiteral("5.0"));
    EXPECT_EQ(readWith("form", 5.5).form, QStringLiteral("5.5"));
    EXPECT_EQ(readWith("form", "x").form, QStringLiteral("x"));
    EXPECT_EQ(readWith("formOrNull", 5123).formOrNull, QStringLiteral("5123"));
    EXPECT_EQ(readWith("whole", 15.0).whole, QStringLiteral("15"));
    // The fraction is cut off, not rounded: 12.7 gives 12, where rounding would give 13.
    EXPECT_EQ(readWith("whole", "12.7").whole, QStringLiteral("12"));
    EXPECT_EQ(readWith("whole", -3).whole, QStringLiteral("-3"));
}

TEST(Codec, WriterKeepsTableOrderAndNullsAndLeavesOutAbsentParts)
{
    Sample s;
    s.required = QStringLiteral("r");
    s.requiredNumber = 5;
    s.integer = 5;
    // Shows that the member's value is ignored on writing: the output below has "Y" from the
    // table.
    s.fixed = QStringLiteral("whatever");
    s.listOrEmpty = {};
    const json out = Json::write(s);
    std::vector<std::string> keys;
    for (const auto &item : out.items())
        keys.push_back(item.key());
    // "record" and "list" are missing on purpose. Without a value they are left out, while the
    // other empty optionals, listOrNull among them, are written as null; 23 table entries thus
    // give 21 keys.
    const std::vector<std::string> expected{
        "text",   "required",   "integer",      "number", "requiredNumber", "parsed",
        "lenient", "orZero",    "numberText",   "form",   "formOrNull",     "whole",
        "withFallback", "fixed", "texts",       "any",    "object",         "listOrEmpty",
        "listOrNull", "unit",   "nothing"};
    EXPECT_EQ(keys, expected);
    // Doubles keep a decimal even when whole, so requiredNumber 5 is written 5.0 while the integer
    // 5 stays 5.
    EXPECT_EQ(Json::toText(s),
              QByteArray(R"({"text":null,"required":"r","integer":5,"number":null,)"
                         R"("requiredNumber":5.0,"parsed":0.0,"lenient":0.0,"orZero":0.0,)"
                         R"("numberText":0.0,"form":"","formOrNull":null,"whole":"",)"
                         R"("withFallback":"1","fixed":"Y","texts":null,"any":null,"object":null,)"
                         R"("listOrEmpty":[],"listOrNull":null,"unit":null,"nothing":null})"));
}

TEST(Codec, ListsAbsentStayAbsentEmptyStayEmpty)
{
    json j = minimal();
    j["list"] = json::array();
    j["record"] = json::parse(R"({"id":"a"})");
    j["any"] = json::parse(R"({"b":1,"a":[2.0,"x"]})");
    j["texts"] = json::parse(R"(["a","b"])");
    const Sample s = Json::read<Sample>(j);
    // Stops the test here if the list is missing, since the next line dereferences it.
    ASSERT_TRUE(s.list);
    EXPECT_TRUE(s.list->empty());
    EXPECT_EQ(s.record, Inner{QStringLiteral("a")});
    // The extra parentheses keep the macro from splitting the braced list at its comma.
    EXPECT_EQ(s.texts, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    const json back = Json::write(s);
    EXPECT_EQ(back["list"].dump(), "[]");
    EXPECT_EQ(back["record"].dump(), R"({"id":"a"})");
    // An untyped value comes back unchanged: "b" still stands before "a", and 2.0 does not become
    // 2.
    EXPECT_EQ(back["any"].dump(), R"({"b":1,"a":[2.0,"x"]})");
    EXPECT_FALSE(Json::write(Json::read<Sample>(minimal())).contains("list"));
}

TEST(Codec, AlternateKeyReadOnlyWhenMainKeyMissing)
{
    json j = minimal();
    j["oldUnit"] = "K";
    EXPECT_EQ(Json::read<Sample>(j).unit, QStringLiteral("K"));
    // With both keys present the main one wins, and the old key is dropped on writing.
    j["unit"] = "L";
    EXPECT_EQ(Json::read<Sample>(j).unit, QStringLiteral("L"));
    const json back = Json::write(Json::read<Sample>(j));
    EXPECT_FALSE(back.contains("oldUnit"));
}

TEST(Codec, ReadErrorNamesTheKeyNotTheValue)
{
    json j = minimal();
    // A long, distinctive number, so finding its digits in the message could only mean that the
    // value leaked into it.
    j["text"] = 123456789;
    try {
        Json::read<Sample>(j);
        FAIL();
    } catch (const Json::ReadError &e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("\"text\""))) << e.what();
        EXPECT_FALSE(e.text().contains(QStringLiteral("123456789"))) << e.what();
    }
}
