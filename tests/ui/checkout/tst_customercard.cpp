/*
 * Exercises the customer side of a checkout: typing a mobile or a name, searching, verifying,
 * skipping the number, cancelling, and the summary shown afterwards. A test puts lines in a cart,
 * opens the card on it and then acts through its widgets or runs its tasks directly; results are
 * read from the provider, the card and the booked mobiles. Checkout is asynchronous, so a click is
 * followed by a wait on the provider, while a task is run to its end. The server fixture sends the
 * checkout over HTTP instead and covers a lost connection, a slow reply and one that never comes.
 */
#include "customercardfixture.h"

#include "checkout/customercard.h"
#include "checkout/usercheckoutview.h"
#include "backend/apiclient.h"
#include "backend/loginnetwork.h"
#include "checkout/billsaver.h"
#include "checkout/checkoutstep.h"
#include "common/errorlog.h"
#include "common/installsettings.h"
#include "localstandin.h"
#include "noticerecorder.h"
#include "scriptedserver.h"
#include "shell/overlaydialog.h"
#include "records/counter.h"
#include "common/errors.h"
#include "shell/edittextwithvalue.h"
#include "shell/myprogressdialog.h"
#include "shell/textcontroller.h"

#include <QLabel>
#include <QListWidget>
#include <QToolButton>

namespace {

// Lives outside the fixture because the sender that fills it captures nothing; the fixture's
// constructor empties it, so counts start at zero in each test.
QStringList g_crashReports;

// Owns the card under test. The card is built by open() and not by the constructor, so a test can
// fill the cart and add customers before the card first reads them.
class CustomerCardTest : public CheckoutPanelTest
{
protected:
    CustomerCardTest()
    {
        // The two editing controllers are static and outlive a card, so text typed in an earlier
        // test would otherwise show up in the next card's fields.
        CustomerCard::mobileEditingController().clear();
        CustomerCard::userNameEditingController().clear();
        g_crashReports.clear();
        CrashReport::setSender([](const QString &trace) { g_crashReports << trace; });
    }
    // The sender is static as well; taking it away keeps crash reports of later tests out of this
    // list.
    ~CustomerCardTest() override { CrashReport::setSender(nullptr); }

    // Sets the static cart number and the card's own to the same value, because a test may read or
    // book through either. A second call would replace the card of the first.
    void open(int cartNo = 1)
    {
        BillingPosScreen::cartNo = cartNo;
        card = std::make_unique<CustomerCard>(provider, cartNo);
        showActive(*card);
    }

    // Sends real key events, so the input limits and the search that typing starts are exercised;
    // setUserMobile on the provider goes round both.
    void typeMobile(const QString &keys) { QTest::keyClicks(card->mobileField(), keys); }

    // Gives the row texts in list order, whether or not the list is visible; listShown() tells
    // that apart.
    QStringList listRows() const
    {
        QStringList rows;
        for (int i = 0; i < card->customerList()->count(); ++i)
            rows << card->customerList()->item(i)->text();
        return rows;
    }

    bool listShown() const { return card->customerList()->isVisible(); }

    std::unique_ptr<CustomerCard> card;
};

} // namespace

