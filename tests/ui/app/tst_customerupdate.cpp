/*
 * Drives the customer name and address dialog of Comman::updateCusomerNameAddress over a billing
 * screen, with a scripted server standing in for the back end. Where a bill is needed, holdReply()
 * puts a checkout reply into BillingPageProvider; the dialog then takes its texts from that reply,
 * and an accepted save writes them back. The direct tests start the task, work the open dialog,
 * and only then let runTask() carry the task to its end. The last test starts the edit from the
 * counter's own pencil instead. Outcomes are read from the requests the server received, the snack
 * bar, the dialogs and the held reply.
 */
#include "backend/apiclient.h"
#include "checkout/checkoutextension.h"
#include "checkout/usercheckoutview.h"
#include "common/preferences.h"
#include "counter/billingpageprovider.h"
#include "counter/counterextensions.h"
#include "localdb/databasehelper.h"
#include "runtask.h"
#include "scriptedserver.h"
#include "shell/customerupdate.h"
#include "shell/edittextwithvalue.h"
#include "shell/navigator.h"
#include "shell/overlaydialog.h"
#include "shell/snackbar.h"
#include "shell/textcontroller.h"
#include "shell/zandrelapp.h"
#include "temphome.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>

namespace {
class CustomerUpdateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server.serveAsBackEnd();
        app.resize(1024, 700);
        app.show();
        screen = app.navigator().pushNamed(QStringLiteral("/billing_screen"));
    }
    // The database helper is one instance that outlives the fixture, so it is closed here, while
    // this test's home still exists, and not left open for the next test.
    void TearDown() override { runTask(Databasehelper::instance().close()); }

    BillingPageProvider &billing() { return app.registry().get<BillingPageProvider>(); }

    // Gives cart 1 a verified bill for user 77. That id is what a save later sends as "userId",
    // and the two texts are what the dialog opens with.
    void holdReply(const char *name, const char *address)
    {
        CheckoutResponse reply;
        reply.userId = QStringLiteral("77");
        reply.customer_name = QString::fromLatin1(name);
        reply.customer_address = QString::fromLatin1(address);
        billing().setVerified(true);
        billing().setCheckoutResponse(reply, 1);
    }

    // The name field comes first and the address field second. With no dialog open the list is
    // empty, so tests assert a size of 2 before they index into it.
    QList<EditTextWithValue *> fields()
    {
        OverlayDialog *d = OverlayDialog::top(screen);
        return d ? d->findChildren<EditTextWithValue *>() : QList<EditTextWithValue *>();
    }

    // Clicks the first button whose text matches exactly. A dialog must be open when this is
    // called. FAIL() returns from this helper only, so the calling test goes on after a missing
    // button.
    void tap(const QString &text)
    {
        for (QPushButton *b : OverlayDialog::top(screen)->findChildren<QPushButton *>()) {
            if (b->text() == text) {
                b->click();
                return;
            }
        }
        FAIL() << "no button " << qPrintable(text);
    }

    // An empty text also stands for no snack bar at all.
    QString snack()
    {
        SnackBar *bar = SnackBar::current(screen->window());
        return bar ? bar->text() : QString();
    }

    // Members are built in this order and destroyed in reverse, so the home and the server are
    // there before the application starts and until it is gone.
    TempHome home;
    ScriptedServer server;
    ZandrelApp app{ZandrelApp::FirstRoute::Skip};
    // The helpers find dialogs and the snack bar through this widget, so a test that moves to
    // another counter must assign it again.
    QWidget *screen = nullptr;
};
}

TEST_F(CustomerUpdateTest, WithoutACheckoutTheFieldsStartEmptyAndCancelChangesNothing)
{
    // The call has already opened the dialog when it returns, so the fields can be read at once;
    // runTask() below finishes what is left after the button is pressed.
    auto task = Comman::updateCusomerNameAddress(screen);
    ASSERT_EQ(fields().size(), 2);
    EXPECT_EQ(fields()[0]->text(), QString());
    EXPECT_EQ(fields()[1]->text(), QString());
    tap(QStringLiteral("Cancel"));
    runTask(std::move(task));
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_FALSE(billing().checkoutResponse().has_value());
}

