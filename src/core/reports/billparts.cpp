#include "billparts.h"

#include "json/codec.h"
#include "records/checkout.h"

#include <QString>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

namespace BillParts {
namespace {
using json = nlohmann::ordered_json;

// The line keys the month reports read ("hsn_number" is how older builds spelled "hsn").
constexpr std::string_view lineKeys[] = {
    "pid", "quantity", "selling_price", "price", "transection_type", "isReturn", "rouge",
    "categoryId", "hsn", "hsn_number", "gst_percentage", "cessAmount", "discount",
    "isMeasurable", "MeasureUnit", "weight"};
constexpr int hsnNumberKey = 9;

int lineKeyIndex(std::string_view key)
{
    const auto it = std::find(std::begin(lineKeys), std::end(lineKeys), key);
    return it == std::end(lineKeys) ? -1 : int(it - std::begin(lineKeys));
}

bool isLineKey(std::string_view key)
{
    return lineKeyIndex(key) >= 0;
}

// Where each line key lands in a line, as the record's reader puts it.
std::optional<QString> Product::*textMember(int key)
{
    static constexpr std::optional<QString> Product::*members[] = {
        &Product::pid, nullptr, &Product::selling_price, &Product::price, &Product::transection_type,
        &Product::isReturn, &Product::rouge, &Product::categoryId, &Product::hsn, nullptr, nullptr,
        nullptr, &Product::discount, &Product::isMeasurable, &Product::MeasureUnit, &Product::weight};
    return members[key];
}

// Containers nested deeper than this are left to the full parser (which keeps its own stack).
constexpr int deepest = 64;

// Thrown inside the lean pass when the text holds something it leaves to the full parser.
struct NotLean
{};

class LeanReader
{
public:
    explicit LeanReader(std::string_view text) : p(text.data()), end(text.data() + text.size()) {}

    Bill bill()
    {
        space();
        expect('{');
        Bill out;
        bool haveLines = false, haveSplit = false;
        space();
        if (peek() == '}')
            throw NotLean{}; // a bill without lines: the full reader names the fault
        for (;;) {
            const std::string_view key = keyText();
            space();
            expect(':');
            space();
            if (key == "product") {
                if (haveLines)
                    throw NotLean{};
                haveLines = true;
                lines(out.lines);
            } else if (key == "gstDetail") {
                if (haveSplit)
                    throw NotLean{};
                haveSplit = true;
                out.gstDetail = value(1);
            } else {
                skip(1);
            }
            if (!nextMember())
                break;
        }
        space();
        if (p != end || !haveLines || !haveSplit)
            throw NotLean{};
        return out;
    }

private:
    const char *p;
    const char *end;

    char peek() const
    {
        if (p == end)
            throw NotLean{};
        return *p;
    }

    void expect(char c)
    {
        if (peek() != c)
            throw NotLean{};
        ++p;
    }