TEST_F(CustomerCardTest, VerifyRefusesAMissingOrShortMobileAndChecksOutATenDigitOne)
{
    lineInCart(1, QStringLiteral("Tea"), 2, 110);
    open();
    // Mobiles that Verify must turn down, each with the message it shows. The last has eleven
    // characters but only nine digits once its blanks are dropped.
    const struct
    {
        QString mobile;
        QString snack;
    } refused[] = {
        {QString(), QStringLiteral("Number filed should not Empty")},
        {QStringLiteral("12345"), QStringLiteral("Number should be equal to 10 digit")},
        // Blanks at the ends do not count towards the ten.
        {QStringLiteral(" 123456789 "), QStringLiteral("Number should be equal to 10 digit")},
    };
    for (const auto &c : refused) {
        // The mobile is put into the provider directly, since keys typed into the field could not
        // be relied on to leave blanks at its ends.
        provider.setUserMobile(c.mobile);
        card->verifyButton()->click();
        EXPECT_EQ(snackText(card.get()), c.snack) << c.mobile.toStdString();
    }
    // Checked after all the refusals: a refused mobile must neither book anything nor leave the
    // bill verified.
    EXPECT_TRUE(bookedMobiles().isEmpty());
    EXPECT_FALSE(provider.isVerified());

    typeMobile(QStringLiteral("9876543210"));
    card->verifyButton()->click();
    // The click only starts the checkout, so the test waits for the flag, at most five seconds,
    // before it reads any result.
    ASSERT_TRUE(QTest::qWaitFor([&] { return provider.isVerified(); }, 5000));
    EXPECT_EQ(bookedMobiles(), QStringList{QStringLiteral("9876543210")});
    EXPECT_FALSE(provider.showProgressPar());
    ASSERT_TRUE(provider.checkoutResponse());
    EXPECT_GT(provider.grandTotal(), 0.0);
    // Nothing has been paid yet, so the whole grand total is due.
    EXPECT_EQ(provider.dueAmount(), provider.grandTotal());
    // One line of quantity 2 goes out as one product, not two.
    ASSERT_EQ(BillingPosScreen::productForCheckoutt.size(), 1u);
    EXPECT_EQ(BillingPosScreen::productForCheckoutt[0].transection_type, QStringLiteral("sell"));
    EXPECT_EQ(card->verifyButton()->text(), QStringLiteral("Verified"));
    EXPECT_FALSE(card->nameRow()->isVisible());
    EXPECT_TRUE(card->userCheckoutView()->userInfo()->isVisible());

    // "Verified" runs the step again and replaces the reply.
    const QString firstOrder = provider.checkoutResponse()->orderId.value_or(QString());
    // Run as a task and not by a click: the bill is verified already, so waiting for isVerified()
    // would end at once, before the second reply is there.
    runTask(card->verify());
    EXPECT_EQ(bookedMobiles().size(), 2);
    EXPECT_NE(provider.checkoutResponse()->orderId.value_or(QString()), firstOrder);
}

TEST_F(CustomerCardTest, ThreeToNineDigitsSearchAndTheTenthHidesTheListForGood)
{
    addCustomer(QStringLiteral("9876543210"), QStringLiteral("Asha Patil"));
    addCustomer(QStringLiteral("9871111111"), QStringLiteral("Ravi"));
    open();
    typeMobile(QStringLiteral("98"));
    // Two digits must start no search. The short wait gives a wrongly started one time to answer,
    // as the list would be hidden right after the key anyway.
    QTest::qWait(50);
    EXPECT_FALSE(listShown());

    // The third digit makes it 987, which both customers share, so both rows are expected.
    typeMobile(QStringLiteral("7"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return listShown(); }, 5000));
    EXPECT_EQ(listRows(), (QStringList{QStringLiteral("Asha Patil , 9876543210"), QStringLiteral("Ravi , 9871111111")}));
    // The list takes the place of the checkout view while it is shown.
    EXPECT_FALSE(card->userCheckoutView()->isVisible());
    // A customer without a name shows the blank and the mobile.
    provider.setUsers({Users{QStringLiteral("9871111111"), std::nullopt},
                       Users{QStringLiteral("9872222222"), QStringLiteral("null")}});
    // The rows come straight from setUsers here, without a search. A missing name and the text
    // "null" are treated alike, and the comma between name and mobile is dropped with the name.
    EXPECT_EQ(listRows(), (QStringList{QStringLiteral(" 9871111111"), QStringLiteral(" 9872222222")}));

    // The searches of the fourth to ninth digit may answer after the tenth emptied the list.
    typeMobile(QStringLiteral("6543210"));
    // Checked twice: at once, for the tenth digit hiding the list, and after 200 ms, for late
    // answers that must not bring it back.
    EXPECT_FALSE(listShown());
    QTest::qWait(200);
    EXPECT_FALSE(listShown());
    EXPECT_EQ(provider.userMobile(), QStringLiteral("9876543210"));
    EXPECT_FALSE(provider.isVerified());

    // Input is held to ten digits.
    typeMobile(QStringLiteral("1x"));
    // The eleventh digit and the letter are both dropped, and the ten digits before them stay as
    // they were.
    EXPECT_EQ(card->mobileField()->text(), QStringLiteral("9876543210"));
}

