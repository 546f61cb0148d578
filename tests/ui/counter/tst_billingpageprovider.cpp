/*
 * Drives the counter's state holder without a screen and checks the figures, switches and lists it
 * answers after each call. Small builders make the input: a checkout reply with or without a
 * credit entry, a cart row, and a fully filled checkout for the resets and row writes to undo. A
 * QSignalSpy on StateHolder::changed counts notifications, because some setters are meant to stay
 * silent. Tests that touch preferences or carts hold a TempHome, and the customer search runs on
 * the fixture's local shop file.
 */
#include "counter/billingpageprovider.h"

#include "counterfixture.h"

#include "cartstore/database.h"
#include "common/preferences.h"
#include "temphome.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {
// Without `credit` the reply has no credit note at all, which is a different input from a note
// whose list of records is empty; CreditNoteWithoutEntriesChangesNothing builds that one by hand.
CheckoutResponse replyWithCredit(double total, std::optional<std::pair<const char *, double>> credit)
{
    CheckoutResponse reply;
    reply.total = total;
    if (credit) {
        CheckoutWithregisterModel::Records entry;
        entry.creditFlag = QString::fromLatin1(credit->first);
        entry.creditAmount = credit->second;
        // The optional has to hold a note before `->` may reach its records.
        reply.creditNote = CreditNote{};
        reply.creditNote->records = std::vector{entry};
    }
    return reply;
}

// Price 120 and selling price 110 differ on purpose, so a total taken from the wrong one shows.
// Tests vary only the catalogue id and the cart number, the pair by which rows are looked up.
ProductTableData line(const QString &id, int cartNo)
{
    ProductTableData row;
    row.productName = QStringLiteral("Tea 250 g");
    row.catelogId = id;
    row.weight = QStringLiteral("1");
    row.needQuantity = 1;
    row.count = 1;
    row.price = 120;
    row.sellingPrice = 110;
    row.total = 110;
    row.cartNo = cartNo;
    return row;
}
}

// Each setter has its own rule. The total is rounded to two decimals without a signal, the grand
// total and due amount are rounded too, and the instant discount keeps its third decimal (10.555).
TEST(BillingPageProvider, FiguresAreRoundedWhereTheyAreSet)
{
    BillingPageProvider p;
    QSignalSpy spy(&p, &StateHolder::changed);
    p.setTotal(12.345);
    EXPECT_EQ(p.total(), 12.35);
    p.setTotal(1.005); // the double nearest 1.005 lies below it
    EXPECT_EQ(p.total(), 1.0);
    EXPECT_EQ(spy.count(), 0);

    // Setting the grand total sets the due amount as well: 99.999 becomes 100.0 in both.
    p.setGrandTotal(99.999);
    EXPECT_EQ(p.grandTotal(), 100.0);
    EXPECT_EQ(p.dueAmount(), 100.0);
    p.setDueAmount(10.555); // stored as 10.55499…
    EXPECT_EQ(p.dueAmount(), 10.55);
    p.setDueAmount(10.556);
    EXPECT_EQ(p.dueAmount(), 10.56);
    p.setInstantDiscount(10.555);
    EXPECT_EQ(p.instantDiscount(), 10.555);
    // Four setter calls since the silent setTotal give four signals. setDueAmounts then zeroes the
    // due amount without a fifth.
    EXPECT_EQ(spy.count(), 4);
    p.setDueAmounts();
    EXPECT_EQ(p.dueAmount(), 0.0);
    EXPECT_EQ(spy.count(), 4);
}

// One row of the grand total table. `credit` is the flag and amount of the reply's single credit
// entry; the reply's total (1000) and the discount (50) are fixed in the test body.
struct GrandTotalCase
{
    const char *name;
    std::optional<std::pair<const char *, double>> credit;
    bool verified;
    double grandTotal;
    double dueAmount;
    int cartNo = 1;
};

class BillingPageProviderGrandTotal : public testing::TestWithParam<GrandTotalCase>
{};

