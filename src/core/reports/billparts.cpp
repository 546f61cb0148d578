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

// Containers nested deeper than this are left to the full parser (which keeps its own stack).
constexpr int deepest = 64;

// The line keys the month reports read ("hsn_number" is how older builds spelled "hsn").
constexpr std::string_view lineKeys[] = {
    "pid", "quantity", "selling_price", "price", "transection_type", "isReturn", "rouge",
    "categoryId", "hsn", "hsn_number", "gst_percentage", "cessAmount", "discount",
    "isMeasurable", "MeasureUnit", "weight", "productName"};
constexpr int quantityKey = 1, hsnNumberKey = 9, gstKey = 10, cessKey = 11;

bool isLineKey(std::string_view key)
{
    return std::find(std::begin(lineKeys), std::end(lineKeys), key) != std::end(lineKeys);
}

// Where each line key lands in a line, as the record's reader puts it.
std::optional<QString> Product::*textMember(int key)
{
    static constexpr std::optional<QString> Product::*members[] = {
        &Product::pid, nullptr, &Product::selling_price, &Product::price, &Product::transection_type,
        &Product::isReturn, &Product::rouge, &Product::categoryId, &Product::hsn, nullptr, nullptr,
        nullptr, &Product::discount, &Product::isMeasurable, &Product::MeasureUnit, &Product::weight,
        &Product::productName};
    return members[key];
}

// The month reports' lines: the kept keys, each at most once.
void readLines(Scanner &scan, std::vector<Product> &out)
{
    // The keys a line does not carry read as absent keys do.
    static const Product absent = Json::read<Product>(json::object());
    scan.elements([&] {
        Product line = absent;
        std::optional<QString> hsnNumber;
        scan.keptMembers(lineKeys, [&](int index) {
            if (index == quantityKey)
                line.quantity = scan.numberOrNull();
            else if (index == gstKey)
                line.gst_percentage = scan.numberOrNull().value_or(0.0);
            else if (index == cessKey)
                line.cessAmount = scan.numberOrNull().value_or(0.0);
            else if (index == hsnNumberKey)
                hsnNumber = scan.textOrNull();
            else
                line.*textMember(index) = scan.textOrNull();
        });
        // "hsn" absent or null: the older spelling.
        if (!line.hsn)
            line.hsn = std::move(hsnNumber);
        out.push_back(std::move(line));
    });
}
}

void Scanner::open(char bracket)
{
    space();
    expect(bracket);
    if (++depth > deepest)
        throw NotLean{};
    space();
}

bool Scanner::close(char bracket)
{
    if (peek() != bracket)
        return false;
    ++p;
    --depth;
    return true;
}

// After a member or element: true at ",", false at the closing bracket.
bool Scanner::next(char bracket)
{
    space();
    const char c = peek();
    ++p;
    if (c == ',') {
        space();
        return true;
    }
    if (c != bracket)
        throw NotLean{};
    return false;
}

bool Scanner::null()
{
    if (peek() != 'n')
        return false;
    literal("null");
    return true;
}

std::string_view Scanner::text()
{
    if (peek() != '"')
        throw NotLean{};
    bool escaped = false;
    const std::string_view content = string(escaped);
    if (escaped)
        throw NotLean{};
    return content;
}

std::optional<QString> Scanner::textOrNull()
{
    if (null())
        return std::nullopt;
    const std::string_view content = text();
    return QString::fromUtf8(content.data(), static_cast<qsizetype>(content.size()));
}

std::string_view Scanner::numberText()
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

double Scanner::number()
{
    const char c = peek();
    if (c != '-' && (c < '0' || c > '9'))
        throw NotLean{};
    const std::string_view digits = numberText();
    // Plain decimals, by far the most common, read straight into a double, as the parser
    // reads them (whole numbers are typed first: "-0" is the integer 0).
    if (digits.find('.') != std::string_view::npos && digits.find_first_of("eE") == std::string_view::npos) {
        double value = 0;
        const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (ec == std::errc() && ptr == digits.data() + digits.size())
            return value;
    }
    return typedNumber(digits).get<double>();
}

std::optional<double> Scanner::numberOrNull()
{
    if (null())
        return std::nullopt;
    return number();
}

json Scanner::typedNumber(std::string_view text)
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

json Scanner::value()
{
    switch (peek()) {
    case '{': {
        json out = json::object();
        members([&](std::string_view key) {
            if (out.contains(key))
                throw NotLean{};
            out.emplace(std::string(key), value());
        });
        return out;
    }
    case '[': {
        json out = json::array();
        elements([&] { out.push_back(value()); });
        return out;
    }
    case '"':
        return json(std::string(text()));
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
        return typedNumber(numberText());
    }
}

void Scanner::skip()
{
    switch (peek()) {
    case '{':
        members([&](std::string_view) { skip(); });
        return;
    case '[':
        elements([&] { skip(); });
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
        const std::string_view digits = numberText();
        // Only an exponent or hundreds of digits can take a double out of range; a long
        // whole number becomes a double too.
        if (digits.size() > 300 || digits.find_first_of("eE") != std::string_view::npos)
            typedNumber(digits);
    }
    }
}

void Scanner::finish()
{
    space();
    if (p != end)
        throw NotLean{};
}

// A key: a text without escapes (a key spelled with escapes goes to the full parser).
std::string_view Scanner::keyText()
{
    bool escaped = false;
    const std::string_view content = string(escaped);
    if (escaped)
        throw NotLean{};
    return content;
}

// Steps over a text, checking it as the full parser would; answers its raw content.
std::string_view Scanner::string(bool &escaped)
{
    expect('"');
    const char *start = p;
    for (;;) {
        // Plain ASCII, by far the most common, eight bytes at a time: a word goes on only when
        // none of its bytes is a control character, a quote, a backslash or above 0x7F.
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
            const auto zeroIn = [&](std::uint64_t x) { return (x - ones) & ~x & highs; };
            if (((word - 0x20 * ones) | zeroIn(word ^ ('"' * ones)) | zeroIn(word ^ ('\\' * ones)) | word) & highs)
                break;
            p += 8;
        }
        while (p != end && static_cast<unsigned char>(*p) >= 0x20 && static_cast<unsigned char>(*p) < 0x80
               && *p != '"' && *p != '\\')
            ++p;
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
        } else {
            utf8Sequence();
        }
    }
    const std::string_view content(start, size_t(p - start));
    ++p;
    return content;
}

// One multi-byte UTF-8 sequence, by the ranges of well-formed UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF).
void Scanner::utf8Sequence()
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

void Scanner::literal(const char *word)
{
    const size_t n = std::strlen(word);
    if (size_t(end - p) < n || std::memcmp(p, word, n) != 0)
        throw NotLean{};
    p += n;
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
        Scanner scan(utf8);
        Bill out;
        static constexpr std::string_view parts[] = {"product", "gstDetail"};
        const unsigned seen = scan.keptMembers(parts, [&](int index) {
            if (index == 0)
                readLines(scan, out.lines);
            else
                out.gstDetail = scan.value();
        });
        scan.finish();
        if (seen != 3u)
            throw NotLean{};
        return out;
    } catch (const NotLean &) {
        return std::nullopt;
    }
}

}
