#include "common/figuretext.h"

#include <gtest/gtest.h>

#include <optional>

// A comma stands in a typed figure only where Indian grouping puts it: before the last three
// digits of the whole part, then before each two. A group still short after the last comma is
// a figure on its way; a comma anywhere else is no grouping, and the figure never reads as if
// it were not there ("1,5" is never 15).
TEST(FigureText, OnlyIndianGroupingStands)
{
    using C = FigureText::Commas;
    struct Case
    {
        const char *text;
        C commas;
        std::optional<double> read;
    };
    const Case cases[] = {
        {"1250", C::none, 1250},
        {"1,250", C::whole, 1250},
        {"1,25,000", C::whole, 125000},
        {"12,34,567.50", C::whole, 1234567.5},
        {"12,345", C::whole, 12345},
        {"-1,250", C::whole, -1250},
        {"1,250%", C::whole, std::nullopt}, // a percent reads no figure of its own
        {"1,", C::onItsWay, std::nullopt},
        {"1,5", C::onItsWay, std::nullopt},
        {"1,25", C::onItsWay, std::nullopt},
        {"1,25,", C::onItsWay, std::nullopt},
        {"1,25,0", C::onItsWay, std::nullopt},
        {"1,5.", C::misplaced, std::nullopt},
        {"1,5.0", C::misplaced, std::nullopt},
        {"125,000", C::misplaced, std::nullopt},
        {"1,234,567", C::misplaced, std::nullopt},
        {"1,2345", C::misplaced, std::nullopt},
        {"1,2,3", C::misplaced, std::nullopt},
        {",5", C::misplaced, std::nullopt},
        {"1,,250", C::misplaced, std::nullopt},
        {"1.5,", C::misplaced, std::nullopt},
        {"1.250,5", C::misplaced, std::nullopt},
        {"1,2a", C::misplaced, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(FigureText::commas(text), c.commas);
        EXPECT_EQ(FigureText::read(text), c.read);
    }
    EXPECT_TRUE(FigureText::isOnItsWay(QStringLiteral(".")));
    EXPECT_TRUE(FigureText::isOnItsWay(QStringLiteral("1,5")));
    EXPECT_FALSE(FigureText::isOnItsWay(QStringLiteral("1,5.")));
    EXPECT_FALSE(FigureText::isOnItsWay(QStringLiteral("1.5")));
    EXPECT_FALSE(FigureText::isOnItsWay(QStringLiteral("1..5")));
}