// With "CR" the sum is 1000 + 150 - 50 = 1100, with "P" it is 1000 - 150 - 50 = 800, and with no
// credit that counts it is 950. An unverified bill keeps grand total 0 and due amount 1000, yet
// still notifies once. The spy is attached after the setters so that it counts setGarndTotalV2
// alone.
TEST_P(BillingPageProviderGrandTotal, FollowsTheReplyCreditAndDiscount)
{
    const auto &c = GetParam();
    BillingPageProvider p;
    p.setCheckoutResponse(replyWithCredit(1000, c.credit), c.cartNo);
    p.setVerified(c.verified);
    p.setInstantDiscount(50);
    QSignalSpy spy(&p, &StateHolder::changed);
    p.setGarndTotalV2();
    EXPECT_EQ(p.grandTotal(), c.grandTotal);
    EXPECT_EQ(p.dueAmount(), c.dueAmount);
    EXPECT_EQ(spy.count(), 1);
}

// The lambda turns `name` into part of the test's name, so names must be unique and hold only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, BillingPageProviderGrandTotal,
    testing::Values(
        GrandTotalCase{"OldCreditIsAdded", std::pair{"CR", 150.0}, true, 1100, 1100},
        GrandTotalCase{"OldExtraIsTakenOff", std::pair{"P", 150.0}, true, 800, 800},
        GrandTotalCase{"OtherFlagChangesNothing", std::pair{"X", 150.0}, true, 950, 950},
        GrandTotalCase{"NoCreditNote", std::nullopt, true, 950, 950},
        GrandTotalCase{"UnverifiedKeepsTheReplysDue", std::pair{"CR", 150.0}, false, 0, 1000},
        // A refund is the goods returned: the open credit is neither paid out nor used up.
        GrandTotalCase{"ReturnBillLeavesOldCredit", std::pair{"CR", 150.0}, true, 950, 950, 5},
        GrandTotalCase{"ReturnBillLeavesOldExtra", std::pair{"P", 150.0}, true, 950, 950, 5}),
    [](const auto &info) { return std::string(info.param.name); });

// A note that is present but has no records must not be read for a first entry. The total then
// passes through unchanged, with no discount set: 1000.
TEST(BillingPageProvider, CreditNoteWithoutEntriesChangesNothing)
{
    BillingPageProvider p;
    auto reply = replyWithCredit(1000, std::nullopt);
    reply.creditNote = CreditNote{};
    reply.creditNote->records = std::vector<CheckoutWithregisterModel::Records>{};
    p.setCheckoutResponse(reply, 1);
    p.setVerified(true);
    EXPECT_EQ(p.grandTotal(), 0.0); // until setGarndTotalV2 runs
    EXPECT_FALSE(p.isSkipVisible());
    p.setGarndTotalV2();
    EXPECT_EQ(p.grandTotal(), 1000.0);
}

// The action copies the due amount into the credit value and leaves the due amount itself alone.
// Clearing hands the credit value back (0 becomes 250 again), while resetting drops it, so the due
// amount stays 0.
TEST(BillingPageProvider, CreditActionMovesTheDueAmount)
{
    BillingPageProvider p;
    p.setDueAmount(250);
    p.setCeditAction(QStringLiteral("CR"));
    EXPECT_EQ(p.creditValue(), 250.0);
    EXPECT_EQ(p.dueAmount(), 250.0);
    p.setDueAmount(0);
    p.clearCreditAction();
    EXPECT_EQ(p.dueAmount(), 250.0);
    EXPECT_EQ(p.creditValue(), 0.0);
    EXPECT_TRUE(p.ceditAction().isEmpty());

    p.setCeditAction(QStringLiteral("P"));
    p.setDueAmount(0);
    p.resetCreditAction();
    EXPECT_EQ(p.dueAmount(), 0.0);
    EXPECT_EQ(p.creditValue(), 0.0);
    EXPECT_TRUE(p.ceditAction().isEmpty());
}

namespace {
// Gives the figures that the resets clear values other than their defaults, so a reset that
// forgets one is caught. The reply and the verified flag must come before setGarndTotalV2, which
// leaves the grand total at 0 on an unverified bill. The credit action follows it so that there is
// a due amount to take.
void fillCheckout(BillingPageProvider &p)
{
    p.setCheckoutResponse(replyWithCredit(500, std::nullopt), 1);
    p.setVerified(true);
    p.setGarndTotalV2();
    p.setInstantDiscount(5);
    p.setspinnerPayment(QStringLiteral("UPI"));
    p.setCeditAction(QStringLiteral("CR"));
    p.setSkipNumber(true);
    p.addPayValue(QStringLiteral("UPI"), QStringLiteral("200"));
    p.setRound(QStringLiteral("0.5"));
    p.setRoundedOff(true);
}
}