TEST_F(CustomerUpdateTest, ACustomerWithoutANameOrAddressOpensWithEmptyFields)
{
    // What the checkout replies for a customer it has just created ("null"), for one stored
    // without a name (empty) and for a name set to "UNKNOWN".
    const struct
    {
        const char *name;
        const char *address;
        QString shownName;
        QString shownAddress;
    } cases[] = {{"null", "null", QString(), QString()},
                 {"", "", QString(), QString()},
                 {"UNKNOWN", " null ", QString(), QString()},
                 {"Asha", "null", QStringLiteral("Asha"), QString()},
                 {"nullah", "Pune", QStringLiteral("nullah"), QStringLiteral("Pune")}};
    // The whole trimmed text decides: " null " opens as an empty field, while "nullah" only begins
    // with the word and is shown as it is.
    for (const auto &c : cases) {
        holdReply(c.name, c.address);
        auto task = Comman::updateCusomerNameAddress(screen);
        ASSERT_EQ(fields().size(), 2) << c.name;
        EXPECT_EQ(fields()[0]->text(), c.shownName) << c.name;
        EXPECT_EQ(fields()[1]->text(), c.shownAddress) << c.address;
        // Each round closes its dialog and finishes its task, so that fields() finds the next
        // round's dialog and not this one.
        tap(QStringLiteral("Cancel"));
        runTask(std::move(task));
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(CustomerUpdateTest, ServerModeSaveWritesTheNamesIntoTheCheckoutReply)
{
    server.answer("/api/user/updateUser", 204, "");
    holdReply("UNKNOWN", "  12 MG Road  ");
    auto task = Comman::updateCusomerNameAddress(screen);
    ASSERT_EQ(fields().size(), 2);
    EXPECT_EQ(fields()[0]->text(), QString());
    EXPECT_EQ(fields()[1]->text(), QStringLiteral("12 MG Road"));
    // Typed key by key, so the characters the field refuses drop out one at a time: the comma and
    // the hyphen go, the space and the digit stay.
    QTest::keyClicks(fields()[0], QStringLiteral("Ravi, K-1"));
    EXPECT_EQ(fields()[0]->text(), QStringLiteral("Ravi K1"));
    // Sixty characters set at once and one more typed still leave 50, the limit of the address
    // field.
    fields()[1]->setText(QString(60, u'a'));
    QTest::keyClicks(fields()[1], QStringLiteral("b"));
    EXPECT_EQ(fields()[1]->text().size(), 50);
    // The field is full at this point and would take none of the letters typed next.
    fields()[1]->clear();
    QTest::keyClicks(fields()[1], QStringLiteral("Pune"));
    tap(QStringLiteral("Save"));
    runTask(std::move(task));
    ASSERT_EQ(server.requestsTo("/api/user/updateUser").size(), 1);
    // The body is compared as exact text, so the order of the keys and the absence of spaces count
    // too.
    EXPECT_EQ(server.requestsTo("/api/user/updateUser").first().body,
              R"({"info":{"userId":"77","name":"Ravi K1","address":"Pune"}})");
    EXPECT_EQ(snack(), QStringLiteral("User detail successfully update"));
    // The held reply is updated as well, so the bill shows the new name without another checkout.
    EXPECT_EQ(billing().checkoutResponse()->customer_name, QStringLiteral("Ravi K1"));
    EXPECT_EQ(billing().checkoutResponse()->customer_address, QStringLiteral("Pune"));
}

TEST_F(CustomerUpdateTest, RefusedChangeFailsWithExceptionAndLeavesTheReply)
{
    server.answer("/api/user/updateUser", 500, "{}");
    holdReply("Asha", "Pune");
    auto task = Comman::updateCusomerNameAddress(screen);
    ASSERT_EQ(fields().size(), 2);
    tap(QStringLiteral("Save"));
    try {
        runTask(std::move(task));
        // Reached only when the task ends without throwing. The failure is recorded and the test
        // goes on to check the reply.
        ADD_FAILURE() << "no failure";
    } catch (const PosError &e) {
        EXPECT_EQ(e.text(), QStringLiteral("Exception"));
    }
    EXPECT_EQ(billing().checkoutResponse()->customer_name, QStringLiteral("Asha"));
}

TEST_F(CustomerUpdateTest, LocalModeWithoutTheCustomerRowShowsTheProblem)
{
    // This preference switches the program to the local mode: the save goes to the shop file,
    // which is why no request is expected below.
    Preferences::instance().setString(QStringLiteral("Y"), QStringLiteral("Y"));
    holdReply("Asha", "Pune");
    auto task = Comman::updateCusomerNameAddress(screen);
    ASSERT_EQ(fields().size(), 2);
    QTest::keyClicks(fields()[0], QStringLiteral(" R"));
    tap(QStringLiteral("Save"));
    runTask(std::move(task));
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(snack(), QStringLiteral("Problem in update, Try after some time."));
    EXPECT_EQ(billing().checkoutResponse()->customer_name, QStringLiteral("Asha"));
}

// The change went out and no answer came within the write limit: it may be stored. The cashier
// is told so (not a silent failure, nor "Problem in update"), the bill keeps what it showed,
// and an edit started while the change is on its way opens nothing.
TEST_F(CustomerUpdateTest, AChangeWithoutAReplyInTimeIsToldAndNotStartedTwice)
{
    // The write limit is static and shared by later tests, so the old value is kept here and put
    // back once both tasks are done.
    const auto limit = ApiClient::writeTimeout();
    ApiClient::setWriteTimeout(std::chrono::milliseconds(400));
    // The request arrives and is recorded but gets no answer, so the change stays on its way until
    // the 400 ms limit ends it.
    server.holdAnswer("/api/user/updateUser");
    holdReply("Asha", "Pune");
    auto task = Comman::updateCusomerNameAddress(screen);
    ASSERT_EQ(fields().size(), 2);
    fields()[0]->clear();
    QTest::keyClicks(fields()[0], QStringLiteral("Ravi"));
    tap(QStringLiteral("Save"));
    (void)QTest::qWaitFor([&] { return !server.requestsTo("/api/user/updateUser").isEmpty(); }, 5000);
    auto second = Comman::updateCusomerNameAddress(screen);
    // If a dialog did open, it is cancelled here; otherwise the second task would wait for a
    // button that nobody presses.
    if (OverlayDialog::top(screen)) {
        ADD_FAILURE() << "a second edit opened while the first was on its way";
        tap(QStringLiteral("Cancel"));
    }
    runTask(std::move(second));
    runTask(std::move(task));
    ApiClient::setWriteTimeout(limit);

    EXPECT_EQ(server.requestsTo("/api/user/updateUser").size(), 1);
    EXPECT_EQ(billing().checkoutResponse()->customer_name, QStringLiteral("Asha"));
    OverlayDialog *told = OverlayDialog::top(screen);
    ASSERT_NE(told, nullptr);
    QStringList texts;
    for (const QLabel *label : told->findChildren<QLabel *>())
        texts << label->text();
    EXPECT_TRUE(texts.join(u'|').contains(QStringLiteral("it is not known whether the customer's new name")))
        << texts.join(u'|').toStdString();
    EXPECT_NE(snack(), QStringLiteral("Problem in update, Try after some time."));
}

// A change on its way shows as such on the counter: the bill's pencil is off until the change
// has its answer (here none within the write limit), also on a counter opened meanwhile, and
// on again after, for sending the same name again does no harm. The missing answer is told
// even when the counter it was started from has been left.
TEST_F(CustomerUpdateTest, TheCounterPencilIsOffWhileItsChangeIsOnItsWay)
{
    CheckoutExtension::install();
    // Restores the static limit and clears the counter hooks in a destructor, so this also happens
    // when an ASSERT leaves the test early. The limit is read when the object is made, which must
    // come before the shorter one is set.
    struct Restore
    {
        std::chrono::milliseconds limit = ApiClient::writeTimeout();
        ~Restore()
        {
            ApiClient::setWriteTimeout(limit);
            CounterExtensions::paymentPanel = nullptr;
            CounterExtensions::reprintLastBill = nullptr;
        }
    } restore;
    // Long enough to leave the counter, open another and look at its pencil before the limit
    // passes.
    ApiClient::setWriteTimeout(std::chrono::milliseconds(1500));
    server.holdAnswer("/api/user/updateUser");
    holdReply("Asha", "Pune");
    // Looks at the top screen on every call, because the counter changes during the test and an
    // earlier button may be gone with its screen.
    const auto pencil = [this] {
        auto *info = app.navigator().top()->findChild<UserInfoView *>();
        return info ? info->editButton() : nullptr;
    };
    // The counter from SetUp() was made before the checkout extension was installed, so a new one
    // is opened to get the customer's details and the pencil.
    screen = app.navigator().pushNamed(QStringLiteral("/billing_screen"));
    ASSERT_NE(pencil(), nullptr);
    ASSERT_TRUE(pencil()->isEnabled());
    pencil()->click();
    ASSERT_EQ(fields().size(), 2);
    tap(QStringLiteral("Save"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requestsTo("/api/user/updateUser").isEmpty(); }, 5000));
    EXPECT_FALSE(pencil()->isEnabled());

    app.navigator().pop();
    // The popped counter can no longer be used to find dialogs, so the helpers are pointed at the
    // new one.
    screen = app.navigator().pushNamed(QStringLiteral("/billing_screen"));
    ASSERT_NE(pencil(), nullptr);
    EXPECT_FALSE(pencil()->isEnabled());

    // Told, though the counter it was started from is gone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return OverlayDialog::top(screen) != nullptr; }, 5000));
    QStringList texts;
    for (const QLabel *label : OverlayDialog::top(screen)->findChildren<QLabel *>())
        texts << label->text();
    EXPECT_TRUE(texts.join(u'|').contains(QStringLiteral("the customer's new name"))) << texts.join(u'|').toStdString();
    // This pencil belongs to the second counter, which did not start the change, yet it comes back
    // on when the change ends.
    EXPECT_TRUE(pencil()->isEnabled());
    EXPECT_EQ(server.requestsTo("/api/user/updateUser").size(), 1);
}
