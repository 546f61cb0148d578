/*
 * Pins down how numbers become text and text becomes numbers, along with the rounding, unit codes
 * and image address built beside them. Formatting, parsing and rounding are tied together: the
 * rounding tests expect the value that the rounded decimal text reads back as, so exact comparison
 * with a literal is sound. Many inputs sit on or next to a decimal tie, where the stored binary
 * value and not the written decimal decides the result. The last test checks the two-decimal
 * formatter against a full decimal expansion of each value.
 */
#include "common/comman.h"
#include "common/errors.h"
#include "common/installsettings.h"
#include "common/money.h"
#include "runtask.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <optional>

using json = nlohmann::ordered_json;

struct FormatCase
{
    double value;
    const char *text;
};

class FormatDouble : public ::testing::TestWithParam<FormatCase>
{};

TEST_P(FormatDouble, TwoDecimalsTiesAwayFromZero)
{
    EXPECT_EQ(Comman::formatDouble(GetParam().value).toStdString(), GetParam().text);
}

// Ties are judged on the stored double. 0.125 and 0.375 are exact in binary and round away from
// zero, whereas 1.005 and 9.995 are stored slightly below the tie and go down, and 99.995 is
// stored slightly above and goes up to 100.00.
INSTANTIATE_TEST_SUITE_P(Table, FormatDouble,
                         ::testing::Values(FormatCase{2.5, "2.50"}, FormatCase{0.125, "0.13"},
                                           FormatCase{1.005, "1.00"}, FormatCase{-0.125, "-0.13"},
                                           FormatCase{0, "0.00"}, FormatCase{99.995, "100.00"},
                                           FormatCase{9.995, "9.99"}, FormatCase{120, "120.00"},
                                           FormatCase{0.375, "0.38"}, FormatCase{1e21, "1e+21"},
                                           FormatCase{123456789.125, "123456789.13"},
                                           FormatCase{INFINITY, "Infinity"}, FormatCase{NAN, "NaN"}));

// The text is the shortest that identifies the double, with ".0" added to whole numbers. Plain
// notation holds from 0.000001 up to 1e20; 1.5e-7 and 1e21 fall outside it and take an exponent,
// without ".0".
TEST(NumberText, ShortestWithPointZero)
{
    EXPECT_EQ(Comman::numberText(120).toStdString(), "120.0");
    EXPECT_EQ(Comman::numberText(120.5).toStdString(), "120.5");
    EXPECT_EQ(Comman::numberText(0.1).toStdString(), "0.1");
    EXPECT_EQ(Comman::numberText(-3).toStdString(), "-3.0");
    EXPECT_EQ(Comman::numberText(1e21).toStdString(), "1e+21");
    EXPECT_EQ(Comman::numberText(1.5e-7).toStdString(), "1.5e-7");
    EXPECT_EQ(Comman::numberText(0.000001).toStdString(), "0.000001");
    EXPECT_EQ(Comman::numberText(1e20).toStdString(), "100000000000000000000.0");
}

TEST(ParseDouble, AcceptsTheDecimalGrammar)
{
    // A JSON null reads as zero, while an empty string is rejected in the next test, so the two
    // are not interchangeable.
    EXPECT_EQ(Comman::parseDouble(json()), 0.0);
    EXPECT_EQ(Comman::parseDouble(json(7)), 7.0);
    EXPECT_EQ(Comman::parseDouble(json(7.25)), 7.25);
    EXPECT_EQ(Comman::parseDouble(json("  12.5 ")), 12.5);
    EXPECT_EQ(Comman::parseDouble(json("-.5")), -0.5);
    EXPECT_EQ(Comman::parseDouble(json("5.")), 5.0);
    EXPECT_EQ(Comman::parseDouble(json("1e3")), 1000.0);
    EXPECT_EQ(Comman::parseDouble(json("+2E-2")), 0.02);
    // NaN compares unequal even to itself, so it needs isnan instead of EXPECT_EQ.
    EXPECT_TRUE(std::isnan(Comman::parseDouble(json("NaN"))));
    EXPECT_EQ(Comman::parseDouble(json("-Infinity")), -INFINITY);
}

