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

TEST(MoneyFormats, NonFiniteValuesAreNotGrouped)
{
    EXPECT_EQ(MoneyFormat::indian(INFINITY).toStdString(), "Infinity");
    EXPECT_EQ(MoneyFormat::grouped(NAN).toStdString(), "NaN");
}