    void space()
    {
        while (p != end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t'))
            ++p;
    }

    // After a member or element: true at ",", false at the closing bracket `close`.
    bool nextIn(char close)
    {
        space();
        const char c = peek();
        ++p;
        if (c == ',') {
            space();
            return true;
        }
        if (c != close)
            throw NotLean{};
        return false;
    }
    bool nextMember() { return nextIn('}'); }

    void lines(std::vector<Product> &out)
    {
        // The keys a line does not carry read as absent keys do.
        static const Product absent = Json::read<Product>(json::object());
        expect('[');
        space();
        if (peek() == ']') {
            ++p;
            return;
        }
        do {
            expect('{');
            Product line = absent;
            std::optional<QString> hsnNumber;
            unsigned seen = 0;
            space();
            if (peek() == '}') {
                ++p;
            } else {
                do {
                    const std::string_view key = keyText();
                    space();
                    expect(':');
                    space();
                    const int index = lineKeyIndex(key);
                    if (index < 0) {
                        skip(3);
                        continue;
                    }
                    if (seen & (1u << index))
                        throw NotLean{};
                    seen |= 1u << index;
                    if (key == "quantity")
                        line.quantity = numberOrNull();
                    else if (key == "gst_percentage")
                        line.gst_percentage = numberOrNull().value_or(0.0);
                    else if (key == "cessAmount")
                        line.cessAmount = numberOrNull().value_or(0.0);
                    else if (index == hsnNumberKey)
                        hsnNumber = textOrNull();
                    else
                        line.*textMember(index) = textOrNull();
                } while (nextMember());
            }
            // "hsn" absent or null: the older spelling.
            if (!line.hsn)
                line.hsn = std::move(hsnNumber);
            out.push_back(std::move(line));
        } while (nextIn(']'));
    }

    // A kept text: a JSON text without escapes, or null.
    std::optional<QString> textOrNull()
    {
        if (peek() == 'n') {
            literal("null");
            return std::nullopt;
        }
        if (peek() != '"')
            throw NotLean{};
        bool escaped = false;
        const std::string_view text = string(escaped);
        if (escaped)
            throw NotLean{};
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }

    // A kept number: any JSON number as the reader takes it, or null.
    std::optional<double> numberOrNull()
    {
        const char c = peek();
        if (c == 'n') {
            literal("null");
            return std::nullopt;
        }
        if (c != '-' && (c < '0' || c > '9'))
            throw NotLean{};
        return number(numberText()).get<double>();
    }

    static void put(json &object, std::string_view key, json value)
    {
        if (object.contains(key))
            throw NotLean{};
        object.emplace(std::string(key), std::move(value));
    }

    // A key: a text without escapes (a key spelled with escapes goes to the full parser).
    std::string_view keyText()
    {
        bool escaped = false;
        const std::string_view text = string(escaped);
        if (escaped)
            throw NotLean{};
        return text;
    }

    // Steps over a text, checking it as the full parser would; answers its raw content.
    std::string_view string(bool &escaped)
    {
        expect('"');
        const char *start = p;
        for (;;) {
            if (p == end)
                throw NotLean{};
            const auto c = static_cast<unsigned char>(*p);
            if (c == '"')
                break;
            if (c < 0x20)
                throw NotLean{};
            if (c == '\\') {
                escaped = true;
                ++p;
                if (p == end || !std::strchr("\"\\/bfnrt", *p) || *p == '\0')
                    throw NotLean{}; // \u escapes and errors: the full parser's rules
                ++p;
            } else if (c >= 0x80) {
                utf8Sequence();
            } else {
                ++p;
            }
        }
        const std::string_view text(start, size_t(p - start));
        ++p;
        return text;
    }

    // One multi-byte UTF-8 sequence, by the ranges of well-formed UTF-8 (no overlong forms,
    // no surrogates, nothing above U+10FFFF).
    void utf8Sequence()
    {
        const auto b0 = static_cast<unsigned char>(*p);
        int more = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            more = 1;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            more = 2;
            if (b0 == 0xE0)
                lo = 0xA0;
            else if (b0 == 0xED)
                hi = 0x9F;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            more = 3;
            if (b0 == 0xF0)
                lo = 0x90;
            else if (b0 == 0xF4)
                hi = 0x8F;
        } else {
            throw NotLean{};
        }
        ++p;
        for (int i = 0; i < more; ++i, ++p) {
            if (p == end)
                throw NotLean{};
            const auto b = static_cast<unsigned char>(*p);
            if (b < lo || b > hi)
                throw NotLean{};
            lo = 0x80;
            hi = 0xBF;
        }
    }

    // A number by JSON's grammar; answers its text.
    std::string_view numberText()
    {
        const char *start = p;
        auto digits = [&] {
            const char *first = p;
            while (p != end && *p >= '0' && *p <= '9')
                ++p;
            if (p == first)
                throw NotLean{};
        };
        if (p != end && *p == '-')
            ++p;
        if (p != end && *p == '0')
            ++p;
        else
            digits();
        if (p != end && *p == '.') {
            ++p;
            digits();
        }
        if (p != end && (*p == 'e' || *p == 'E')) {
            ++p;
            if (p != end && (*p == '+' || *p == '-'))
                ++p;
            digits();
        }
        return {start, size_t(p - start)};
    }

