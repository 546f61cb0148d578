/*
 * Checks the checkout arithmetic: discount texts, rounding to whole rupees, the running due, the
 * payment fields that count and the reasons to refuse a save. Most tests walk a table of cases and
 * stream the failing case's input into the message. The functions are called directly with texts
 * as a cashier would type them, so no window or back end takes part. Amounts that binary fractions
 * cannot hold exactly, such as 0.3 less 0.1, recur because they must still come out as clean
 * decimals.
 */
#include "checkout/paymentmath.h"

#include "common/comman.h"
#include "common/errors.h"

#include <gtest/gtest.h>

using namespace PaymentMath;

TEST(InstantDiscount, AmountOrPercentWithinTheSubtotal)
{
    struct Case { const char *text; double subtotal; double discount; };
    // A discount has to stay above zero and below the subtotal, otherwise it counts as none: 499.5
    // of 500 holds, while 500, 600 and 100% all give 0. A percentage is taken of the subtotal, so
    // 12.5% of 200 is 25, and a doubled percent sign reads as one.
    const Case cases[] = {{"10%", 500, 50},   {"100%", 500, 0}, {"0%", 500, 0},
                          {"600", 500, 0},    {"499.5", 500, 499.5}, {"500", 500, 0},
                          {"0", 500, 0},      {"12.5%", 200, 25},    {"50", 500, 50},
                          {"-5", 500, 0},     {"10%%", 500, 50}};
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(instantDiscount(QString::fromLatin1(c.text), c.subtotal), c.discount)
            << c.text;
}

// Unreadable text throws instead of giving 0, which keeps a typing slip apart from a readable
// discount that is out of range.
TEST(InstantDiscount, TextsThatAreNoNumberFail)
{
    for (const char *text : {"%10", "1.2.3", "abc", "1.2.3%"})
        EXPECT_THROW(instantDiscount(QString::fromLatin1(text), 500), PosError) << text;
}

TEST(RoundOffAmount, ToTheNearestRupeeHalvesAwayFromZero)
{
    struct Case { double grand; const char *text; double rounded; };
    // The text is the rounded total less the grand total, so 100.45 gives -0.45 and 100.55 gives
    // 0.45. A whole total still carries a sign, "-0.0", and the comparison is on the exact text.
    const Case cases[] = {{100.45, "-0.45", 100.0}, {100.55, "0.45", 101.0},
                          {100.5, "0.5", 101.0},    {250.0, "-0.0", 250.0},
                          {99.99, "0.01", 100.0}};
    for (const Case &c : cases) {
        const RoundOff r = roundOff(c.grand);
        EXPECT_EQ(r.roundOffText, QString::fromLatin1(c.text)) << c.grand;
        EXPECT_DOUBLE_EQ(r.roundedTotal, c.rounded) << c.grand;
    }
}

TEST(DueWhileTyping, MovesByTheChangeAndIgnoresNonNumbers)
{
    // The new due is the old one less the change in the field: 0 - (200 - 300) = 100.
    EXPECT_EQ(dueAfterEdit(0, QStringLiteral("300.00"), QStringLiteral("200.00")), 100.0);
    EXPECT_EQ(dueAfterEdit(100, QString(), QStringLiteral("100")), 0.0);
    // Empty text and a lone minus count as zero, so going from "-" to "-5" raises the due from 10
    // to 15.
    EXPECT_EQ(dueAfterEdit(10, QStringLiteral("-"), QStringLiteral("-5")), 15.0);
    // Compared exactly: plain double subtraction gives 0.19999999999999998, so the result has to
    // be rounded.
    EXPECT_EQ(dueAfterEdit(0.3, QString(), QStringLiteral("0.1")), 0.2);
    // No value comes back if either the old or the new text is unreadable.
    EXPECT_FALSE(dueAfterEdit(10, QStringLiteral("1"), QStringLiteral("1.2.")));
    EXPECT_FALSE(dueAfterEdit(10, QStringLiteral("1-"), QStringLiteral("2")));
}

