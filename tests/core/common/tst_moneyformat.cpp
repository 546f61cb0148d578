/*
 * Table-driven checks of money and quantity texts: Indian grouping (the last three digits, then
 * twos), grouping by threes, and plain ungrouped numbers. Each table row is run through the
 * functions being compared, so a new case is usually just a new row. Values that are not finite
 * have a test of their own.
 */
#include "common/moneyformat.h"

#include <gtest/gtest.h>

#include <cmath>

struct GroupCase
{
    double value;
    const char *indian;
    const char *indianWhole;
    const char *grouped;
};

class MoneyFormats : public ::testing::TestWithParam<GroupCase>
{};

TEST_P(MoneyFormats, GroupAndRoundAlike)
{
    const GroupCase &c = GetParam();
    EXPECT_EQ(MoneyFormat::indian(c.value).toStdString(), c.indian);
    EXPECT_EQ(MoneyFormat::indianWhole(c.value).toStdString(), c.indianWhole);
    EXPECT_EQ(MoneyFormat::grouped(c.value).toStdString(), c.grouped);
}

// Halves round away from zero: 0.125 gives ".13" and -1234.5 gives "-1,235". Rounding comes before
// grouping, so 999.995 becomes "1,000.00" and gains a comma. A value that rounds to zero loses its
// sign, as -0.001 does. The indian text has no zero before the point.
INSTANTIATE_TEST_SUITE_P(
    Table, MoneyFormats,
    ::testing::Values(GroupCase{0, ".00", "0", "0.00"}, GroupCase{0.5, ".50", "1", "0.50"},
                      GroupCase{-0.001, ".00", "0", "0.00"}, GroupCase{0.125, ".13", "0", "0.13"},
                      GroupCase{999.995, "1,000.00", "1,000", "1,000.00"},
                      GroupCase{123456.5, "1,23,456.50", "1,23,457", "123,456.50"},
                      GroupCase{1234567.5, "12,34,567.50", "12,34,568", "1,234,567.50"},
                      GroupCase{-1234.5, "-1,234.50", "-1,235", "-1,234.50"},
                      GroupCase{-0.5, "-.50", "-1", "-0.50"},
                      GroupCase{100000000, "10,00,00,000.00", "10,00,00,000", "100,000,000.00"}));

// A figure read alone (the "Pay Due Amount" figures) always has a digit before its point.
TEST(MoneyFormats, AnIndianFigureReadAloneHasAnIntegerDigit)
{
    // The same values give ".00", ".50" and "-.50" in the table above; here the zero before the
    // point must stay.
    const std::pair<double, const char *> cases[] = {
        {0, "0.00"}, {0.5, "0.50"}, {-0.5, "-0.50"}, {-0.001, "0.00"}, {123456.5, "1,23,456.50"}, {302, "302.00"}};
    for (const auto &[value, text] : cases)
        EXPECT_EQ(MoneyFormat::indianFigure(value).toStdString(), text) << value;
}

TEST(MoneyFormats, NonFiniteValuesAreNotGrouped)
{
    EXPECT_EQ(MoneyFormat::indian(INFINITY).toStdString(), "Infinity");
    EXPECT_EQ(MoneyFormat::grouped(NAN).toStdString(), "NaN");
}

struct PlainCase
{
    // Becomes part of the test's name, so it must be unique in its table and hold only letters,
    // digits and underscores.
    const char *name;
    double value;
    const char *amount;
    const char *quantity;
};

class PlainFigures : public ::testing::TestWithParam<PlainCase>
{};

// The counter's number text, without the binary tails that multiplying and adding leave.
TEST_P(PlainFigures, KeepTheNumberStyleToThePaisaAndTheGram)
{
    const PlainCase &c = GetParam();
    EXPECT_EQ(MoneyFormat::amountText(c.value).toStdString(), c.amount);
    EXPECT_EQ(MoneyFormat::quantityText(c.value).toStdString(), c.quantity);
}

// Amounts keep two decimals and quantities three, so 0.125 reads "0.13" and "0.125". Trailing
// zeros go, but one decimal stays: 100 reads "100.0". In doubles 0.1 + 0.2 is slightly above 0.3,
// and that tail must not show.
INSTANTIATE_TEST_SUITE_P(
    Table, PlainFigures,
    ::testing::Values(PlainCase{"ThreeAt33_30", 33.3 * 3, "99.9", "99.9"},
                      PlainCase{"SubTotal", 33.3 * 3 + 45, "144.9", "144.9"},
                      PlainCase{"TenthAndTwoTenths", 0.1 + 0.2, "0.3", "0.3"},
                      PlainCase{"Whole", 100, "100.0", "100.0"},
                      PlainCase{"Grams", 0.125, "0.13", "0.125"},
                      PlainCase{"LargeBill", 1234567.89, "1234567.89", "1234567.89"},
                      PlainCase{"HairBelowZero", -0.0001, "0.0", "0.0"},
                      PlainCase{"Return", -33.3 * 3, "-99.9", "-99.9"}),
    [](const auto &info) { return std::string(info.param.name); });