// Both resets clear the same figures, but resetCheckout is silent and also drops the skip-number
// flag and the entered payments. resetBilling signals once and keeps those two.
TEST(BillingPageProvider, TheTwoResetsDiffer)
{
    BillingPageProvider checkout;
    fillCheckout(checkout);
    // Attached after filling, whose setters would otherwise be counted too.
    QSignalSpy checkoutSpy(&checkout, &StateHolder::changed);
    checkout.resetCheckout();
    EXPECT_EQ(checkoutSpy.count(), 0);

    BillingPageProvider billing;
    fillCheckout(billing);
    QSignalSpy billingSpy(&billing, &StateHolder::changed);
    billing.resetBilling();
    EXPECT_EQ(billingSpy.count(), 1);

    for (auto *p : {&checkout, &billing}) {
        EXPECT_EQ(p->dueAmount(), 0.0);
        EXPECT_EQ(p->grandTotal(), 0.0);
        EXPECT_EQ(p->instantDiscount(), 0.0);
        EXPECT_EQ(p->creditValue(), 0.0);
        EXPECT_FALSE(p->isVerified());
        EXPECT_EQ(p->spinnerPayment(), QStringLiteral("Cash"));
        EXPECT_TRUE(p->ceditAction().isEmpty());
        EXPECT_TRUE(p->isSkipVisible());
        // A rounding belongs to the grand total it was made on: both resets take it back.
        EXPECT_EQ(p->roundOff(), QStringLiteral("0"));
        EXPECT_FALSE(p->roundedOff());
    }
    EXPECT_FALSE(checkout.isSkipNumber());
    EXPECT_EQ(checkout.paymentValueMap(), (QMap<QString, QString>{{"Cash", "0"}}));
    EXPECT_TRUE(billing.isSkipNumber());
    EXPECT_EQ(billing.paymentValueMap(), (QMap<QString, QString>{{"Cash", "0"}, {"UPI", "200"}}));
}

// Carts 1 and 4 are kept under their own `cart_N` keys. For 5 and 100 the call still signals but
// stores nothing, so cartMobile(5) stays empty.
TEST(BillingPageProvider, SaleCartMobilesAreKeptInPreferences)
{
    TempHome home;
    BillingPageProvider p;
    QSignalSpy spy(&p, &StateHolder::changed);
    p.setUserMobileInUserSession(QStringLiteral("9876543210"), 1);
    p.setUserMobileInUserSession(QStringLiteral("9123456789"), 4);
    p.setUserMobileInUserSession(QStringLiteral("9000000005"), 5);
    p.setUserMobileInUserSession(QStringLiteral("9000000100"), 100);
    EXPECT_EQ(spy.count(), 4);
    auto &prefs = Preferences::instance();
    EXPECT_EQ(prefs.getString(QStringLiteral("cart_1")), QStringLiteral("9876543210"));
    EXPECT_EQ(prefs.getString(QStringLiteral("cart_4")), QStringLiteral("9123456789"));
    EXPECT_FALSE(prefs.contains(QStringLiteral("cart_5")));
    // The counter's back arrow keeps table customers under this key as a JSON map; this setter
    // must not write there.
    EXPECT_FALSE(prefs.contains(QStringLiteral("acdsdf")));
    EXPECT_EQ(p.cartMobile(1), QStringLiteral("9876543210"));
    EXPECT_EQ(p.cartMobile(2), QString());
    EXPECT_EQ(p.cartMobile(4), QStringLiteral("9123456789"));
    EXPECT_EQ(p.cartMobile(5), QString());
}