TEST_F(CustomerCardTest, TypingANameEmptiesTheMobileUnverifiesAndSearchesFromThreeCharacters)
{
    // The customer searched for at the end is not the one verified first, so the row found can
    // only come from the name typed.
    addCustomer(QStringLiteral("9876543210"), QStringLiteral("Asha Patil"));
    lineInCart(1, QStringLiteral("Tea"), 1, 50);
    open();
    typeMobile(QStringLiteral("9123456789"));
    runTask(card->verify());
    ASSERT_TRUE(provider.isVerified());
    // The search button in the customer's details gives up the verified customer and brings the
    // name row back, which is where typing a name becomes possible.
    card->userCheckoutView()->userInfo()->searchButton()->click();
    EXPECT_FALSE(provider.isVerified());
    ASSERT_TRUE(card->nameRow()->isVisible());

    // Typing into the name empties the mobile in the field and in the provider, so a checkout
    // cannot use the old number with a new name. Two characters are still too few for a search.
    QTest::keyClicks(card->nameField(), QStringLiteral("As"));
    EXPECT_EQ(card->mobileField()->text(), QString());
    EXPECT_EQ(provider.userMobile(), QString());
    QTest::qWait(50);
    EXPECT_FALSE(listShown());

    // The third character, making "Ash", starts the search.
    QTest::keyClicks(card->nameField(), QStringLiteral("h"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return listShown(); }, 5000));
    EXPECT_EQ(listRows(), QStringList{QStringLiteral("Asha Patil , 9876543210")});
}

TEST_F(CustomerCardTest, APickedCustomerChecksOutWithItsMobileWhateverItsLength)
{
    // Five digits would be refused by Verify if they were typed; a picked customer is taken with
    // the mobile it is stored under.
    addCustomer(QStringLiteral("98765"), QStringLiteral("Ravi"));
    lineInCart(2, QStringLiteral("Tea"), 1, 50);
    open(2);
    QTest::keyClicks(card->nameField(), QStringLiteral("Rav"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return listShown(); }, 5000));
    QListWidget *list = card->customerList();
    // List rows are not widgets of their own, so the click is sent to the viewport at the middle
    // of the first row's rectangle.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());

    ASSERT_TRUE(QTest::qWaitFor([&] { return provider.isVerified(); }, 5000));
    EXPECT_EQ(bookedMobiles(), QStringList{QStringLiteral("98765")});
    EXPECT_EQ(card->mobileField()->text(), QStringLiteral("98765"));
    // The picked mobile is also kept in the preferences under the cart's own number, here 2, which
    // is why the test opens a cart other than the first.
    EXPECT_EQ(Preferences::instance().getString(QStringLiteral("cart_2")), QStringLiteral("98765"));
    EXPECT_FALSE(listShown());
}

TEST_F(CustomerCardTest, SkipNumberChecksOutUnderThePlaceholderAndEnterNumberComesBackEmpty)
{
    lineInCart(1, QStringLiteral("Tea"), 1, 50);
    open();
    // Two digits are left in the field on purpose: skipping must ignore a half-typed number
    // instead of refusing it or booking it.
    typeMobile(QStringLiteral("98"));
    ASSERT_TRUE(card->skipButton()->isVisible());
    EXPECT_EQ(card->skipButton()->text(), QStringLiteral("SKIP NUMBER"));

    card->skipButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return provider.isSkipNumber(); }, 5000));
    // The placeholder has eight digits, so it too goes round the ten-digit check. It reaches the
    // booking only: the provider's mobile is empty two lines on.
    EXPECT_EQ(bookedMobiles(), QStringList{QStringLiteral("11111111")});
    EXPECT_TRUE(provider.isVerified());
    EXPECT_EQ(provider.userMobile(), QString());
    EXPECT_FALSE(card->mobileRow()->isVisible());
    EXPECT_FALSE(card->userCheckoutView()->userInfo()->isVisible());
    EXPECT_EQ(card->skipButton()->text(), QStringLiteral("ENTER NUMBER"));

    // The second press undoes the skip: the bill is unverified again, and the two digits typed
    // before do not come back.
    card->skipButton()->click();
    EXPECT_FALSE(provider.isSkipNumber());
    EXPECT_FALSE(provider.isVerified());
    EXPECT_TRUE(card->mobileRow()->isVisible());
    EXPECT_EQ(card->mobileField()->text(), QString());
    EXPECT_EQ(card->skipButton()->text(), QStringLiteral("SKIP NUMBER"));

    BillingPosScreen::skipNumber = QStringLiteral("N");
    // Asking the provider for visibility does not bring the button back while the static flag says
    // N; the flag has the last word.
    provider.setSkipVisiblity(true);
    EXPECT_FALSE(card->skipButton()->isVisible());
}

