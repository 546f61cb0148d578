#pragma once

#include "records/checkout.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>
#include <vector>

/// The parts of a stored bill (`orders.raw`) that the month reports read: the top-level
/// "product" list, of each line only the keys the reports use, and the "gstDetail" split. A
/// month holds thousands of bills, and building the whole of each one costs far more than
/// the reports themselves, so the text is read in one pass that steps over everything else
/// without building it.
namespace BillParts {

/// The parts as the full parser gives them: the whole text is parsed, and only those keys
/// are kept. Throws Json::ReadError for a text that is not JSON.
nlohmann::ordered_json parsed(std::string_view utf8);

/// A bill read by the lean pass: its lines as the line reader fills them from the kept keys
/// (the others read as absent), and its split as parsed.
struct Bill
{
    std::vector<Product> lines;
    nlohmann::ordered_json gstDetail;
};

/// The lean pass. Answers nothing when the text holds anything it leaves to the full parser
/// and the record readers: a text that is not JSON, a missing "product" or "gstDetail", a
/// kept key of another JSON type than the line reader takes, escapes in kept texts or \u
/// escapes anywhere, a repeated key, deep nesting, numbers out of range, bytes that are not
/// UTF-8. So both ways give the same bill or the same failure.
std::optional<Bill> lean(std::string_view utf8);

}
