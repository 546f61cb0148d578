/*
 * Runs the discount edit as one coroutine: check the bill, ask for the text, have the amount
 * fields placed anew, then parse and apply. Each early return before the parse leaves the discount
 * untouched, and the counter gets the new value only once the parse has succeeded.
 */
#include "checkout/instantdiscountaction.h"

#include "checkout/paymentmath.h"
#include "checkout/pendingbillcheck.h"
#include "common/comman.h"
#include "common/errorlog.h"
#include "common/errors.h"
#include "counter/billingpageprovider.h"
#include "shell/commandialogs.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotimer.h>

#include <chrono>

QCoro::Task<> editInstantDiscount(QWidget *context, BillingPageProvider &counter)
{
    if (!counter.isVerified()) {
        Comman::showSnackBar(context, QStringLiteral("First Verify"));
        co_return;
    }
    // The widget can be destroyed during a wait; the guard then turns null and the edit ends.
    QPointer<QWidget> guard(context);
    {
        // A bill whose save got no answer may be booked with the figures it was sent with.
        auto asking = Checkout::mayChangeBill(context, counter, Checkout::BillChange::figures);
        const bool mayGoOn = co_await std::move(asking);
        // Verification is checked again because the bill may have changed during the wait.
        if (!mayGoOn || !guard || !counter.isVerified())
            co_return;
    }
    const QString current = Comman::numberText(counter.instantDiscount());
    QString typed = current;
    const int answer = co_await Comman::EditTwoButtonDialog(
        context, current, [&typed](const QString &text) { typed = text; },
        QStringLiteral("Discount"), 7);
    if (answer != 2 || !guard)
        co_return;

    // The amount fields are placed anew so that they show the new grand total.
    counter.setPaymentDone(true);
    counter.resetCreditAction();
    co_await QCoro::sleepFor(std::chrono::milliseconds(300));
    counter.setPaymentDone(false);
    // Compared as text, so the same value written differently is applied again. An unchanged text
    // saved has still reset the credit action above.
    if (typed.isEmpty() || typed == current)
        co_return;

    double discount = 0;
    try {
        discount = PaymentMath::instantDiscount(typed, counter.total());
    } catch (const PosError &e) {
        CrashReport::send(e.text() + QLatin1Char('\n') + CrashReport::currentStackTrace());
        co_return;
    }
    counter.setInstantDiscount(discount);
    counter.setRoundedOff(false);
    counter.setGarndTotalV2();
    counter.setRound(QStringLiteral("0"));
}