TEST(DueWhileTyping, ABillPaidInFullShowsADueOfZero)
{
    // Each case: the grand total standing in the main field, then what the cashier types in
    // the main field and in one split field, key by key.
    struct Case { const char *grand; const char *main; const char *split; };
    const Case cases[] = {{"100.45", "50", "50.45"},
                          {"100.45", "50.45", "50"},
                          {"0.3", "0.1", "0.2"},
                          {"250.46", "200.01", "50.45"}};
    for (const Case &c : cases) {
        double due = 0; // the prefill leaves nothing due
        const auto type = [&due](QString before, const QString &typed) {
            for (const QChar ch : typed) {
                const QString after = before + ch;
                // Half-typed texts such as "50." must read as numbers, since value() throws on an
                // empty result. For 100.45 paid as 50 and 50.45, the due runs 95.45, 50.45, then
                // 45.45, 0.45, 0.45, 0.05, 0.
                due = dueAfterEdit(due, before, after).value();
                before = after;
            }
        };
        // The main field is emptied, then the amounts typed.
        due = dueAfterEdit(due, QString::fromLatin1(c.grand), QString()).value();
        type(QString(), QString::fromLatin1(c.main));
        type(QString(), QString::fromLatin1(c.split));
        EXPECT_EQ(Comman::numberText(due), QStringLiteral("0.0")) << c.grand << " = " << c.main << " + " << c.split;
    }
}

TEST(ShownPayments, OnlyTheFieldsThePanelShows)
{
    // The split field of the method already chosen as the main one is left out, so Card's 999 is
    // not counted and 200 + 100 makes 300.
    const auto shown = shownPayments(QStringLiteral("Card"), QStringLiteral("200"),
                                     {{QStringLiteral("Card"), QStringLiteral("999")},
                                      {QStringLiteral("UPI"), QStringLiteral("100")}});
    const std::vector<PaymentField> expected{{QStringLiteral("Card"), QStringLiteral("200")},
                                             {QStringLiteral("UPI"), QStringLiteral("100")}};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(paidAmount(shown), 300.0);
    // One unreadable amount leaves the whole sum without a value.
    EXPECT_FALSE(paidAmount({{QStringLiteral("Cash"), QStringLiteral("1..0")}}));
}

TEST(SaveRefusal, VerifiedZeroDueAndPaymentsMatchingTheGrandTotal)
{
    const auto cash = [](const char *amount) {
        return std::vector<PaymentField>{{QStringLiteral("Cash"), QString::fromLatin1(amount)}};
    };
    const QString verify = QStringLiteral("Click on Verify Number");
    const QString due = QStringLiteral("Due amount should be zero");
    struct Case { SaveCheck check; std::optional<QString> refusal; };
    // Payments plus the credit value must equal the grand total: 60 + 40 and 120 - 20 both make
    // 100, but 70 + 40 does not. An empty field is passed over, so Card is named and not Cash. The
    // sum of 0.1 and 0.2 must match 0.3 despite its binary error.
    const Case cases[] = {
        {{false, 0, 100, {}, 0, cash("100")}, verify},
        {{true, 0.01, 100, {}, 0, cash("99.99")}, due},
        {{true, 0, 250.46, {}, 0, cash("250.46")}, std::nullopt},
        // The due says 0 but what is shown does not pay the bill.
        {{true, 0, 100, {}, 0, cash("90")}, due},
        // An amount that does not read is named, whatever the due shows.
        {{true, 0, 100, {}, 0, cash("abc")}, QStringLiteral("Enter a valid amount for Cash")},
        {{true, 0, 100, QStringLiteral("CR"), 100, {{QStringLiteral("Cash"), QString()},
                                                     {QStringLiteral("Card"), QStringLiteral("1.2.3")}}},
         QStringLiteral("Enter a valid amount for Card")},
        {{true, 0, 100, {}, 0, cash("Infinity")}, QStringLiteral("Enter a valid amount for Cash")},
        // Credit leaves 40 owing; extras took 20 more than the bill.
        {{true, 0, 100, QStringLiteral("CR"), 40, cash("60")}, std::nullopt},
        {{true, 0, 100, QStringLiteral("P"), -20, cash("120")}, std::nullopt},
        {{true, 0, 100, QStringLiteral("CR"), 40, cash("70")}, due},
        {{true, 0, 0.3, {}, 0, {{QStringLiteral("Cash"), QStringLiteral("0.1")},
                                {QStringLiteral("Card"), QStringLiteral("0.2")}}}, std::nullopt},
    };
    // The failure message reads the first payment, so each case needs at least one.
    for (const Case &c : cases)
        EXPECT_EQ(saveRefusal(c.check), c.refusal) << c.check.grandTotal << " paid "
                                                   << c.check.payments[0].second.toStdString();
}