TEST(ParseDouble, RejectsWhatIsNotADecimalNumber)
{
    for (const json &bad : {json("1,000"), json("12,5"), json("0x10"), json("inf"), json("nan"),
                            json(""), json("."), json("1e"), json("abc"), json(true),
                            json::array({1}), json::object()}) {
        try {
            Comman::parseDouble(bad);
            // Reached only if the parse did not throw. It records a failure and lets the loop go
            // on, so one run reports every wrongly accepted input.
            ADD_FAILURE() << "accepted " << bad.dump();
        } catch (const PosError &e) {
            EXPECT_EQ(e.text(), QStringLiteral("Exception")) << bad.dump();
        }
    }
}

TEST(ParseAmount, TypedMoneyAndQuantitiesAreFiniteNumbersOnly)
{
    // An empty optional means refused. "1e999" is well formed but overflows to infinity, so it is
    // refused as an amount, whereas "1e-999" underflows to an acceptable 0.
    const struct
    {
        const char *text;
        std::optional<double> value;
    } cases[] = {{"99.5", 99.5},          {" -0.25 ", -0.25},       {"5.", 5.0},
                 {"1e3", 1000.0},         {"1e-999", 0.0},          {"Infinity", std::nullopt},
                 {"-Infinity", std::nullopt}, {"NaN", std::nullopt}, {"1e999", std::nullopt},
                 {"inf", std::nullopt},   {"1.2.3", std::nullopt},  {"12,5", std::nullopt}};
    for (const auto &c : cases)
        EXPECT_EQ(Comman::tryParseAmount(QString::fromLatin1(c.text)), c.value) << c.text;
    // A decimal beyond the doubles reads as the infinity it rounds to, not as garbage.
    EXPECT_EQ(Comman::tryParseDouble(QStringLiteral("-1e999")), -INFINITY);
    // Four hundred nines exceed the largest double, about 1.8e308, and give infinity. The next
    // value, 1e-401, lies below the smallest double above zero and gives 0.
    EXPECT_EQ(Comman::tryParseDouble(QString(400, u'9')), INFINITY);
    EXPECT_EQ(Comman::tryParseDouble(QStringLiteral("0.") + QString(400, u'0') + u'1'), 0.0);
}

TEST(Round2, UsesTheTwoDecimalText)
{
    EXPECT_EQ(round2(0.125), 0.13);
    EXPECT_EQ(round2(1.005), 1.0);
    EXPECT_EQ(round2(10.5 + 20 - 5), 25.5);
    // The sum is stored as 0.30000000000000004; going through the text "0.30" returns the very
    // double that the literal 0.3 denotes.
    EXPECT_EQ(round2(0.1 + 0.2), 0.3);
}

TEST(Round3, UsesTheThreeDecimalText)
{
    EXPECT_EQ(round3(0.1 + 0.2 + 0.125), 0.425);
    EXPECT_EQ(round3(0.0625), 0.063);   // a tie goes away from zero
    EXPECT_EQ(round3(-0.0625), -0.063);
    EXPECT_EQ(round3(1.0005), 1.0);     // stored just below the tie
    EXPECT_EQ(round3(2500.0), 2500.0);
    // Near this size doubles lie about 1.5e-8 apart, and the nearest one to this decimal is
    // slightly above the tie, so it rounds up.
    EXPECT_EQ(round3(123456789.0125), 123456789.013);
    EXPECT_EQ(round3(1e20), 1e20);
}

