/*
 * Opens the instant discount dialog on a verified bill of 500, answers it as a cashier would and
 * reads the discount and grand total from the counter. editInstantDiscount returns a task that
 * waits on the dialog, so each test starts it, answers while it is open and then runs it to its
 * end. Only Save may change the bill, and a bill that is not verified opens no dialog at all.
 */
#include "checkout/instantdiscountaction.h"
#include "counter/billingpageprovider.h"
#include "runtask.h"
#include "shell/edittextwithvalue.h"
#include "shell/textcontroller.h"
#include "shell/overlaydialog.h"
#include "temphome.h"
#include "timedkeys.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class InstantDiscount : public ::testing::Test
{
protected:
    InstantDiscount()
    {
        window.resize(800, 600);
        window.show();
        CheckoutResponse reply;
        reply.total = 500;
        counter.setTotal(500);
        counter.setVerified(true);
        counter.setCheckoutResponse(reply, 1);
        // The grand total is worked out from what was set before it, so this call has to follow
        // the total and the reply.
        counter.setGarndTotalV2();
    }

    /// Types the text into the open dialog and closes it with the button (or beside it).
    void answer(const QString &text, const QString &button)
    {
        // Relies on the task having been started already. The fatal assertion leaves only this
        // helper, not the test that called it.
        OverlayDialog *d = OverlayDialog::top(&window);
        ASSERT_NE(d, nullptr);
        auto *field = d->findChild<EditTextWithValue *>();
        // Cleared first, so the helper does not depend on how the dialog treats the text it opens
        // with; the last test covers that.
        field->clear();
        QTest::keyClicks(field, text);
        if (button.isEmpty()) {
            QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(4, 4));
            return;
        }
        for (QPushButton *b : d->findChildren<QPushButton *>())
            if (b->text() == button)
                QTest::mouseClick(b, Qt::LeftButton);
    }

    TempHome home;
    QWidget window;
    BillingPageProvider counter;
};

} // namespace

TEST_F(InstantDiscount, OnlySaveAppliesTheText)
{
    // The empty name stands for a click beside the dialog, which must discard the text just as
    // Cancel does.
    for (const QString &closeWith : {QStringLiteral("Cancel"), QString()}) {
        auto task = editInstantDiscount(&window, counter);
        answer(QStringLiteral("10%"), closeWith);
        runTask(std::move(task));
        EXPECT_EQ(counter.instantDiscount(), 0.0) << closeWith.toStdString();
        EXPECT_EQ(counter.grandTotal(), 500.0);
    }

    // A round-off is put in place beforehand, because it was made for the old total and a new
    // discount has to drop it.
    counter.setRound(QStringLiteral("-0.45"));
    counter.setRoundedOff(true);
    auto task = editInstantDiscount(&window, counter);
    answer(QStringLiteral("10%"), QStringLiteral("Save"));
    runTask(std::move(task));
    // 10% of 500 is 50, which leaves 450; the -0.45 no longer counts.
    EXPECT_EQ(counter.instantDiscount(), 50.0);
    EXPECT_EQ(counter.grandTotal(), 450.0);
    EXPECT_EQ(counter.roundOff(), QStringLiteral("0"));
    EXPECT_FALSE(counter.roundedOff());

    // Out of bounds removes the discount.
    task = editInstantDiscount(&window, counter);
    // 600 is more than the bill of 500. The earlier discount of 50 is removed, not kept and not
    // cut down to 500.
    answer(QStringLiteral("600"), QStringLiteral("Save"));
    runTask(std::move(task));
    EXPECT_EQ(counter.instantDiscount(), 0.0);
    EXPECT_EQ(counter.grandTotal(), 500.0);
}

TEST_F(InstantDiscount, AnUnverifiedBillOpensNoDialog)
{
    counter.setVerified(false);
    runTask(editInstantDiscount(&window, counter));
    EXPECT_EQ(OverlayDialog::top(&window), nullptr);
}

// The dialog opens on the discount there is ("0.0"): what the cashier types replaces it, at a
// person's pace and without clearing it first, so that 10 is ₹10 and not 0.010.
TEST_F(InstantDiscount, TheDiscountTypedReplacesTheOneTheDialogOpensOn)
{
    using namespace std::chrono_literals;
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto task = editInstantDiscount(&window, counter);
    OverlayDialog *d = OverlayDialog::top(&window);
    ASSERT_NE(d, nullptr);
    auto *field = d->findChild<EditTextWithValue *>();
    // The keys below go to whichever widget has the focus, so the test must not type before the
    // field has it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }));
    EXPECT_EQ(field->text(), QStringLiteral("0.0"));
    // At 300 ms a key, the second digit comes well after the first has been handled; if each key
    // replaced the text anew, only 0 would be left.
    TimedKeys::type(nullptr, QStringLiteral("10"), 300ms, false);
    EXPECT_EQ(field->text(), QStringLiteral("10"));
    for (QPushButton *b : d->findChildren<QPushButton *>())
        if (b->text() == QStringLiteral("Save"))
            QTest::mouseClick(b, Qt::LeftButton);
    runTask(std::move(task));
    EXPECT_EQ(counter.instantDiscount(), 10.0);
    EXPECT_EQ(counter.grandTotal(), 490.0);
}
