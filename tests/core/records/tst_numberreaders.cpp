// Every reader of a number keeps its sign and its size: return bills and credits from the back
// end carry negative whole numbers, and nothing may wrap at 2^63.
#include "common/comman.h"
#include "json/codec.h"
#include "records/checkout.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using json = nlohmann::ordered_json;

namespace {
// One row of the table: the literal is parsed as JSON, so a row with inner quotes such as
// "\"-50\"" arrives as a text value and the others as numbers.
struct NumberCase
{
    const char *name;
    const char *literal; // as it stands in the reply
    double value;
};

class NumberReaders : public ::testing::TestWithParam<NumberCase>
{};

// Puts the same number in ten places of a checkout reply: six top-level amounts, three in
// user_shoping_info and one in the first credit note record. The list of values read back in the
// test below must match these places.
json replyWith(const json &n)
{
    return json{{"t_amout", n},      {"saved_amount", n}, {"revenue", n},
                {"discount", n},     {"total", n},        {"gst_exclusive", n},
                {"user_shoping_info", {{"total", n}, {"total_prices", n}, {"avg_purchased_price", n}}},
                {"creditNote", {{"records", json::array({{{"creditAmount", n}}})}}}};
}
}

TEST_P(NumberReaders, CheckoutReplyReadsEveryNumberAsItStands)
{
    const NumberCase &c = GetParam();
    const json n = json::parse(c.literal);
    const auto reply = Json::read<CheckoutResponse>(replyWith(n));
    // The optional parts are dereferenced without a check, which holds only because replyWith
    // fills both user_shoping_info and creditNote.
    const double got[] = {reply.t_amout, reply.saved_amount, reply.revenue, reply.discount, reply.total,
                          reply.gst_exclusive, reply.user_shoping_info->total,
                          reply.user_shoping_info->total_prices, reply.user_shoping_info->avg_purchased_price,
                          reply.creditNote->records->at(0).creditAmount};
    // Exact equality is meant. 18446744073709551615 has no exact double, but the literal and the
    // expected value both round to 2^64.
    for (const double v : got)
        EXPECT_EQ(v, c.value) << c.literal;
    EXPECT_EQ(Comman::parseDouble(n), c.value);
}

// The name of each row becomes the test's suffix, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, NumberReaders,
    ::testing::Values(NumberCase{"negative", "-120", -120.0}, NumberCase{"minusThree", "-3", -3.0},
                      NumberCase{"zero", "0", 0.0}, NumberCase{"decimal", "-118.75", -118.75},
                      NumberCase{"negativeText", "\"-50\"", -50.0},
                      NumberCase{"maxUnsigned", "18446744073709551615", 18446744073709551615.0},
                      NumberCase{"twoToThe63", "9223372036854775808", 9223372036854775808.0},
                      NumberCase{"hugeFloat", "1e20", 1e20}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(NumberReaders, WholePartTextsAreExactDigitsNeverWrapped)
{
    // A numeric userId becomes the text of its whole part, cut toward zero: -12.7 gives "-12", and
    // -0.4 gives "0" without a minus sign. 1e20 is larger than any 64-bit integer, yet all 21
    // digits must come out.
    const struct
    {
        const char *literal;
        const char *text;
    } cases[] = {{"1e20", "100000000000000000000"},
                 {"18446744073709551615", "18446744073709551615"},
                 {"-12.7", "-12"},
                 {"\"42.9\"", "42"},
                 {"-0.4", "0"}};
    for (const auto &c : cases) {
        json update = {{"clintType", "androidPos"}, {"instant_discount", 0}, {"payment", "Cash"}, {"state", "Maharashtra"}, {"total", 10}, {"type", "POS"},
                       {"userId", json::parse(c.literal)}};
        const auto info = Json::read<CheckoutUpdateModel::Info>(update);
        EXPECT_EQ(info.userId.toStdString(), c.text) << c.literal;
    }
}

TEST(NumberReaders, IntegerFieldRefusesWhatDoesNotFitRatherThanWrapping)
{
    EXPECT_EQ(Json::read<CheckoutResponse>(json{{"t_amout", 1}, {"responseCode", -7}}).responseCode, -7);
    // 9223372036854775808 is 2^63, one more than the largest signed 64-bit integer. The ULL suffix
    // keeps it an exact unsigned value in the JSON, so the refusal has to come from the read.
    EXPECT_THROW(Json::read<CheckoutResponse>(json{{"t_amout", 1}, {"responseCode", 9223372036854775808ULL}}),
                 std::exception);
}
