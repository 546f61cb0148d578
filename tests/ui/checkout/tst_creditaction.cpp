/*
 * Runs chooseCreditAction on a counter that holds a verified bill and compares what the counter
 * keeps afterwards. Each test calls verifyWithDue to lay down the reply, the verified flag and a
 * due amount, then drives the returned task to its end. A named customer has the due moved
 * straight into the credit value; one named UNKNOWN brings up a dialog first, and leaving that
 * dialog must not touch the counter.
 */
#include "checkout/creditaction.h"
#include "counter/billingpageprovider.h"
#include "runtask.h"
#include "shell/overlaydialog.h"
#include "temphome.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class CreditAction : public ::testing::Test
{
protected:
    void verifyWithDue(const std::optional<QString> &name, double due)
    {
        window.resize(800, 600);
        window.show();
        CheckoutResponse reply;
        reply.total = 300;
        reply.userId = QStringLiteral("9");
        reply.customer_name = name;
        reply.customer_address = QStringLiteral("MG Road");
        counter.setVerified(true);
        counter.setCheckoutResponse(reply, 1);
        // The due goes in last, so it stands at the test's figure whatever the calls before it did
        // to the amounts.
        counter.setDueAmount(due);
    }

    TempHome home;
    QWidget window;
    BillingPageProvider counter;
};

} // namespace

TEST_F(CreditAction, AKnownCustomerTakesTheDueAsCreditOrExtras)
{
    verifyWithDue(QStringLiteral("Asha"), 100);
    runTask(chooseCreditAction(&window, counter, QStringLiteral("CR")));
    EXPECT_EQ(counter.ceditAction(), QStringLiteral("CR"));
    EXPECT_EQ(counter.creditValue(), 100.0);
    EXPECT_EQ(counter.dueAmount(), 0.0);

    // The first choice is cleared so that the second starts from no credit taken; the due of -20
    // is money paid in excess.
    counter.clearCreditAction();
    counter.setDueAmount(-20);
    runTask(chooseCreditAction(&window, counter, QStringLiteral("P")));
    EXPECT_EQ(counter.ceditAction(), QStringLiteral("P"));
    EXPECT_EQ(counter.creditValue(), -20.0);
    EXPECT_EQ(counter.dueAmount(), 0.0);
}

TEST_F(CreditAction, CancelOrATapBesideTheCustomerDialogChangesNothing)
{
    verifyWithDue(QStringLiteral("UNKNOWN"), 100);
    for (const QString &action : {QStringLiteral("CR"), QStringLiteral("P")}) {
        for (const bool beside : {false, true}) {
            // The task runs up to its first wait as it is called, so the dialog is already open on
            // the next line and must be dismissed before the task can be run to its end.
            auto task = chooseCreditAction(&window, counter, action);
            OverlayDialog *d = OverlayDialog::top(&window);
            ASSERT_NE(d, nullptr);
            if (beside) {
                QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(4, 4));
            } else {
                for (QPushButton *b : d->findChildren<QPushButton *>())
                    if (b->text() == QStringLiteral("Cancel"))
                        QTest::mouseClick(b, Qt::LeftButton);
            }
            runTask(std::move(task));
            EXPECT_EQ(counter.ceditAction(), QString()) << action.toStdString() << beside;
            EXPECT_EQ(counter.dueAmount(), 100.0);
        }
    }
}
