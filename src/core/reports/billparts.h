#pragma once

#include "records/checkout.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

/// The reports' readers of a stored bill (`orders.raw`) and of its update map. A month or a
/// year holds thousands of bills, and building the whole of each one costs far more than the
/// reports themselves, so a report reads the text in one pass that steps over everything it
/// does not use without building it. The pass takes exactly the texts the full parser takes
/// and leaves the rest to the full parser and the record readers, so both ways give the same
/// figures or the same failure.
namespace BillParts {

/// Thrown inside a lean pass when the text holds something it leaves to the full parser.
struct NotLean
{};

/// The one-pass reader. Each call reads the value at the cursor; anything the full parser
/// would refuse, and anything a lean pass does not handle itself (escapes in a read text or a
/// key, \u escapes anywhere, deep nesting, numbers out of range, bytes that are not UTF-8),
/// throws NotLean.
class Scanner
{
public:
    explicit Scanner(std::string_view text) : p(text.data()), end(text.data() + text.size()) {}

    /// The members of the object at the cursor: visit(key) reads or skips each value.
    template<class Visit>
    void members(Visit &&visit)
    {
        open('{');
        if (close('}'))
            return;
        do {
            const std::string_view key = keyText();
            space();
            expect(':');
            space();
            visit(key);
        } while (next('}'));
        --depth;
    }
    /// The members of the object at the cursor whose keys are among `keys`: visit(index)
    /// reads each one's value and the others are skipped. A kept key given twice is left to
    /// the full parser. Answers which keys were there, one bit each.
    template<std::size_t N, class Visit>
    unsigned keptMembers(const std::string_view (&keys)[N], Visit &&visit)
    {
        static_assert(N <= 32);
        unsigned seen = 0;
        members([&](std::string_view key) {
            const auto it = std::find(std::begin(keys), std::end(keys), key);
            if (it == std::end(keys)) {
                skip();
                return;
            }
            const auto index = static_cast<int>(it - std::begin(keys));
            if (seen & (1u << index))
                throw NotLean{};
            seen |= 1u << index;
            visit(index);
        });
        return seen;
    }
    /// The elements of the list at the cursor: visit() reads or skips each one.
    template<class Visit>
    void elements(Visit &&visit)
    {
        open('[');
        if (close(']'))
            return;
        do
            visit();
        while (next(']'));
        --depth;
    }

    /// The first character of the value at the cursor.
    char peek() const
    {
        if (p == end)
            throw NotLean{};
        return *p;
    }
    /// Reads a null at the cursor, if there is one.
    bool null();
    /// A text without escapes: its raw UTF-8 content.
    std::string_view text();
    std::optional<QString> textOrNull();
    /// A number's text, by JSON's grammar.
    std::string_view numberText();
    /// A number as the full parser reads it into a double.
    double number();
    std::optional<double> numberOrNull();
    /// The value at the cursor, built.
    nlohmann::ordered_json value();
    /// Steps over the value at the cursor, checking it as the full parser would.
    void skip();
    /// After the top value: nothing but blanks may follow.
    void finish();

    /// A number's text as the full parser types it: a whole number without sign unsigned,
    /// with a sign signed, a whole number too large for either and any other number a double.
    static nlohmann::ordered_json typedNumber(std::string_view text);

private:
    const char *p;
    const char *end;
    int depth = 0;

    void space()
    {
        while (p != end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t'))
            ++p;
    }
    void expect(char c)
    {
        if (peek() != c)
            throw NotLean{};
        ++p;
    }
    void open(char bracket);
    bool close(char bracket);
    bool next(char bracket);
    std::string_view keyText();
    std::string_view string(bool &escaped);
    void utf8Sequence();
    void literal(const char *word);
};

/// The parts the month reports read, as the full parser gives them: the whole text is
/// parsed, and of it only the top-level "product" list, of each line the keys those reports
/// use, and the "gstDetail" split are kept. Throws Json::ReadError for a text that is not JSON.
nlohmann::ordered_json parsed(std::string_view utf8);

/// A bill read by the lean pass: its lines as the line reader fills them from the kept keys
/// (the others read as absent), and its split as parsed.
struct Bill
{
    std::vector<Product> lines;
    nlohmann::ordered_json gstDetail;
};

/// The month reports' lean pass. Answers nothing when the text holds anything it leaves to
/// the full parser and the record readers: besides what Scanner leaves, a missing "product"
/// or "gstDetail", a kept key of another JSON type than the line reader takes, a repeated key.
std::optional<Bill> lean(std::string_view utf8);

}
