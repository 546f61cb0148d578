#include "grn/abovedue.h"

#include <gtest/gtest.h>

// A payment above what a GRN asks is named before it is booked: the amount, what it is above
// and by how much, to the paisa; an amount up to the due, or one that is no figure (the
// dialog's own checks refuse it), asks nothing.
TEST(AboveDue, AnAmountAboveTheDueIsNamedWithTheDifference)
{
    struct Case
    {
        const char *amount;
        double due;
        bool asked;
    };
    const Case cases[] = {{"60", 53.5, true},   {"53.50", 53.5, false}, {"53.51", 53.5, true},
                          {"53.5", 53.5, false}, {"1", 1, false},        {"100100", 1, true},
                          {"1.2.3", 1, false},   {"", 1, false},         {"0.0", 0.01, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.amount);
        const auto question = AboveDue::duePayment(QString::fromLatin1(c.amount), c.due);
        EXPECT_EQ(question.has_value(), c.asked);
    }
    const auto sixty = AboveDue::duePayment(QStringLiteral("60"), 53.5);
    ASSERT_TRUE(sixty);
    EXPECT_EQ(sixty->message, QStringLiteral("\u20B960.00 is more than this GRN's due of \u20B953.50. Paid so, the "
                                             "distributor is booked \u20B96.50 more than is owed, and the GRN shows a "
                                             "due of -6.50."));
    EXPECT_EQ(sixty->go, QStringLiteral("Pay \u20B960.00"));
    EXPECT_EQ(sixty->change, QStringLiteral("Change the amount"));
}

TEST(AboveDue, APaidAmountAboveTheTotalAtSaveIsNamed)
{
    EXPECT_FALSE(AboveDue::paidAtSave(QStringLiteral("354"), 354));
    EXPECT_FALSE(AboveDue::paidAtSave(QString(), 354));
    EXPECT_FALSE(AboveDue::paidAtSave(QStringLiteral("200.50"), 354));
    const auto above = AboveDue::paidAtSave(QStringLiteral("400"), 354);
    ASSERT_TRUE(above);
    EXPECT_EQ(above->message, QStringLiteral("The paid amount \u20B9400.00 is more than this GRN's total of \u20B9354.00. "
                                             "Saved so, the distributor is booked \u20B946.00 more than the goods cost, "
                                             "and the GRN shows a due of -46.00."));
    EXPECT_EQ(above->go, QStringLiteral("Save with \u20B9400.00 paid"));
}