TEST(Round2, AZeroResultIsNeverNegative)
{
    // A difference of two amounts can fall a hair below zero; shown, its rounding must read
    // 0.0, not -0.0. Amounts that round away from zero keep their sign.
    const struct
    {
        double value;
        const char *text;
    } cases[] = {{0.05 - (50.45 - 50.4), "0.0"}, {-0.004, "0.0"}, {-0.0, "0.0"}, {-1e-300, "0.0"},
                 {0.0, "0.0"},  {0.004, "0.0"}, {-0.005, "-0.01"}, {-0.45, "-0.45"}, {-100.0, "-100.0"}};
    // The comparison is made on text because 0.0 == -0.0 holds for doubles, so a numeric check
    // would miss a negative zero.
    for (const auto &c : cases)
        EXPECT_EQ(Comman::numberText(round2(c.value)).toStdString(), c.text) << c.value;
}

TEST(MeasuringUnit, ExactCodesOnly)
{
    EXPECT_EQ(Comman::getMeasuringUnit(QStringLiteral("K")), QStringLiteral("Kg"));
    EXPECT_EQ(Comman::getMeasuringUnit(QStringLiteral("L")), QStringLiteral("Ltr"));
    EXPECT_EQ(Comman::getMeasuringUnit(QStringLiteral("GM")), QStringLiteral("Gram"));
    EXPECT_EQ(Comman::getMeasuringUnit(QStringLiteral("M")), QStringLiteral("M"));
    // Codes are case sensitive, and whatever is not listed, a null string included, falls back to
    // "U".
    for (const QString &other : {QStringLiteral("k"), QStringLiteral("KG"), QString()})
        EXPECT_EQ(Comman::getMeasuringUnit(other), QStringLiteral("U"));
}

TEST(CategoryImage, ImageHostPathAndId)
{
    // The settings are copied, changed and set as a whole, so the fields other than the image host
    // keep their values.
    InstallSettings s = InstallSettings::get();
    s.imageHost = QStringLiteral("http://img.example.test");
    InstallSettings::set(s);
    EXPECT_EQ(Comman::makeCategoryImageUrl(QStringLiteral("12")),
              QStringLiteral("http://img.example.test/category/12.jpg"));
    EXPECT_TRUE(runTask(Comman::hasNetwork()));
}

namespace {
// Two decimals from the full exact expansion of the stored value.
std::string exactTwoDecimals(double x)
{
    // A double has at most 1074 decimal places, so 1100 lose nothing. The largest inputs here,
    // about 1e18, have 19 digits before the point, which fits the 1200 bytes; much larger values
    // would be cut off.
    static char buf[1200];
    std::snprintf(buf, sizeof buf, "%.1100f", std::fabs(x));
    const std::string out = Comman::roundFixedTextToTwoDecimals(buf);
    // Rounding works on the magnitude and the sign is put back afterwards, so ties go away from
    // zero on both sides and a tiny negative value gives "-0.00", unlike round2.
    return std::signbit(x) ? '-' + out : out;
}
}

TEST(FormatDoubleExact, AgreesWithTheFullExpansionAroundEveryHalfPaisa)
{
    for (double scale : {0.0, 1.0, 1e3, 1e6, 1e12, 1e15}) {
        for (int k = -1000; k <= 1000; ++k) {
            // Steps of 0.0005 cover half a unit on both sides of the base and hit each half paisa,
            // for example k = 10 gives 0.005. At the scale 1e12 the base is 1e15, where doubles
            // are 0.125 apart, so many steps collapse onto the same value and exact ties such as
            // .125 appear.
            const double tie = scale * 1000 + k * 0.0005;
            // The closest doubles below and above are tried too, since a formatter that works from
            // shortened digits would go wrong there first.
            for (double x : {tie, std::nextafter(tie, -INFINITY), std::nextafter(tie, INFINITY)}) {
                // Values whose shortest text does not survive a parse and a second formatting are
                // left out of the comparison.
                if (Comman::numberText(x) != Comman::numberText(Comman::parseDouble(Comman::numberText(x))))
                    continue;
                ASSERT_EQ(Comman::formatDouble(x).toStdString(), exactTwoDecimals(x)) << x;
            }
        }
    }
}
