/*
 * Tests the save buttons of a bill on their own, with a sender written by the test in place of the
 * back end. Counter prepares a cart, a session and a verified bill of 100; the view receives
 * pointers to these through its Setup, so they must outlive it. The first test holds the sender
 * open to see that no second save starts meanwhile, and the other shows that an unverified bill
 * never reaches the sender.
 */
#include "../../core/printing/recordingprinter.h"

#include "cartstore/database.h"
#include "checkout/billamounts.h"
#include "checkout/ondonebottomview.h"
#include "counter/billingpageprovider.h"
#include "runtask.h"
#include "temphome.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <qcoro/qcorotimer.h>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

// The state a save needs, in one object. It is built afresh by each test, because a successful
// save resets the bill.
struct Counter
{
    Counter() : carts(home.path() + QStringLiteral("/carts.sqlite"))
    {
        CheckoutResponse reply;
        reply.total = 100;
        reply.userId = QStringLiteral("9");
        reply.authId = QStringLiteral("1");
        LoginResponse session;
        session.shopId = QStringLiteral("12");
        session.name = QStringLiteral("Corner Store");
        counter.setShopDetail(session);
        // The bill's goods: a cart with none is no bill to save.
        ProductTableData goods;
        goods.productName = QStringLiteral("Rice");
        goods.catelogId = QStringLiteral("1");
        goods.cartNo = 1;
        goods.needQuantity = 1;
        carts.insertProductEntries(goods);
        counter.setVerified(true);
        counter.setCheckoutResponse(reply, 1);
        // Follows the reply, which it takes the total from; the due amounts on the next line are
        // then set against that grand total.
        counter.setGarndTotalV2();
        counter.setDueAmounts();
        // The cash in the main field was typed for this bill.
        BillAmounts::instance().taken(BillAmounts::mainField, 1);
    }
    // Declared first, so the folder is there before the database file is made in it and goes only
    // after the database has been destroyed.
    TempHome home;
    Database carts;
    BillingPageProvider counter;
    RecordingPrinter printer;
};

} // namespace

TEST(OnDoneBottomView, BothButtonsAreDisabledWhileTheUpdateRunsAndOneBillIsBooked)
{
    Counter c;
    int sent = 0;
    // Cleared by default, so the sender keeps waiting until the test has tried the other clicks.
    bool release = false;
    OnDoneBottomView::Setup setup;
    setup.counter = &c.counter;
    setup.carts = &c.carts;
    setup.printer = &c.printer;
    setup.shownPayments = [] {
        // Pays the bill of 100 in full, as a due left over would stop the save before the sender.
        return std::vector<PaymentMath::PaymentField>{{QStringLiteral("Cash"), QStringLiteral("100.00")}};
    };
    setup.sender = [&](nlohmann::ordered_json) -> QCoro::Task<int> {
        ++sent;
        // Sleeping hands control back to the event loop; a plain loop here would block the test
        // and the flag could never be set.
        while (!release)
            co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        co_return 1;
    };
    OnDoneBottomView view(setup);
    QSignalSpy saved(&view, &OnDoneBottomView::billSaved);

    QTest::mouseClick(view.saveButton(), Qt::LeftButton);
    EXPECT_FALSE(view.saveButton()->isEnabled());
    EXPECT_FALSE(view.saveAndPrintButton()->isEnabled());
    // These two clicks land on disabled buttons and must be lost; a second booking would make the
    // count below 2.
    QTest::mouseClick(view.saveAndPrintButton(), Qt::LeftButton);
    QTest::mouseClick(view.saveButton(), Qt::LeftButton);
    release = true;
    EXPECT_TRUE(QTest::qWaitFor([&] { return saved.count() == 1; }, 5000));
    EXPECT_EQ(sent, 1);
    EXPECT_TRUE(view.saveButton()->isEnabled());
    // The saved bill leaves an unverified counter with a total of zero, ready for the next one.
    EXPECT_FALSE(c.counter.isVerified());
    EXPECT_EQ(c.counter.grandTotal(), 0.0);
}

TEST(OnDoneBottomView, AnUnverifiedBillSendsNothing)
{
    Counter c;
    c.counter.setVerified(false);
    int sent = 0;
    OnDoneBottomView::Setup setup;
    setup.counter = &c.counter;
    setup.carts = &c.carts;
    setup.sender = [&](nlohmann::ordered_json) -> QCoro::Task<int> { ++sent; co_return 1; };
    OnDoneBottomView view(setup);
    // Called directly instead of through a button, so that the message returned can be read; the
    // sender's count proves that the refusal came before anything was sent.
    const auto r = runTask(view.hitServerForChaeckoutUpdate(1002));
    EXPECT_EQ(r.message, QStringLiteral("Click on Verify Number"));
    EXPECT_EQ(sent, 0);
}
