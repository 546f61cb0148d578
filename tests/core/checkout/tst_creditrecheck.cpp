#include "checkout/checkoutbuilders.h"
#include "checkout/creditrecheck.h"
#include "common/money.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {
using Found = CreditRecheck::SettlementSearch::Found;

/// A saved bill of the history: its order and the old credit it settled ("" none).
OrderHistoryModel::History bill(const char *orderId, const char *settled = "")
{
    OrderHistoryModel::History h;
    h.order.emplace();
    h.order->id = Json::Value(nlohmann::ordered_json(orderId));
    if (*settled)
        h.order->past_orderID = Json::Value(nlohmann::ordered_json(settled));
    return h;
}

CheckoutResponse owing(const char *ownOrder, const char *creditOrder)
{
    CheckoutResponse r;
    r.orderId = QString::fromLatin1(ownOrder);
    CreditNote note;
    note.records = std::vector{CheckoutWithregisterModel::Records{20, QStringLiteral("CR"),
                                                                  QString::fromLatin1(creditOrder)}};
    note.count = 1;
    r.creditNote = note;
    return r;
}
}

// The search for another bill that settled the credit a Verify offered: the history newest
// first, until the bill that left the credit.
TEST(CreditRecheck, AnotherSavedBillThatSettledTheCreditIsFoundAndNothingOlderIsRead)
{
    struct Case
    {
        const char *name;
        std::vector<std::vector<OrderHistoryModel::History>> pages;
        Found last;
        const char *settledBy;
    };
    const Case cases[] = {
        {"settled by another till", {{bill("Z_S_9"), bill("Z_S_8", "old")}}, Found::settled, "Z_S_8"},
        {"on a later page", {{bill("Z_S_9")}, {bill("Z_S_7", "old")}}, Found::settled, "Z_S_7"},
        // A bill of this order already booked (a save whose answer was lost) is its own.
        {"its own order", {{bill("Z_S_5", "old"), bill("old")}}, Found::open, ""},
        {"reached the bill that left it", {{bill("Z_S_9"), bill("old"), bill("Z_S_1", "old")}}, Found::open, ""},
        {"the end of the history", {{bill("Z_S_9")}, {}}, Found::open, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CreditRecheck::SettlementSearch search(owing("Z_S_5", "old"), 1);
        ASSERT_TRUE(search.needed());
        Found found = Found::readOn;
        for (const auto &page : c.pages) {
            ASSERT_EQ(found, Found::readOn);
            found = search.read(page);
        }
        EXPECT_EQ(found, c.last);
        EXPECT_EQ(search.settledBy(), QString::fromLatin1(c.settledBy));
    }
    // A bill that settles no old credit, and a return, have nothing to look for.
    CheckoutResponse plain = owing("Z_S_5", "old");
    plain.creditNote.reset();
    EXPECT_FALSE(CreditRecheck::SettlementSearch(plain, 1).needed());
    EXPECT_FALSE(CreditRecheck::SettlementSearch(owing("Z_S_5", "old"), Checkout::returnCart).needed());
}

TEST(CreditRecheck, TheSameCreditIsTheSameOrderFlagAndAmountOrNoneOnBothSides)
{
    const CheckoutWithregisterModel::Records offered{20, QStringLiteral("CR"), QStringLiteral("old")};
    const auto note = [](double amount, const char *flag, const char *order) {
        CreditNote n;
        n.records = std::vector{CheckoutWithregisterModel::Records{amount, QString::fromLatin1(flag),
                                                                   QString::fromLatin1(order)}};
        n.count = 1;
        return n;
    };
    EXPECT_TRUE(CreditRecheck::sameCredit(&offered, note(20, "CR", "old")));
    EXPECT_TRUE(CreditRecheck::sameCredit(nullptr, CreditNote{}));
    EXPECT_FALSE(CreditRecheck::sameCredit(&offered, CreditNote{}));
    EXPECT_FALSE(CreditRecheck::sameCredit(nullptr, note(50, "CR", "new")));
    EXPECT_FALSE(CreditRecheck::sameCredit(&offered, note(50, "CR", "new")));
    EXPECT_FALSE(CreditRecheck::sameCredit(&offered, note(20, "P", "old")));
    EXPECT_FALSE(CreditRecheck::sameCredit(&offered, note(25, "CR", "old")));
}

// A refused Save is verified anew only on the fact that the old credit moved: a credit read as
// it was verified, or not read at all, keeps the bill as the cashier made it (the next Save reads
// it again before sending).
TEST(CreditRecheck, ARefusedSaveIsVerifiedAnewOnlyWhenTheCreditIsKnownToHaveMoved)
{
    using CreditRecheck::AfterRefusal;
    using CreditRecheck::Standing;
    EXPECT_EQ(CreditRecheck::afterRefusal(Standing::changed), AfterRefusal::verifyAnew);
    EXPECT_EQ(CreditRecheck::afterRefusal(Standing::asVerified), AfterRefusal::keep);
    EXPECT_EQ(CreditRecheck::afterRefusal(std::nullopt), AfterRefusal::keep);
}

namespace {
struct AnewCase
{
    const char *name;
    double newTotal;
    std::vector<PaymentMath::PaymentField> typed;
    QString creditAction;
    double creditValue;
    std::vector<PaymentMath::PaymentField> shown;
    double giveBack;
    double stillDue;
    /// Words the cashier reads (a part of them).
    QString told;
};

void PrintTo(const AnewCase &c, std::ostream *os)
{
    *os << c.name;
}

class PaymentAnew : public ::testing::TestWithParam<AnewCase>
{
};
} // namespace

// Verified anew at a lower total, the fields never show money that was not taken: they keep what
// was typed, less what goes back; a part left on credit is dropped and asked again, never
// filled with cash.
TEST_P(PaymentAnew, ShowsOnlyMoneyTakenAndAsksTheCreditAgain)
{
    const AnewCase &c = GetParam();
    const CreditRecheck::PaymentAnew kept = CreditRecheck::paymentAnew(c.newTotal, c.typed, c.creditAction, c.creditValue);
    EXPECT_EQ(kept.payments, c.shown);
    EXPECT_DOUBLE_EQ(kept.giveBack, c.giveBack);
    EXPECT_DOUBLE_EQ(kept.stillDue, c.stillDue);
    // What the fields show and what goes back make what was taken; with what is still to pay, the total.
    const double shown = PaymentMath::paidAmount(kept.payments).value_or(-1);
    EXPECT_LE(shown, PaymentMath::paidAmount(c.typed).value_or(0) + 1e-9);
    EXPECT_DOUBLE_EQ(round2(shown + kept.giveBack), PaymentMath::paidAmount(c.typed).value_or(0));
    EXPECT_DOUBLE_EQ(round2(shown + kept.stillDue), c.newTotal);
    // Each field shows what was typed in it less the part said to go back off its mode.
    ASSERT_EQ(kept.payments.size(), c.typed.size());
    double namedBack = 0;
    for (size_t i = 0; i < c.typed.size(); ++i) {
        double off = 0;
        for (const auto &[mode, amount] : kept.givenBackBy)
            off += mode == c.typed[i].first ? amount : 0;
        namedBack += off;
        EXPECT_DOUBLE_EQ(round2(PaymentMath::amountValue(kept.payments[i].second).value_or(-1) + off),
                         PaymentMath::amountValue(c.typed[i].second).value_or(0))
            << c.typed[i].first.toStdString();
    }
    EXPECT_DOUBLE_EQ(round2(namedBack), c.giveBack);
    const QString words = CreditRecheckText::changedTo(240, kept, c.newTotal);
    EXPECT_TRUE(words.contains(c.told)) << words.toStdString();
    EXPECT_EQ(CreditRecheckText::toldToStay(kept), c.giveBack > 0 || c.stillDue > 0 || !c.creditAction.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PaymentAnew,
    ::testing::Values(
        AnewCase{"CashTakenInFull", 220, {{"Cash", "240.00"}}, "", 0, {{"Cash", "220.00"}}, 20, 0,
                 QStringLiteral("Of the \u20B9240.00 taken, give \u20B920.00 back from the Cash.")},
        AnewCase{"PartLeftOnCredit", 220, {{"Cash", "200"}}, "CR", 40, {{"Cash", "200"}}, 0, 20,
                 QStringLiteral("\u20B940.00 of it was left on credit: that choice is dropped. \u20B920.00 is still "
                                "to pay: collect it or leave it on Credit again, then save again.")},
        AnewCase{"PartOnCreditNoLongerNeeded", 180, {{"Cash", "200"}}, "CR", 40, {{"Cash", "180.00"}}, 20, 0,
                 QStringLiteral("\u20B940.00 of it was left on credit: that choice is dropped. Of the \u20B9200.00 "
                                "taken, give \u20B920.00 back from the Cash.")},
        AnewCase{"PaidExactly", 200, {{"Cash", "200"}}, "CR", 40, {{"Cash", "200"}}, 0, 0,
                 QStringLiteral("Grand Total \u20B9200.00 (it was \u20B9240.00). \u20B940.00 of it was left on "
                                "credit: that choice is dropped. Check the new figures")},
        // What goes back is taken off Cash first and named by mode: the drawer gives the Cash part,
        // the card the rest.
        AnewCase{"SplitGivesBackOffCashFirstByMode", 220, {{"Cash", "15"}, {"Card", "225"}}, "", 0,
                 {{"Cash", "0.00"}, {"Card", "220.00"}}, 20, 0,
                 QStringLiteral("Of the \u20B9240.00 taken, give \u20B920.00 back: \u20B915.00 from the Cash, "
                                "\u20B95.00 from the Card.")},
        AnewCase{"CashSecondIsStillTakenOffFirst", 220, {{"Card", "100"}, {"UPI", "50"}, {"Cash", "90"}}, "", 0,
                 {{"Card", "100"}, {"UPI", "50"}, {"Cash", "70.00"}}, 20, 0,
                 QStringLiteral("give \u20B920.00 back from the Cash.")},
        AnewCase{"NoCashGivesBackOffTheFieldsInOrder", 220, {{"Card", "15"}, {"UPI", "225"}}, "", 0,
                 {{"Card", "0.00"}, {"UPI", "220.00"}}, 20, 0,
                 QStringLiteral("give \u20B920.00 back: \u20B915.00 from the Card, \u20B95.00 from the UPI.")},
        AnewCase{"SplitWithCreditKeepsBoth", 230, {{"Cash", "100"}, {"UPI", "100"}}, "CR", 40,
                 {{"Cash", "100"}, {"UPI", "100"}}, 0, 30, QStringLiteral("\u20B930.00 is still to pay")},
        // Extras booked on the old figures: the choice is dropped, and said so.
        AnewCase{"ExtrasDropped", 220, {{"Cash", "300"}}, "P", -60, {{"Cash", "220.00"}}, 80, 0,
                 QStringLiteral("\u20B960.00 of it was booked as Extras: that choice is dropped. Of the \u20B9300.00 "
                                "taken, give \u20B980.00 back from the Cash.")}),
    [](const auto &info) { return std::string(info.param.name); });

// A field whose text does not read as an amount (a Card amount begun: ".") leaves every field as
// typed: nothing is refilled, nothing said to go back, and the words name the field to correct.
TEST(CreditRecheck, AFieldThatIsNoAmountKeepsEveryFieldAsTyped)
{
    const std::vector<PaymentMath::PaymentField> typed{{"Cash", "200"}, {"Card", "."}};
    const CreditRecheck::PaymentAnew kept = CreditRecheck::paymentAnew(220, typed, {}, 0);
    EXPECT_EQ(kept.payments, typed);
    EXPECT_FALSE(kept.taken);
    EXPECT_EQ(kept.giveBack, 0);
    EXPECT_TRUE(kept.givenBackBy.empty());
    EXPECT_EQ(kept.unreadable, (std::vector<PaymentMath::PaymentField>{{"Card", "."}}));
    const QString words = CreditRecheckText::changedTo(240, kept, 220);
    EXPECT_TRUE(words.contains(QStringLiteral("The payment is shown as typed, and Card \".\" is not an amount: "
                                              "correct it, then save again.")))
        << words.toStdString();
    EXPECT_TRUE(CreditRecheckText::toldToStay(kept));
}

// The words for money going back name only what the fields held, and name it whenever the fields
// that read hold more than the new total: a total fallen below zero gives back all that was
// taken, off the mode it was taken in, and names the rest as the customer's; a field to correct
// beside fields that already exceed the total still names what goes back off them.
TEST(CreditRecheck, MoneyGoingBackIsNeverMoreThanTheFieldsHeldAndAlwaysNamed)
{
    struct Case
    {
        const char *name;
        double newTotal;
        std::vector<PaymentMath::PaymentField> typed;
        std::vector<PaymentMath::PaymentField> shown;
        double giveBack;
        double beyond;
        QString told;
    };
    const Case cases[] = {
        {"TotalBelowZero", -80, {{"Cash", "120"}}, {{"Cash", "0.00"}}, 120, 80,
         QStringLiteral("Of the \u20B9120.00 taken, give \u20B9120.00 back from the Cash. The new total is below zero: "
                        "\u20B980.00 more is the customer's, to book as Extras.")},
        {"TotalBelowZeroAcrossTwoFields", -10, {{"Card", "30"}, {"Cash", "20"}}, {{"Card", "0.00"}, {"Cash", "0.00"}},
         50, 10,
         QStringLiteral("give \u20B950.00 back: \u20B920.00 from the Cash, \u20B930.00 from the Card. The new total is "
                        "below zero: \u20B910.00 more")},
        {"AFieldToCorrectBesideFieldsThatExceed", 220, {{"Cash", "240"}, {"Card", "."}},
         {{"Cash", "220.00"}, {"Card", "."}}, 20, 0,
         QStringLiteral("Of the \u20B9240.00 taken in the fields that read, give \u20B920.00 back from the Cash. "
                        "Card \".\" is not an amount: correct it, then save again.")},
        {"AFieldToCorrectBesideFieldsShortOfTheTotal", 220, {{"Cash", "200"}, {"Card", "."}},
         {{"Cash", "200"}, {"Card", "."}}, 0, 0,
         QStringLiteral("The payment is shown as typed, and Card \".\" is not an amount")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const CreditRecheck::PaymentAnew kept = CreditRecheck::paymentAnew(c.newTotal, c.typed, {}, 0);
        EXPECT_EQ(kept.payments, c.shown);
        EXPECT_DOUBLE_EQ(kept.giveBack, c.giveBack);
        EXPECT_DOUBLE_EQ(kept.beyondTaken, c.beyond);
        // Never more goes back than the fields that read held, nor off a mode than it held.
        EXPECT_LE(kept.giveBack, kept.readable + 1e-9);
        for (const auto &[mode, amount] : kept.givenBackBy) {
            for (const auto &[typedMode, text] : c.typed) {
                if (typedMode == mode)
                    EXPECT_LE(amount, PaymentMath::amountValue(text).value_or(0) + 1e-9) << mode.toStdString();
            }
        }
        const QString words = CreditRecheckText::changedTo(240, kept, c.newTotal);
        EXPECT_TRUE(words.contains(c.told)) << words.toStdString();
        EXPECT_TRUE(CreditRecheckText::toldToStay(kept));
    }
}