TEST_F(CustomerCardTest, TheReturnCartSendsEveryLineAsAReturn)
{
    // Cart 5 is the return cart. Two different products make sure the marking reaches more than
    // the first line.
    lineInCart(5, QStringLiteral("Tea"), 1, 50);
    lineInCart(5, QStringLiteral("Sugar"), 2, 40);
    open(5);
    provider.setUserMobile(QStringLiteral("9876543210"));
    runTask(card->verify());
    ASSERT_EQ(BillingPosScreen::productForCheckoutt.size(), 2u);
    // All three marks are checked on every line sent, since they are separate fields and one could
    // be set without the others.
    for (const Product &line : BillingPosScreen::productForCheckoutt) {
        EXPECT_EQ(line.transection_type, QStringLiteral("return"));
        EXPECT_EQ(line.isReturn, QStringLiteral("Y"));
        EXPECT_EQ(line.action, QStringLiteral("returned"));
    }
}

TEST_F(CustomerCardTest, AFailedCheckoutLeavesTheBillUnverifiedWithoutTheOverlay)
{
    // A line whose GST percent is no number cannot be priced.
    lineInCart(1, QStringLiteral("Tea"), 1, 50, QStringLiteral("five"));
    open();
    provider.setUserMobile(QStringLiteral("9876543210"));
    // Caught by hand because the text of the error matters as well as its type; FAIL() covers a
    // checkout that does not throw.
    try {
        runTask(card->verify());
        FAIL() << "the checkout went through";
    } catch (const PosError &e) {
        EXPECT_EQ(e.text(), QStringLiteral("Checkout Error"));
    }
    EXPECT_FALSE(provider.isVerified());
    EXPECT_FALSE(provider.showProgressPar());
    // Counts the reports that contain the text at the moment of the call, so the same lambda
    // serves before and after the second failure.
    const auto checkoutErrors = [] {
        return g_crashReports.filter(QStringLiteral("Checkout Error")).size();
    };
    // verify() hands the error to its caller and reports nothing itself; the count of 1 further
    // down therefore belongs to the skip alone.
    EXPECT_EQ(checkoutErrors(), 0);

    // SKIP NUMBER also reports the failure, and the bill stays unskipped.
    EXPECT_THROW(runTask(card->skipNumberPressed()), PosError);
    EXPECT_EQ(checkoutErrors(), 1);
    EXPECT_FALSE(provider.isSkipNumber());
    EXPECT_FALSE(provider.showProgressPar());
    // Both attempts failed before a booking was made, under the typed mobile or the placeholder.
    EXPECT_TRUE(bookedMobiles().isEmpty());
}

TEST_F(CustomerCardTest, CancelBillEmptiesTheCartAndTheBillUnderPleaseWait)
{
    lineInCart(1, QStringLiteral("Tea"), 1, 50);
    open();
    typeMobile(QStringLiteral("9876543210"));
    runTask(card->verify());
    ASSERT_TRUE(provider.isVerified());

    // The call runs up to its first wait, so the overlay and the paymentDone flag can be seen here
    // before runTask lets the cancelling finish.
    auto cancelling = card->cancelBill();
    OverlayDialog *progress = OverlayDialog::top(card.get());
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->findChild<MyProgressDialog *>()->message(), QStringLiteral("Please wait"));
    EXPECT_TRUE(provider.paymentDone());
    runTask(std::move(cancelling));

    // By the end the cart, the overlay, the flags, the total and the mobile must all be gone. A
    // leftover in any of them would carry over into the next bill of this cart.
    EXPECT_TRUE(carts.getAllCartProduct(1).empty());
    EXPECT_EQ(OverlayDialog::top(card.get()), nullptr);
    EXPECT_FALSE(provider.isVerified());
    EXPECT_FALSE(provider.isSkipNumber());
    EXPECT_FALSE(provider.paymentDone());
    EXPECT_EQ(provider.grandTotal(), 0.0);
    EXPECT_EQ(provider.userMobile(), QString());
    EXPECT_EQ(card->mobileField()->text(), QString());
    EXPECT_TRUE(card->mobileRow()->isVisible());
    // The mobile remembered for cart 1 goes with the bill, so it cannot be offered to the next
    // customer.
    EXPECT_EQ(Preferences::instance().getString(QStringLiteral("cart_1")), QString());
}