    // A number as the full parser types it: a whole number without sign unsigned, with a
    // sign signed, a whole number too large for either and any other number a double.
    static json number(std::string_view text)
    {
        const bool whole = text.find_first_of(".eE") == std::string_view::npos;
        if (whole) {
            if (text.front() == '-') {
                std::int64_t value = 0;
                const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
                if (ec == std::errc() && ptr == text.data() + text.size())
                    return json(value);
            } else {
                std::uint64_t value = 0;
                const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
                if (ec == std::errc() && ptr == text.data() + text.size())
                    return json(value);
            }
        }
        double value = 0;
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc() || ptr != text.data() + text.size())
            throw NotLean{}; // out of range: the full parser decides
        return json(value);
    }

    void literal(const char *word)
    {
        const size_t n = std::strlen(word);
        if (size_t(end - p) < n || std::memcmp(p, word, n) != 0)
            throw NotLean{};
        p += n;
    }

    // Builds a value kept in the parts.
    json value(int depth)
    {
        if (depth > deepest)
            throw NotLean{};
        switch (peek()) {
        case '{': {
            ++p;
            json out = json::object();
            space();
            if (peek() == '}') {
                ++p;
                return out;
            }
            do {
                const std::string_view key = keyText();
                space();
                expect(':');
                space();
                put(out, key, value(depth + 1));
            } while (nextMember());
            return out;
        }
        case '[': {
            ++p;
            json out = json::array();
            space();
            if (peek() == ']') {
                ++p;
                return out;
            }
            do
                out.push_back(value(depth + 1));
            while (nextIn(']'));
            return out;
        }
        case '"': {
            bool escaped = false;
            const std::string_view text = string(escaped);
            if (escaped)
                throw NotLean{};
            return json(std::string(text));
        }
        case 't':
            literal("true");
            return json(true);
        case 'f':
            literal("false");
            return json(false);
        case 'n':
            literal("null");
            return json(nullptr);
        default:
            return number(numberText());
        }
    }

    // Steps over a value the reports do not read, checking it as the full parser would.
    void skip(int depth)
    {
        if (depth > deepest)
            throw NotLean{};
        switch (peek()) {
        case '{':
            ++p;
            space();
            if (peek() == '}') {
                ++p;
                return;
            }
            do {
                bool escaped = false;
                string(escaped);
                space();
                expect(':');
                space();
                skip(depth + 1);
            } while (nextMember());
            return;
        case '[':
            ++p;
            space();
            if (peek() == ']') {
                ++p;
                return;
            }
            do
                skip(depth + 1);
            while (nextIn(']'));
            return;
        case '"': {
            bool escaped = false;
            string(escaped);
            return;
        }
        case 't':
            literal("true");
            return;
        case 'f':
            literal("false");
            return;
        case 'n':
            literal("null");
            return;
        default: {
            const std::string_view text = numberText();
            // Only an exponent or hundreds of digits can take a double out of range; a long
            // whole number becomes a double too.
            if (text.size() > 300 || text.find_first_of("eE") != std::string_view::npos)
                number(text);
        }
        }
    }
};
}

nlohmann::ordered_json parsed(std::string_view utf8)
{
    bool inLines = false;
    auto keep = [&](int depth, json::parse_event_t event, json &parsedValue) {
        if (event != json::parse_event_t::key)
            return true;
        const std::string &key = parsedValue.get_ref<const std::string &>();
        if (depth == 1) {
            inLines = key == "product";
            return inLines || key == "gstDetail";
        }
        return depth != 3 || !inLines || isLineKey(key);
    };
    try {
        return json::parse(utf8.data(), utf8.data() + utf8.size(), keep);
    } catch (const nlohmann::json::exception &) {
        // Parse errors, and numbers too large for a double (reported as out of range).
        throw Json::ReadError(QStringLiteral("Unreadable JSON: not a JSON text"));
    }
}

std::optional<Bill> lean(std::string_view utf8)
{
    try {
        return LeanReader(utf8).bill();
    } catch (const NotLean &) {
        return std::nullopt;
    }
}

}