// The switches are not symmetric: turning favourites on leaves the category switch on, while
// turning the category switch on puts favourites off.
TEST(BillingPageProvider, PanelSwitchesExcludeEachOtherAsTheCounterShowsThem)
{
    BillingPageProvider p;
    p.setShowCategoryWiseCategory(true);
    p.setShowFavoriteProducts(true);
    EXPECT_TRUE(p.showCategoryWiseCategory()); // favourites leave the category switch alone
    p.setShowTopSellingProducts(true);
    EXPECT_FALSE(p.showFavoriteProducts());
    EXPECT_TRUE(p.showTopSellingProducts());
    // Even switching favourites off puts the top sellers off, so the call is not a no-op when
    // favourites are already hidden.
    p.setShowFavoriteProducts(false);
    EXPECT_FALSE(p.showTopSellingProducts());
    p.setShowFavoriteProducts(true);
    p.setShowCategoryWiseCategory(true);
    EXPECT_FALSE(p.showFavoriteProducts());
    EXPECT_FALSE(p.showTopSellingProducts());
}

// setUsers derives the list's visibility from whether it has entries. Showing the list by hand
// empties it first, so old results do not reappear.
TEST(BillingPageProvider, CustomerListShowsOnlyWithResults)
{
    BillingPageProvider p;
    Users u;
    u.mobile = QStringLiteral("9876543210");
    p.setUsers({u});
    EXPECT_TRUE(p.showUserList());
    EXPECT_EQ(p.userList().size(), 1u);
    p.setUsers({});
    EXPECT_FALSE(p.showUserList());
    p.setUsers({u});
    p.setShowUserList(true);
    EXPECT_TRUE(p.userList().empty());
    EXPECT_TRUE(p.showUserList());
}

// Without a reply the call does nothing and creates none; even a default-made reply is enough to
// take the name and address.
TEST(BillingPageProvider, UpdateUserNeedsAReply)
{
    BillingPageProvider p;
    p.updateUser(QStringLiteral("Asha"), QStringLiteral("MG Road"));
    EXPECT_FALSE(p.checkoutResponse().has_value());
    p.setCheckoutResponse(CheckoutResponse{}, 1);
    p.updateUser(QStringLiteral("Asha"), QStringLiteral("MG Road"));
    EXPECT_EQ(p.checkoutResponse()->customer_name, QStringLiteral("Asha"));
    EXPECT_EQ(p.checkoutResponse()->customer_address, QStringLiteral("MG Road"));
}

// Product 11 lies in carts 2 and 3 so that a write matching the id alone would be noticed. The
// edit, rename and delete are each preceded by a fresh fillCheckout, since the write before has
// already dropped the verification.
TEST(BillingPageProvider, RowWritesDropTheCheckoutFigures)
{
    TempHome home;
    // Declared after `home`, which holds its file, and before `p`, which gets a pointer to it;
    // destruction runs in reverse.
    Database store(home.documents() + QStringLiteral("/carts.sqlite"));
    BillingPageProvider p;
    p.setCartStore(&store);
    store.insertProductEntries(line(QStringLiteral("11"), 2));
    store.insertProductEntries(line(QStringLiteral("12"), 2));
    store.insertProductEntries(line(QStringLiteral("11"), 3));

    // The caller supplies the new total: 3 × 110 = 330.
    p.updateProductQty(2, QStringLiteral("11"), 3, 330);
    EXPECT_EQ(p.getProductById(2, QStringLiteral("11")).at(0).needQuantity, 3.0);

    fillCheckout(p);
    p.setAllQtyDialogMrpSpQtyValue(130, 2, 125);
    EXPECT_EQ(p.dialogMrp(), 130.0);
    EXPECT_EQ(p.dialogQty(), 2.0);
    EXPECT_EQ(p.dialogSp(), 125.0);
    QSignalSpy spy(&p, &StateHolder::changed);
    // Price, quantity and selling price come from the dialog values set above, not from arguments.
    // The total is 125 × 2 / 1 = 250, and one signal covers both the row edit and the dropped
    // checkout.
    p.updateQtyMrpSp(2, QStringLiteral("11"), 0); // weight 0 divides by 1
    const auto edited = p.getProductById(2, QStringLiteral("11")).at(0);
    EXPECT_EQ(edited.price, 130.0);
    EXPECT_EQ(edited.needQuantity, 2.0);
    EXPECT_EQ(edited.sellingPrice, 125.0);
    EXPECT_EQ(edited.total, 250.0);
    EXPECT_FALSE(p.isVerified());
    EXPECT_EQ(p.roundOff(), QStringLiteral("0"));
    EXPECT_EQ(spy.count(), 1);

    fillCheckout(p);
    p.updateProductName(2, QStringLiteral("11"), QStringLiteral("Green tea"));
    EXPECT_EQ(p.getProductById(2, QStringLiteral("11")).at(0).productName, QStringLiteral("Green tea"));
    EXPECT_FALSE(p.isVerified());

    fillCheckout(p);
    p.deleteSingleProduct(2, QStringLiteral("11"));
    EXPECT_TRUE(p.getProductById(2, QStringLiteral("11")).empty());
    EXPECT_EQ(store.getAllCartProduct(2).size(), 1u);
    // Cart 3 still has the old name, though its product was renamed and then deleted in cart 2.
    EXPECT_EQ(p.getProductById(3, QStringLiteral("11")).at(0).productName, QStringLiteral("Tea 250 g"));
    EXPECT_FALSE(p.isVerified());
}