TEST_F(CustomerCardTest, TheVerifiedCustomerShowsThePurchaseSummaryOrZerosWithoutOne)
{
    open();
    UserInfoView *info = card->userCheckoutView()->userInfo();
    // The reply has a name but no purchase summary; no line in the cart and no checkout are needed
    // for this view.
    CheckoutResponse reply;
    reply.customer_name = QStringLiteral("Asha");
    provider.setVerified(true);
    provider.setCheckoutResponse(reply, 1);
    EXPECT_EQ(info->customerName()->text(), QStringLiteral("Asha"));
    // Without a summary the amounts read 0 with no decimals and the dates are dashes.
    EXPECT_EQ(info->summaryTexts(), (QStringList{QStringLiteral("\u20B90"), QStringLiteral("\u20B90"),
                                                 QStringLiteral("0"), QStringLiteral("-"), QStringLiteral("-")}));

    // Only some members are set. A set figure is shown with its decimals (3 reads 3.0), the amount
    // left unset reads 0.0, and a date that is the text "null" becomes a dash like a missing one.
    UserShopingInfo summary;
    summary.total_prices = 1250.5;
    summary.total = 3;
    summary.min_date = QStringLiteral("2026-01-04");
    summary.max_date = QStringLiteral("null");
    reply.user_shoping_info = summary;
    provider.setCheckoutResponse(reply, 1);
    EXPECT_EQ(info->summaryTexts(), (QStringList{QStringLiteral("\u20B91250.5"), QStringLiteral("\u20B90.0"),
                                                 QStringLiteral("3.0"), QStringLiteral("2026-01-04"),
                                                 QStringLiteral("-")}));

    // A customer the local checkout has just created.
    reply.customer_name = QStringLiteral("null");
    provider.setCheckoutResponse(reply, 1);
    // The view must not print the text "null" as if it were a name.
    EXPECT_EQ(info->customerName()->text(), QStringLiteral("Unknown"));
}

TEST_F(CustomerCardTest, ACustomerWithoutANameReadsUnknownAtEveryVerify)
{
    lineInCart(1, QStringLiteral("Tea"), 1, 110);
    addCustomer(QStringLiteral("9811111111"), std::nullopt);
    // A name made only of blanks counts as no name, like the missing one above.
    addCustomer(QStringLiteral("9822222222"), QStringLiteral("  "));
    open();
    // The label is fetched once and read after each Verify, so the card has to update this same
    // widget and not put a new one in its place.
    ElidedLabel *name = card->userCheckoutView()->userInfo()->customerName();
    // The first Verify of a new number creates the customer, the second finds it.
    for (const QString &mobile : {QStringLiteral("9800000000"), QStringLiteral("9800000000"),
                                 QStringLiteral("9811111111"), QStringLiteral("9822222222")}) {
        provider.setUserMobile(mobile);
        runTask(card->verify());
        ASSERT_TRUE(provider.isVerified()) << mobile.toStdString();
        EXPECT_EQ(name->text(), QStringLiteral("Unknown")) << mobile.toStdString();
    }
}

TEST_F(CustomerCardTest, TheAddProductButtonShowsUnlessTheSessionSaysN)
{
    open();
    // Only N hides the button. Y and a session that says nothing both show it, so a missing flag
    // must not be read as a refusal.
    for (const QString &flag : {QStringLiteral("N"), QStringLiteral("Y"), QString()}) {
        LoginResponse session = *provider.shopDetail();
        session.ProductAddedWhileBilling = flag;
        // The session is copied, changed and set again as a whole, which is what makes the card
        // look at the flag anew.
        provider.setShopDetail(session);
        EXPECT_EQ(card->addProductButton()->isVisible(), flag != u"N") << flag.toStdString();
    }
}

namespace {
// The counter of an employee of the stand-in's demo shop, in the server mode.
class ServerCustomerCardTest : public CustomerCardTest
{
protected:
    // Signs in first, because the cart row needs the shop's id. The requests recorded by the
    // sign-in are cleared last, so that a test finds only what the card itself sent.
    ServerCustomerCardTest()
    {
        const LoginResponse session = signInAsDemoOwner();
        ProductTableData row = receiptRow(QStringLiteral("Rice"), 2, 120, 110);
        row.catelogId = QStringLiteral("1");
        row.barcode = QStringLiteral("8901000000019");
        row.shopId = session.shopId;
        carts.insertProductEntries(row);
        standin->clearReceived();
    }

    LocalStandin standin;
    NoticeRecorder notices;
};
}

