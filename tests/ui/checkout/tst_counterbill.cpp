// The payment panel's money on the counter state, and the bill handed to the save.
#include "checkout/counterbill.h"
#include "checkout/customercard.h"
#include "checkout/paymentcard.h"
#include "common/comman.h"
#include "counter/billingpageprovider.h"
#include "shell/textcontroller.h"
#include "temphome.h"

#include <gtest/gtest.h>

namespace {

// Builds the reply from the total and an optional credit record. Without a flag the note stays
// unset and `credit` is ignored, so an amount passed alone has no effect.
CheckoutResponse replyWith(double total, std::optional<QString> creditFlag = {}, double credit = 0)
{
    CheckoutResponse r;
    r.total = total;
    r.userId = QStringLiteral("9");
    r.authId = QStringLiteral("1");
    if (creditFlag)
        r.creditNote = CreditNote{std::vector<CheckoutWithregisterModel::Records>{{credit, creditFlag, {}}}, 1};
    return r;
}

// Puts the counter in the verified state with this reply. The grand total is computed last because
// it depends on both the reply and the discount. The default of 0 also overwrites a discount left
// by an earlier call on the same counter.
void verify(BillingPageProvider &counter, const CheckoutResponse &reply, double discount = 0)
{
    counter.setVerified(true);
    counter.setCheckoutResponse(reply, 1);
    counter.setInstantDiscount(discount);
    counter.setGarndTotalV2();
}

} // namespace

TEST(PaymentMoney, GrandTotalFromTheReplyCreditAndDiscount)
{
    // Declared before the counter, so it is destroyed after it.
    TempHome home;
    BillingPageProvider counter;
    verify(counter, replyWith(250.456));
    EXPECT_EQ(counter.grandTotal(), 250.46);
    // The main amount field is filled with exactly two decimals, and nothing is due then.
    EXPECT_EQ(Comman::formatDouble(counter.grandTotal()), QStringLiteral("250.46"));
    counter.setDueAmounts();
    EXPECT_EQ(counter.dueAmount(), 0.0);

    // With the flag "CR" the credit is added to the total and the discount taken off: 1000 + 150 -
    // 50 = 1100.
    verify(counter, replyWith(1000, QStringLiteral("CR"), 150), 50);
    EXPECT_EQ(counter.grandTotal(), 1100.0);
    // With "P" the same credit is subtracted: 1000 - 150 - 50 = 800.
    verify(counter, replyWith(1000, QStringLiteral("P"), 150), 50);
    EXPECT_EQ(counter.grandTotal(), 800.0);
}

TEST(PaymentMoney, RoundOffOnTheCounter)
{
    TempHome home;
    BillingPageProvider counter;
    for (const auto &[total, text, rounded] : {std::tuple{100.45, "-0.45", 100.0},
                                               std::tuple{100.55, "0.45", 101.0}}) {
        // 100.45 goes down to 100 with the text "-0.45"; 100.55 goes up to 101 with "0.45", which
        // carries no plus sign.
        verify(counter, replyWith(total));
        const PaymentMath::RoundOff r = PaymentMath::roundOff(counter.grandTotal());
        // The due amount must follow the rounded total through these setters alone, as
        // setDueAmounts is not called here.
        counter.setGrandTotal(r.roundedTotal);
        counter.setRound(r.roundOffText);
        EXPECT_EQ(counter.roundOff(), QString::fromLatin1(text));
        EXPECT_EQ(counter.grandTotal(), rounded);
        EXPECT_EQ(counter.dueAmount(), rounded);
    }
}

TEST(CounterBillToSave, CarriesTheShownPaymentsAndResetsAfterTheSave)
{
    TempHome home;
    BillingPageProvider counter;
    verify(counter, replyWith(300));
    // 999 differs from the 300 of the bill, so this amount would stand out if it reached the saved
    // payments.
    counter.addPayValue(QStringLiteral("UPI"), QStringLiteral("999"));
    counter.setDueAmounts();
    const BillSaver::Bill bill = CounterBill::fromCounter(
        counter, 2, PaymentMath::shownPayments(QStringLiteral("Cash"), QStringLiteral("300.00"), {}), {});
    EXPECT_TRUE(bill.verified);
    EXPECT_EQ(bill.figures.grandTotal, 300.0);
    // The hidden UPI amount in the counter's map is not what gets saved.
    ASSERT_EQ(bill.figures.payments.size(), 1u);
    EXPECT_EQ(bill.figures.payments[0].second, QStringLiteral("300.00"));
    EXPECT_EQ(bill.cartNo, 2);

    // Set only after the bill is built, so that the reset has a customer to clear.
    counter.setUserMobile(QStringLiteral("9876543210"));
    // The fields every counter shares: the next sale shows none of them.
    CustomerCard::mobileEditingController().setText(QStringLiteral("9876543210"));
    CustomerCard::userNameEditingController().setText(QStringLiteral("Asha"));
    PaymentCard::paymentEditingController().setText(QStringLiteral("300.00"));
    PaymentCard::otherpaymentEditingController1().setText(QStringLiteral("50"));
    CounterBill::resetAfterSave(counter, 2);
    EXPECT_TRUE(CustomerCard::mobileEditingController().text().isEmpty());
    EXPECT_TRUE(CustomerCard::userNameEditingController().text().isEmpty());
    EXPECT_TRUE(PaymentCard::paymentEditingController().text().isEmpty());
    EXPECT_TRUE(PaymentCard::otherpaymentEditingController1().text().isEmpty());
    EXPECT_FALSE(counter.isVerified());
    EXPECT_EQ(counter.grandTotal(), 0.0);
    EXPECT_EQ(counter.dueAmount(), 0.0);
    EXPECT_EQ(counter.userMobile(), QString());
    // The cleared round-off is the text "0", not an empty string.
    EXPECT_EQ(counter.roundOff(), QStringLiteral("0"));
    EXPECT_EQ(counter.spinnerPayment(), QStringLiteral("Cash"));
    // The map goes back to a single Cash entry of "0" rather than to empty, and the UPI entry is
    // gone.
    EXPECT_EQ(counter.paymentValueMap(), (QMap<QString, QString>{{QStringLiteral("Cash"), QStringLiteral("0")}}));
}