// The values set first differ from those of a new holder, such as 9 tables against the default 6,
// so the checks after reset() can fail.
TEST(BillingPageProvider, LogoutResetBringsBackANewHolder)
{
    TempHome home;
    BillingPageProvider p;
    fillCheckout(p);
    p.setnooftable(QStringLiteral("9"));
    p.setUserMobileInUserSession(QStringLiteral("9876543210"), 2);
    p.setSelectedCategory(QStringLiteral("Dairy"));
    p.setShowFavoriteProducts(true);
    p.reset();
    EXPECT_EQ(p.nooftable(), QStringLiteral("6"));
    EXPECT_EQ(p.cartMobile(2), QString());
    EXPECT_TRUE(p.selectedCategory().isEmpty());
    EXPECT_FALSE(p.showFavoriteProducts());
    EXPECT_FALSE(p.checkoutResponse().has_value());
    EXPECT_EQ(p.paymentModes(), QStringList{QStringLiteral("Cash")});
    EXPECT_TRUE(p.isSkipVisible());
}

namespace {
class CustomerSearchTest : public CounterTest
{
protected:
    // The mobile is bound as a number, so leading zeros would be lost and text that is no number
    // would become 0. Shop 12 is the shop of the session the fixture stores.
    void addCustomer(const QString &mobile, const QString &name)
    {
        shopFile().insert("INSERT INTO user (shopId, name, mobile, authId, gender, otp) VALUES (12, ?, ?, 'a', 'M', 0)",
                          {name, mobile.toLongLong()});
    }
    // A customer without a mobile appears as an empty string, so the result has one entry per
    // listed user.
    QStringList shownMobiles()
    {
        QStringList mobiles;
        for (const Users &u : provider.userList())
            mobiles << u.mobile.value_or(QString());
        return mobiles;
    }
};
}

// The mobile text wins when both are given: "98" with "Ravi" finds Asha. The name counts only when
// the mobile is empty. "70" matches nobody, and the list of the search before it stays.
TEST_F(CustomerSearchTest, SearchesByMobileOrElseByNameAndKeepsEarlierResults)
{
    // Searching needs the shop's details, so this check must come before setShopDetail.
    EXPECT_THROW(runTask(provider.searchUser(nullptr, QStringLiteral("98"), QString())), PosError);
    provider.setShopDetail(ShopSession::restore());
    addCustomer(QStringLiteral("9876543210"), QStringLiteral("Asha Patil"));
    addCustomer(QStringLiteral("9123456789"), QStringLiteral("Ravi Kumar"));

    runTask(provider.searchUser(nullptr, QStringLiteral("98"), QStringLiteral("Ravi")));
    EXPECT_TRUE(provider.showUserList());
    EXPECT_EQ(shownMobiles(), QStringList{QStringLiteral("9876543210")});

    runTask(provider.searchUser(nullptr, QString(), QStringLiteral("Ravi")));
    EXPECT_EQ(shownMobiles(), QStringList{QStringLiteral("9123456789")});

    runTask(provider.searchUser(nullptr, QStringLiteral("70"), QString()));
    EXPECT_EQ(shownMobiles(), QStringList{QStringLiteral("9123456789")});
}