TEST_F(ServerCustomerCardTest, VerifyChecksOutOnTheBackEndAndALostConnectionShowsNoDialog)
{
    open();
    typeMobile(QStringLiteral("9876543210"));
    card->verifyButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return provider.isVerified(); }, 5000));
    // Typing the mobile searched customers on the way.
    std::vector<StandinServer::Received> checkouts;
    // Picks the checkouts out by path and leaves the search requests aside; counting everything
    // received would depend on how many searches ran.
    for (const auto &received : standin->received())
        if (received.path == QStringLiteral("/api/booking/checkout_with_register"))
            checkouts.push_back(received);
    ASSERT_EQ(checkouts.size(), 1u);
    const auto body = nlohmann::ordered_json::parse(checkouts[0].body.toStdString());
    EXPECT_EQ(body["info"]["mobile"], "9876543210");
    // Two of the line at 110 make 220; the 120 also given for the row does not enter the amount.
    EXPECT_EQ(body["info"]["totalAmount"], 220.0);
    EXPECT_FALSE(provider.showProgressPar());

    InstallSettings settings = InstallSettings::get();
    // Points the app at a port of this machine where no answer is expected, so the next request
    // fails as a lost connection does.
    settings.baseUrl = QStringLiteral("http://127.0.0.1:9");
    InstallSettings::set(settings);
    // The bill was verified before this call and is not afterwards: a Verify that fails does not
    // leave the earlier result standing.
    EXPECT_THROW(runTask(card->verify()), PosError);
    EXPECT_FALSE(provider.isVerified());
    EXPECT_FALSE(provider.showProgressPar());
    EXPECT_TRUE(notices.shown.empty());
}

// Verify waits for a slow reply as every call that changes something, and when none comes
// within the write limit the counter comes back, unverified, with its cart and with word that
// the bill was not verified (a Verify saves no bill).
TEST_F(ServerCustomerCardTest, VerifyWaitsForASlowReplyAndComesBackWhenNoneComes)
{
    const QString checkout = QStringLiteral("/api/booking/checkout_with_register");
    // Both limits are static and apply to the whole process, so the old values are kept here and
    // put back before the last checks.
    const auto previousRead = ApiClient::transferTimeout();
    const auto previousWrite = ApiClient::writeTimeout();
    // The reply comes after 500 ms, between the read limit of 200 and the write limit of 800, so
    // it arrives only if Verify is given the write limit.
    ApiClient::setTransferTimeout(std::chrono::milliseconds(200));
    ApiClient::setWriteTimeout(std::chrono::milliseconds(800));
    open();
    provider.setUserMobile(QStringLiteral("9876543210"));
    standin->forceReply(checkout, 200, R"({"t_amout": 220, "total": 220, "orderId": "5"})",
                        "application/json", std::chrono::milliseconds(500));
    card->verifyButton()->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !provider.showProgressPar(); }, 5000));
    EXPECT_TRUE(provider.isVerified());
    // The total comes from the forced reply, which shows that the late answer was really used.
    EXPECT_EQ(provider.grandTotal(), 220.0);

    ScriptedServer silent;
    // This server takes the request and never answers it, unlike the dead address of the test
    // above, where no connection is made at all.
    silent.holdAnswer(checkout.toUtf8());
    silent.serveAsBackEnd();
    // Reset by hand so that the flag read at the end speaks for the second press only.
    provider.setVerified(false);
    card->verifyButton()->click();
    // Progress is on as soon as the click returns, so the wait on the next line cannot end before
    // the request has begun.
    EXPECT_TRUE(provider.showProgressPar());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !provider.showProgressPar(); }, 5000));
    ApiClient::setTransferTimeout(previousRead);
    ApiClient::setWriteTimeout(previousWrite);
    // Exactly one request: a checkout without an answer is not sent again on its own.
    EXPECT_EQ(silent.requestsTo(checkout.toUtf8()).size(), 1);
    EXPECT_FALSE(provider.isVerified());
    EXPECT_EQ(carts.getAllCartProduct(1).size(), 1u);
    EXPECT_TRUE(notices.shown.empty());
    OverlayDialog *dialog = OverlayDialog::top(card.get());
    ASSERT_NE(dialog, nullptr);
    // The labels are gathered whole, as the message is one of several texts in the dialog. The
    // wording used for a lost save must be absent, because nothing was being saved.
    QStringList texts;
    for (const QLabel *label : dialog->findChildren<QLabel *>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(VerifyText::noReply)) << texts.join(u'|').toStdString();
    EXPECT_FALSE(texts.contains(BillSaveText::outcomeUnknown));
}
